import { crc32 as zlib_crc32, inflateSync } from "node:zlib";
import { describe, expect, it } from "vitest";
import { base64_range, decode_base64, read_base64_bytes } from "./base64_range";
import { group_strips, read_strip_layout } from "./png_layout";
import { strip_group_png } from "./strip_png";
import { png_of, strip_chunks as strip_png_chunks, u32, type Chunk } from "../../../tests/editor/support/png_fixture";

// Captures as our encoder lays them out, strips and their table, built by the page tests' fixture.
const width = 7;
const stream_row_bytes = width * 4 + 1;

// Rows of filter type 0 whose bytes spell out their row number, so a misplaced row shows.
function stream_rows(first: number, count: number): Buffer {
  const out = Buffer.alloc(count * stream_row_bytes);
  for (let row = 0; row < count; row++) {
    for (let i = 1; i < stream_row_bytes; i++) out[row * stream_row_bytes + i] = (first + row) * 13 + i;
  }
  return out;
}

function header(height: number, interlace = 0): Buffer {
  return Buffer.concat([u32(width), u32(height), Buffer.from([8, 6, 0, 0, interlace])]);
}

function strip_chunks(strip_rows: number[]) {
  return strip_png_chunks(strip_rows, stream_rows);
}

function capture_png(strip_rows: number[], extra: Chunk[] = []): Buffer {
  const { idats, table, height } = strip_chunks(strip_rows);
  return png_of([{ type: "IHDR", data: header(height) }, ...extra, table, ...idats, { type: "IEND", data: new Uint8Array() }]);
}

function layout_of(png: Buffer) {
  const b64 = png.toString("base64");
  return read_strip_layout((start, end) => read_base64_bytes(b64, start, end), png.length);
}

// What a decoder sees in a strip PNG: its chunks (with their CRCs checked) and its inflated
// stream (zlib checks the Adler-32 sum).
function open_png(png: Uint8Array): { height: number; stream: Buffer } {
  const bytes = Buffer.from(png);
  let at = 8;
  let height = 0;
  const idat: Buffer[] = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const typed = bytes.subarray(at + 4, at + 8 + length);
    expect(bytes.readUInt32BE(at + 8 + length)).toBe(zlib_crc32(typed));
    const type = typed.subarray(0, 4).toString("latin1");
    if (type === "IHDR") height = typed.readUInt32BE(8);
    if (type === "IDAT") idat.push(typed.subarray(4));
    at += 12 + length;
  }
  return { height, stream: inflateSync(Buffer.concat(idat)) };
}

describe("decoding a capture in strips", () => {
  const strip_rows = [5, 3, 8, 1, 6, 4];
  const png = capture_png(strip_rows);
  const b64 = png.toString("base64");
  const height = strip_rows.reduce((sum, rows) => sum + rows, 0);

  it("reads the strip layout from the base64 text", () => {
    const layout = layout_of(png);
    expect(layout).not.toBeNull();
    expect(layout!.width).toBe(width);
    expect(layout!.height).toBe(height);
    expect(layout!.stream_row_bytes).toBe(stream_row_bytes);
    expect(layout!.strips.map((strip) => strip.rows)).toEqual(strip_rows);
  });

  it.each([1, 2, 3, 4, 6, 20])("makes at most %i groups whose PNGs give their own rows, in order", (count) => {
    const layout = layout_of(png)!;
    const groups = group_strips(layout, count);
    expect(groups.length).toBe(Math.min(count, strip_rows.length));
    let y = 0;
    for (const group of groups) {
      expect(group.y).toBe(y);
      // The bytes the page hands a worker: a piece of the text, decoded there.
      const range = base64_range(b64, group.start, group.end);
      const bytes = decode_base64(range.text);
      const parts = group.parts.map(([start, end]) => bytes.subarray(range.skip + start - group.start, range.skip + end - group.start));
      const strip = open_png(strip_group_png(layout.header, group.rows, parts, group.ends_image, group.adler));
      expect(strip.height).toBe(group.rows);
      expect(strip.stream.equals(stream_rows(y, group.rows))).toBe(true);
      y += group.rows;
    }
    expect(y).toBe(height);
    expect(groups[groups.length - 1].ends_image).toBe(true);
  });

  it("keeps groups near equal in compressed size", () => {
    const many = capture_png(Array.from({ length: 32 }, () => 10));
    const groups = group_strips(layout_of(many)!, 8);
    const sizes = groups.map((group) => group.end - group.start);
    expect(groups).toHaveLength(8);
    expect(Math.max(...sizes)).toBeLessThanOrEqual(2 * Math.min(...sizes));
  });

  it.each([
    ["one strip only", () => capture_png([9])],
    ["no strip table", () => { const { idats, height: h } = strip_chunks([4, 4]); return png_of([{ type: "IHDR", data: header(h) }, ...idats, { type: "IEND", data: new Uint8Array() }]); }],
    ["a chunk a strip PNG would lose", () => capture_png([4, 4], [{ type: "gAMA", data: u32(45455) }])],
    ["rows that do not add up to the height", () => { const { idats, table } = strip_chunks([4, 4]); return png_of([{ type: "IHDR", data: header(9) }, table, ...idats, { type: "IEND", data: new Uint8Array() }]); }],
    ["a table for another number of strips", () => { const { idats, table, height: h } = strip_chunks([4, 4, 4]); return png_of([{ type: "IHDR", data: header(h) }, table, ...idats.slice(0, 2), { type: "IEND", data: new Uint8Array() }]); }],
    ["interlacing", () => { const { idats, table, height: h } = strip_chunks([4, 4]); return png_of([{ type: "IHDR", data: header(h, 1) }, table, ...idats, { type: "IEND", data: new Uint8Array() }]); }],
    ["a file cut short", () => capture_png([4, 4]).subarray(0, 120)],
    ["not a PNG", () => Buffer.from("GIF89a and then some more bytes of no image at all")],
  ])("leaves %s to the browser's own decoding", (_, make) => {
    expect(layout_of(make())).toBeNull();
  });
});

describe("reading bytes out of base64 text", () => {
  const data = Buffer.from(Array.from({ length: 50 }, (_, i) => (i * 37) & 255));
  const b64 = data.toString("base64");
  it.each([[0, 1], [1, 2], [2, 7], [3, 6], [0, 50], [47, 50], [49, 50], [10, 10]])("bytes %i to %i", (start, end) => {
    expect(Buffer.from(read_base64_bytes(b64, start, end)).equals(data.subarray(start, end))).toBe(true);
  });
});
