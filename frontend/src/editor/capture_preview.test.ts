import { describe, expect, it } from "vitest";
import { shown_box } from "./capture_preview";
import { read_png_size } from "./decode/png_layout";

describe("shown_box", () => {
  it.each([
    { what: "a capture smaller than the area, at its own size", capture: [400, 300], area: [1000, 600], box: [300, 150, 400, 300] },
    { what: "a wide capture, shrunk to the area's width", capture: [2000, 500], area: [1000, 600], box: [0, 175, 1000, 250] },
    { what: "a tall capture, shrunk to the area's height", capture: [600, 1200], area: [1000, 600], box: [350, 0, 300, 600] },
    { what: "a 4K capture in a small area", capture: [3840, 2160], area: [960, 600], box: [0, 30, 960, 540] },
  ])("$what", ({ capture, area, box }) => {
    const { left, top, width, height } = shown_box({ width: capture[0], height: capture[1] }, { width: area[0], height: area[1] });
    expect([left, top, width, height]).toEqual(box);
  });
});

describe("read_png_size", () => {
  const png = (bytes: number[]) => (start: number, end: number) => new Uint8Array(bytes).subarray(start, end);
  const header = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 0x49, 0x48, 0x44, 0x52];

  it("reads the width and height of the image header", () => {
    expect(read_png_size(png([...header, 0, 0, 0x0f, 0, 0, 0, 0x08, 0x70]))).toEqual({ width: 3840, height: 2160 });
  });

  it.each([
    { what: "a file too short for the header", bytes: header },
    { what: "another first chunk", bytes: [...header.slice(0, 12), 0x49, 0x44, 0x41, 0x54, 0, 0, 0, 1, 0, 0, 0, 1] },
    { what: "no PNG signature", bytes: [0, ...header.slice(1), 0, 0, 0, 1, 0, 0, 0, 1] },
  ])("is null for $what", ({ bytes }) => {
    expect(read_png_size(png(bytes))).toBeNull();
  });
});
