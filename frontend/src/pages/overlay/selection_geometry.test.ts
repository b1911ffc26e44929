import { describe, expect, it } from "vitest";
import {
  device_scale,
  is_large_enough_to_capture,
  physical_region,
  selection_rect,
  shows_frame,
  size_pill_box,
  size_pill_text,
} from "./selection_geometry";

describe("selection_rect", () => {
  it("gives the same rectangle for a drag in any direction", () => {
    const corners = [
      [{ x: 10, y: 20 }, { x: 110, y: 70 }],
      [{ x: 110, y: 70 }, { x: 10, y: 20 }],
      [{ x: 110, y: 20 }, { x: 10, y: 70 }],
      [{ x: 10, y: 70 }, { x: 110, y: 20 }],
    ] as const;
    for (const [start, end] of corners) {
      expect(selection_rect(start, end)).toEqual({ left: 10, top: 20, width: 100, height: 50 });
    }
  });
});

describe("selection size thresholds", () => {
  it.each([
    { width: 0, height: 0, frame: false, capture: false },
    { width: 2, height: 40, frame: false, capture: false },
    { width: 40, height: 2, frame: false, capture: false },
    { width: 2.5, height: 3, frame: true, capture: false },
    { width: 9.9, height: 40, frame: true, capture: false },
    { width: 40, height: 9, frame: true, capture: false },
    { width: 10, height: 10, frame: true, capture: true },
  ])("$width × $height: frame $frame, capture $capture", ({ width, height, frame, capture }) => {
    const rect = { left: 5, top: 5, width, height };
    expect(shows_frame(rect)).toBe(frame);
    expect(is_large_enough_to_capture(rect)).toBe(capture);
  });
});

describe("physical_region", () => {
  it.each([
    { rect: [10, 21, 200, 100], scale: 1.5, region: { x: 15, y: 32, w: 300, h: 150 } },
    { rect: [2, 0, 50, 50], scale: 1.25, region: { x: 3, y: 0, w: 63, h: 63 } },
    { rect: [3, 7, 10, 10], scale: 1.25, region: { x: 4, y: 9, w: 13, h: 13 } },
    { rect: [0, 0, 1920, 1080], scale: 1, region: { x: 0, y: 0, w: 1920, h: 1080 } },
    { rect: [-21, -5, 10, 10], scale: 1.5, region: { x: -31, y: -7, w: 15, h: 15 } },
    { rect: [33, 17, 101, 59], scale: 2, region: { x: 66, y: 34, w: 202, h: 118 } },
  ])("$rect at scale $scale", ({ rect: [left, top, width, height], scale, region }) => {
    expect(physical_region({ left, top, width, height }, scale)).toEqual(region);
  });

  it("rounds each value on its own, not the right edge from the rounded left", () => {
    // left 2.5 → 3 and width 3.75 → 4, though the right edge 6.25 → 6 would leave a width of 3.
    expect(physical_region({ left: 2, top: 2, width: 3, height: 3 }, 1.25)).toEqual({ x: 3, y: 3, w: 4, h: 4 });
  });
});

describe("device_scale", () => {
  it.each([
    [1.5, 1.5],
    [2, 2],
    [0, 1],
    [undefined, 1],
    [Number.NaN, 1],
  ])("ratio %s scales by %s", (ratio, scale) => {
    expect(device_scale(ratio)).toBe(scale);
  });
});

describe("size pill", () => {
  it("shows the CSS size rounded, with blanks around the multiplication sign", () => {
    expect(size_pill_text({ left: 0, top: 0, width: 320, height: 200 })).toBe("320 \u00d7 200");
    expect(size_pill_text({ left: 0, top: 0, width: 199.5, height: 100.4 })).toBe("200 \u00d7 100");
  });

  it.each([
    { name: "below the rectangle", rect: [100, 100, 200, 100], canvas_height: 600, top: 208 },
    { name: "below when the gap just fits", rect: [100, 100, 200, 100], canvas_height: 209, top: 208 },
    { name: "above when the bottom is 8 from the canvas bottom", rect: [100, 100, 200, 100], canvas_height: 208, top: 68 },
    { name: "above and cut off near the top", rect: [100, 10, 200, 190], canvas_height: 200, top: -22 },
  ])("sits $name", ({ rect: [left, top, width, height], canvas_height, top: pill_top }) => {
    const pill = size_pill_box({ left, top, width, height }, 64, canvas_height);
    expect(pill).toEqual({ left: 160, top: pill_top, width: 80, height: 24, text_x: 168, text_baseline: pill_top + 16 });
  });

  it("is centred on a narrow rectangle at the canvas edge and not moved inwards", () => {
    const pill = size_pill_box({ left: 0, top: 50, width: 12, height: 40 }, 64, 600);
    expect(pill.left).toBe(-34);
    expect(pill.width).toBe(80);
  });
});
