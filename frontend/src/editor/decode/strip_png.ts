import { crc32 } from "./checksums";

const signature = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const zlib_header = [0x78, 0x01];
// An empty final block with fixed codes: ends a stream whose last strip ended byte-aligned.
const final_block = [0x03, 0x00];

function big_endian(value: number): number[] {
  return [(value >>> 24) & 0xff, (value >>> 16) & 0xff, (value >>> 8) & 0xff, value & 0xff];
}

function chunk(type: string, data: Uint8Array): Uint8Array {
  const out = new Uint8Array(12 + data.length);
  out.set(big_endian(data.length), 0);
  const type_bytes = new Uint8Array([...type].map((letter) => letter.charCodeAt(0)));
  out.set(type_bytes, 4);
  out.set(data, 8);
  out.set(big_endian(crc32(type_bytes, data)), 8 + data.length);
  return out;
}

/**
 * A PNG of consecutive strips on their own: the image header with the group's height, and
 * one zlib stream of the strips' deflate data, closed with a final block unless the group
 * ends the image (whose last strip has it), and the group's Adler-32 sum.
 */
export function strip_group_png(header: Uint8Array, rows: number, parts: Uint8Array[], ends_image: boolean, adler: number): Uint8Array<ArrayBuffer> {
  const group_header = header.slice();
  group_header.set(big_endian(rows), 4);
  const deflate_length = parts.reduce((sum, part) => sum + part.length, 0);
  const stream = new Uint8Array(2 + deflate_length + (ends_image ? 0 : 2) + 4);
  stream.set(zlib_header, 0);
  let at = 2;
  for (const part of parts) {
    stream.set(part, at);
    at += part.length;
  }
  if (!ends_image) {
    stream.set(final_block, at);
    at += 2;
  }
  stream.set(big_endian(adler), at);
  const pieces = [signature, chunk("IHDR", group_header), chunk("IDAT", stream), chunk("IEND", new Uint8Array())];
  const png = new Uint8Array(pieces.reduce((sum, piece) => sum + piece.length, 0));
  let offset = 0;
  for (const piece of pieces) {
    png.set(piece, offset);
    offset += piece.length;
  }
  return png;
}
