import { constants, crc32, deflateRawSync, deflateSync } from "node:zlib";

export type Rgba = [number, number, number, number];

export interface Chunk {
  type: string;
  data: Uint8Array;
}

export function u32(value: number): Buffer {
  const out = Buffer.alloc(4);
  out.writeUInt32BE(value >>> 0);
  return out;
}

function adler32(bytes: Uint8Array, start = 1): number {
  let a = start & 0xffff;
  let b = start >>> 16;
  for (const byte of bytes) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return ((b << 16) | a) >>> 0;
}

export function png_of(chunks: Chunk[]): Buffer {
  const parts: Buffer[] = [Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])];
  for (const { type, data } of chunks) {
    const typed = Buffer.concat([Buffer.from(type, "latin1"), data]);
    parts.push(u32(data.length), typed, u32(crc32(typed)));
  }
  return Buffer.concat(parts);
}

function rgba_header(width: number, height: number): Buffer {
  return Buffer.concat([u32(width), u32(height), Buffer.from([8, 6, 0, 0, 0])]);
}

/** The zlib stream's rows, filter type 0, of `count` image rows from row `first`. */
function pixel_rows(width: number, pixel: (x: number, y: number) => Rgba) {
  return (first: number, count: number): Buffer => {
    const rows = Buffer.alloc(count * (1 + 4 * width));
    for (let y = 0; y < count; y++) {
      const row = y * (1 + 4 * width);
      for (let x = 0; x < width; x++) rows.set(pixel(x, first + y), row + 1 + 4 * x);
    }
    return rows;
  };
}

/**
 * The image data laid out the way our encoder lays out a capture: one IDAT per strip, each
 * strip deflated apart (sync-flushed, the last one final) into one zlib stream, and the
 * "stRP" table of row counts and Adler-32 sums that goes ahead of the image data.
 */
export function strip_chunks(strip_rows: number[], rows_of: (first: number, count: number) => Buffer): { idats: Chunk[]; table: Chunk; height: number } {
  const idats: Chunk[] = [];
  const table: Buffer[] = [];
  let first = 0;
  let total_adler = 1;
  const height = strip_rows.reduce((sum, rows) => sum + rows, 0);
  strip_rows.forEach((rows, i) => {
    const raw = rows_of(first, rows);
    const last = i === strip_rows.length - 1;
    let data = deflateRawSync(raw, last ? {} : { finishFlush: constants.Z_SYNC_FLUSH });
    total_adler = adler32(raw, total_adler);
    if (i === 0) data = Buffer.concat([Buffer.from([0x78, 0x01]), data]);
    if (last) data = Buffer.concat([data, u32(total_adler)]);
    idats.push({ type: "IDAT", data });
    table.push(u32(rows), u32(adler32(raw)));
    first += rows;
  });
  return { idats, table: { type: "stRP", data: Buffer.concat(table) }, height };
}

const end: Chunk = { type: "IEND", data: new Uint8Array() };

/** Base64 of an 8-bit RGBA PNG, as the native side delivers captures. */
export function png_base64(width: number, height: number, pixel: (x: number, y: number) => Rgba): string {
  const rows = pixel_rows(width, pixel)(0, height);
  return png_of([{ type: "IHDR", data: rgba_header(width, height) }, { type: "IDAT", data: deflateSync(rows) }, end]).toString("base64");
}

/** The same, in strips the editor decodes apart on its workers, as it does a large capture. */
export function strip_png_base64(width: number, strip_rows: number[], pixel: (x: number, y: number) => Rgba): string {
  const { idats, table, height } = strip_chunks(strip_rows, pixel_rows(width, pixel));
  return png_of([{ type: "IHDR", data: rgba_header(width, height) }, table, ...idats, end]).toString("base64");
}

export function solid_png(width: number, height: number, color: Rgba): string {
  return png_base64(width, height, () => color);
}
