import { describe, expect, it } from "vitest";
import { clone_annotation, translate_annotation, type Annotation } from "./annotation";
import { distance_to_segment } from "./geometry";

describe("distance_to_segment", () => {
  it.each([
    { name: "beside the middle", p: { x: 5, y: 3 }, a: { x: 0, y: 0 }, b: { x: 10, y: 0 }, expected: 3 },
    { name: "before the first end", p: { x: -3, y: 4 }, a: { x: 0, y: 0 }, b: { x: 10, y: 0 }, expected: 5 },
    { name: "past the second end", p: { x: 13, y: -4 }, a: { x: 0, y: 0 }, b: { x: 10, y: 0 }, expected: 5 },
    { name: "on a slanted segment", p: { x: 0, y: 10 }, a: { x: 0, y: 0 }, b: { x: 10, y: 10 }, expected: Math.SQRT2 * 5 },
    { name: "to a segment of zero length", p: { x: 3, y: 4 }, a: { x: 0, y: 0 }, b: { x: 0, y: 0 }, expected: 5 },
  ])("$name", ({ p, a, b, expected }) => {
    expect(distance_to_segment(p, a, b)).toBeCloseTo(expected, 9);
  });
});

describe("clone_annotation and translate_annotation", () => {
  it("a clone keeps its points when the original is moved, and absent keys stay absent", () => {
    const original: Annotation = { type: "pen", color: "#000000", thickness: 2, points: [{ x: 1, y: 2 }, { x: 3, y: 4 }] };
    const copy = clone_annotation(original);
    translate_annotation(original, 10, 20);
    expect(original.points).toEqual([{ x: 11, y: 22 }, { x: 13, y: 24 }]);
    expect(copy).toEqual({ type: "pen", color: "#000000", thickness: 2, points: [{ x: 1, y: 2 }, { x: 3, y: 4 }] });
    expect(Object.keys(copy).sort()).toEqual(["color", "points", "thickness", "type"]);
  });

  it("moves start and end of a two-point mark and leaves its other keys alone", () => {
    const callout: Annotation = { type: "callout", color: "#fff", thickness: 3, start: { x: 0, y: 0 }, end: { x: 90, y: -30 }, text: "hi" };
    const copy = clone_annotation(callout);
    translate_annotation(callout, -5, 5);
    expect(callout).toEqual({ type: "callout", color: "#fff", thickness: 3, start: { x: -5, y: 5 }, end: { x: 85, y: -25 }, text: "hi" });
    expect(copy.start).toEqual({ x: 0, y: 0 });
    expect(copy.end).toEqual({ x: 90, y: -30 });
  });
});
