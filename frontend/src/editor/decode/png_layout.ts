import { adler32_combine } from "./checksums";

/**
 * The strips of a capture PNG that can be decoded apart: our encoder makes every strip its
 * own IDAT chunk, deflated with a fresh window and with an unfiltered first row, and lists
 * each strip's row count and Adler-32 sum in the ancillary chunk "stRP" (two big-endian
 * 32-bit words per strip).
 */
export interface PngStrip {
  rows: number;
  adler: number;
  /** Where the strip's IDAT data lies in the file. */
  data_start: number;
  data_end: number;
}

export interface StripLayout {
  /** The IHDR data (13 bytes). */
  header: Uint8Array;
  width: number;
  height: number;
  /** Bytes per row of the zlib stream: the filter type byte and the row. */
  stream_row_bytes: number;
  strips: PngStrip[];
}

/** Reads bytes [start, end) of the file; shorter where the file ends first. */
export type ByteReader = (start: number, end: number) => Uint8Array;

const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const channels_of_colour_type: Record<number, number> = { 0: 1, 2: 3, 4: 2, 6: 4 };
// Beyond this many chunks the file is not one of ours, and reading it chunk by chunk costs too much.
const max_chunks = 4096;

function u32(bytes: Uint8Array, at: number): number {
  return ((bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]) >>> 0;
}

function type_of(bytes: Uint8Array, at: number): string {
  return String.fromCharCode(bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]);
}

/**
 * The strip layout of a PNG of `size` bytes, or null when it cannot be decoded in strips:
 * not a PNG, a single strip, no strip table or one that does not match the image data,
 * interlacing, a palette, or any chunk besides IHDR, stRP, IDAT and IEND (a strip PNG
 * would lose what such a chunk says).
 */
export function read_strip_layout(read: ByteReader, size: number): StripLayout | null {
  const start = read(0, 8);
  if (start.length < 8 || signature.some((byte, i) => start[i] !== byte)) return null;
  let header: Uint8Array | null = null;
  let table: Uint8Array | null = null;
  const ranges: Array<[number, number]> = [];
  let at = 8;
  for (let chunks = 0; ; chunks++) {
    if (chunks >= max_chunks || at + 12 > size) return null;
    const head = read(at, at + 8);
    if (head.length < 8) return null;
    const length = u32(head, 0);
    const type = type_of(head, 4);
    const data_start = at + 8;
    const data_end = data_start + length;
    if (data_end + 4 > size) return null;
    if (type === "IEND") break;
    if (type === "IHDR" && chunks === 0 && length === 13) header = read(data_start, data_end);
    else if (type === "stRP" && header && ranges.length === 0) table = read(data_start, data_end);
    else if (type === "IDAT" && header) ranges.push([data_start, data_end]);
    else return null;
    at = data_end + 4;
  }
  if (!header || !table || ranges.length < 2 || table.length !== ranges.length * 8) return null;

  const width = u32(header, 0);
  const height = u32(header, 4);
  const [bit_depth, colour_type, , , interlace] = header.subarray(8);
  const channels = channels_of_colour_type[colour_type];
  if (!channels || interlace !== 0 || width === 0) return null;
  const strips = ranges.map(([data_start, data_end], i) => ({ rows: u32(table, i * 8), adler: u32(table, i * 8 + 4), data_start, data_end }));
  const first = strips[0];
  const last = strips[strips.length - 1];
  if (strips.some((strip) => strip.rows === 0) || strips.reduce((sum, strip) => sum + strip.rows, 0) !== height) return null;
  if (first.data_end - first.data_start < 2 || last.data_end - last.data_start < 4) return null;
  // A plain zlib header: deflate, and no preset dictionary.
  const zlib = read(first.data_start, first.data_start + 2);
  if ((zlib[0] & 0x0f) !== 8 || (zlib[1] & 0x20) !== 0 || ((zlib[0] << 8) | zlib[1]) % 31 !== 0) return null;
  return { header, width, height, stream_row_bytes: Math.ceil((width * channels * bit_depth) / 8) + 1, strips };
}

/** Consecutive strips decoded as one PNG. */
export interface StripGroup {
  /** The canvas row where the group's first row goes. */
  y: number;
  rows: number;
  adler: number;
  ends_image: boolean;
  /** The raw deflate data of each strip: without the zlib header ahead of the first, and without the stream's sum after the last. */
  parts: Array<[number, number]>;
  /** The byte range that holds all the parts. */
  start: number;
  end: number;
}

/** Cuts the strips into at most `count` groups of about equal compressed size, in image order. */
export function group_strips(layout: StripLayout, count: number): StripGroup[] {
  const { strips } = layout;
  const groups: StripGroup[] = [];
  let y = 0;
  let index = 0;
  while (index < strips.length) {
    const left = Math.max(1, count - groups.length);
    const target = (strips[strips.length - 1].data_end - strips[index].data_start) / left;
    const group: StripGroup = { y, rows: 0, adler: 1, ends_image: false, parts: [], start: strips[index].data_start, end: 0 };
    // Every group after this one still needs a strip of its own.
    const last_allowed = strips.length - left;
    do {
      const strip = strips[index];
      const part_start = index === 0 ? strip.data_start + 2 : strip.data_start;
      const part_end = index === strips.length - 1 ? strip.data_end - 4 : strip.data_end;
      group.parts.push([part_start, part_end]);
      group.adler = adler32_combine(group.adler, strip.adler, strip.rows * layout.stream_row_bytes);
      group.rows += strip.rows;
      group.end = strip.data_end;
      index++;
    } while (index < strips.length && index <= last_allowed && strips[index].data_end - group.start <= target);
    group.ends_image = index === strips.length;
    y += group.rows;
    groups.push(group);
  }
  return groups;
}

/** The width and height of a PNG from its header, or null when it does not start as a PNG does. */
export function read_png_size(read: ByteReader): { width: number; height: number } | null {
  const start = read(0, 24);
  if (start.length < 24 || signature.some((byte, i) => start[i] !== byte) || type_of(start, 12) !== "IHDR") return null;
  return { width: u32(start, 16), height: u32(start, 20) };
}
