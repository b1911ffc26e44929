import { describe, expect, it } from "vitest";
import type { Annotation, Box, Point } from "./annotation";
import { annotation_bounds } from "./bounds";
import { hit_test_annotation } from "./hit_test";

const red = { color: "#ef4444", thickness: 3 };

interface Case {
  name: string;
  mark: Annotation;
  bounds: Box | null;
  hits: Point[];
  misses: Point[];
}

// One row per kind of mark and per rule that decides its box; hits and misses sit on the edges
// of each rule (box edges count, distance thresholds are strict).
const cases: Case[] = [
  {
    name: "arrow: near the segment, however long",
    mark: { type: "arrow", ...red, start: { x: 0, y: 0 }, end: { x: 100, y: 0 } },
    bounds: { x: -8, y: -8, w: 116, h: 16 },
    hits: [{ x: 50, y: 13.9 }, { x: -13, y: 0 }, { x: 113, y: 0 }],
    misses: [{ x: 50, y: 14 }, { x: 100, y: 14 }],
  },
  {
    name: "arrow too short to draw is still hit near its point",
    mark: { type: "arrow", ...red, start: { x: 20, y: 20 }, end: { x: 22, y: 20 } },
    bounds: { x: 12, y: 12, w: 18, h: 16 },
    hits: [{ x: 34, y: 20 }],
    misses: [{ x: 37, y: 20 }],
  },
  {
    name: "rect: the whole box counts, edges included",
    mark: { type: "rect", ...red, start: { x: 50, y: 60 }, end: { x: 10, y: 20 } },
    bounds: { x: 2, y: 12, w: 56, h: 56 },
    hits: [{ x: 30, y: 40 }, { x: 2, y: 12 }, { x: 58, y: 68 }],
    misses: [{ x: 1.9, y: 40 }, { x: 30, y: 68.1 }],
  },
  { name: "ellipse", mark: { type: "ellipse", ...red, start: { x: 0, y: 0 }, end: { x: 40, y: 20 } }, bounds: { x: -8, y: -8, w: 56, h: 36 }, hits: [{ x: -8, y: 28 }], misses: [{ x: 49, y: 10 }] },
  { name: "highlight", mark: { type: "highlight", ...red, start: { x: 5, y: 5 }, end: { x: 5, y: 5 } }, bounds: { x: -3, y: -3, w: 16, h: 16 }, hits: [{ x: 13, y: 13 }], misses: [{ x: 14, y: 5 }] },
  { name: "blur", mark: { type: "blur", ...red, start: { x: 10, y: 10 }, end: { x: 30, y: 50 } }, bounds: { x: 2, y: 2, w: 36, h: 56 }, hits: [{ x: 20, y: 30 }], misses: [{ x: 20, y: 59 }] },
  {
    name: "pen: near a segment of the path, never the box",
    mark: { type: "pen", ...red, points: [{ x: 0, y: 0 }, { x: 100, y: 0 }, { x: 100, y: 50 }] },
    bounds: { x: -8, y: -8, w: 116, h: 66 },
    hits: [{ x: 50, y: 11.9 }, { x: 111, y: 25 }],
    misses: [{ x: 50, y: 12 }, { x: 20, y: 40 }],
  },
  {
    name: "pen of one point is never hit",
    mark: { type: "pen", ...red, points: [{ x: 5, y: 5 }] },
    bounds: { x: -3, y: -3, w: 16, h: 16 },
    hits: [],
    misses: [{ x: 5, y: 5 }],
  },
  {
    name: "text: width estimated at 0.6 × font size per character",
    mark: { type: "text", color: "#fff", thickness: 2, start: { x: 10, y: 50 }, text: "Hello" },
    bounds: { x: 4, y: 22, w: 78, h: 34 },
    hits: [{ x: 82, y: 56 }, { x: 4, y: 22 }],
    misses: [{ x: 83, y: 40 }, { x: 40, y: 57 }],
  },
  {
    name: "text counts UTF-16 code units",
    mark: { type: "text", ...red, start: { x: 0, y: 100 }, text: "😀" },
    bounds: { x: -6, y: 66, w: 2 * 28 * 0.6 + 12, h: 40 },
    hits: [],
    misses: [],
  },
  {
    name: "text without a label is counted as four characters",
    mark: { type: "text", ...red, start: { x: 0, y: 100 } },
    bounds: { x: -6, y: 66, w: 4 * 28 * 0.6 + 12, h: 40 },
    hits: [],
    misses: [],
  },
  {
    name: "callout: estimated box around the label, or near the pin",
    mark: { type: "callout", ...red, start: { x: 0, y: 0 }, end: { x: 100, y: 0 }, text: "" },
    bounds: { x: 54, y: -26, w: 92, h: 52 },
    hits: [{ x: 5, y: 5 }, { x: 146, y: 26 }, { x: 54, y: 0 }],
    misses: [{ x: 10, y: 10 }, { x: 30, y: 0 }, { x: 100, y: 27 }],
  },
  {
    name: "callout with a long label grows by 9 per character",
    mark: { type: "callout", ...red, start: { x: 0, y: 0 }, end: { x: 200, y: 100 }, text: "Click this button" },
    bounds: { x: 200 - 88.5 - 6, y: 74, w: 189, h: 52 },
    hits: [{ x: 294, y: 100 }],
    misses: [{ x: 295, y: 100 }],
  },
  {
    name: "number: a 40 box around the circle",
    mark: { type: "number", ...red, start: { x: 50, y: 50 }, num: 3 },
    bounds: { x: 30, y: 30, w: 40, h: 40 },
    hits: [{ x: 70, y: 70 }, { x: 30, y: 50 }],
    misses: [{ x: 71, y: 50 }],
  },
  { name: "arrow lacking its end", mark: { type: "arrow", ...red, start: { x: 0, y: 0 } }, bounds: null, hits: [], misses: [{ x: 0, y: 0 }] },
  { name: "callout lacking its box centre", mark: { type: "callout", ...red, start: { x: 0, y: 0 } }, bounds: null, hits: [{ x: 3, y: 3 }], misses: [{ x: 20, y: 0 }] },
  { name: "number lacking its centre", mark: { type: "number", ...red, num: 1 }, bounds: null, hits: [], misses: [{ x: 0, y: 0 }] },
  { name: "pen with no points", mark: { type: "pen", ...red, points: [] }, bounds: null, hits: [], misses: [{ x: 0, y: 0 }] },
];

describe("annotation_bounds and hit_test_annotation", () => {
  it.each(cases)("$name", ({ mark, bounds, hits, misses }) => {
    const box = annotation_bounds(mark);
    if (bounds === null) expect(box).toBeNull();
    else {
      expect(box).not.toBeNull();
      for (const key of ["x", "y", "w", "h"] as const) expect(box![key]).toBeCloseTo(bounds[key], 9);
    }
    for (const p of hits) expect(hit_test_annotation(mark, p), `hit at ${p.x},${p.y}`).toBe(true);
    for (const p of misses) expect(hit_test_annotation(mark, p), `miss at ${p.x},${p.y}`).toBe(false);
  });
});
