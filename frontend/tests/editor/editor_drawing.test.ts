import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Browser, Page } from "playwright-core";
import type { Annotation } from "../../src/editor/annotation";
import { launch_browser } from "../support/browser";
import { build_probe } from "../support/build_probe";
import type { ProbeScene } from "./support/drawing_probe";
import type { Rgba } from "./support/png_fixture";

const red: Rgba = [239, 68, 68, 255];
const grey: Rgba = [128, 128, 128, 255];
const white: Rgba = [255, 255, 255, 255];
const accent: Rgba = [255, 96, 21, 255];
const clear: Rgba = [0, 0, 0, 0];

type Check =
  | { at: [number, number]; is: Rgba; tolerance?: number }
  | { at: [number, number]; is_not: Rgba; tolerance?: number }
  | { at: [number, number]; same_as: [number, number] }
  | { at: [number, number]; differs_from: [number, number] };

const mark = (type: Annotation["type"], keys: Partial<Annotation> = {}): Annotation => ({ type, color: "#ef4444", thickness: 3, ...keys });
const pt = (x: number, y: number) => ({ x, y });

let browser: Browser;
let page: Page;

beforeAll(async () => {
  const [launched, script] = await Promise.all([launch_browser(), build_probe(new URL("./support/drawing_probe.ts", import.meta.url), "orvo_drawing_probe")]);
  browser = launched;
  page = await browser.newPage();
  await page.setContent(`<!doctype html><html><body><script>${script}</script></body></html>`);
});

afterAll(async () => {
  await browser?.close();
});

type Probe = {
  render(scene: ProbeScene): Promise<void>;
  redraw(change: { move?: { index: number; dx: number; dy: number }; base?: "grey" | "stripes" | "halves" }): Promise<void>;
  pixel(x: number, y: number): Rgba;
  count(x: number, y: number, w: number, h: number, color: Rgba, tolerance: number): number;
  thumbnail_pixels(points: Array<[number, number]>): Promise<Rgba[]>;
  most_changes_in_a_row(x: number, y: number, w: number, h: number): number;
};

function render(scene: Partial<ProbeScene> & { marks: Annotation[] }): Promise<void> {
  const full: ProbeScene = { width: 600, height: 700, base: "grey", ...scene };
  return page.evaluate((s) => (window as unknown as { drawing_probe: Probe }).drawing_probe.render(s), full);
}

function pixel(x: number, y: number): Promise<Rgba> {
  return page.evaluate(([px, py]) => (window as unknown as { drawing_probe: Probe }).drawing_probe.pixel(px, py), [x, y]);
}

function count(box: [number, number, number, number], color: Rgba, tolerance = 40): Promise<number> {
  return page.evaluate(([b, c, t]) => (window as unknown as { drawing_probe: Probe }).drawing_probe.count(...b, c, t), [box, color, tolerance] as const);
}

function close_to(actual: Rgba, expected: Rgba, tolerance: number): boolean {
  return actual.every((value, i) => Math.abs(value - expected[i]) <= tolerance);
}

async function verify(checks: Check[]): Promise<void> {
  for (const check of checks) {
    const actual = await pixel(...check.at);
    const where = `pixel ${check.at.join(",")} = ${actual.join(",")}`;
    if ("is" in check) expect(close_to(actual, check.is, check.tolerance ?? 12), `${where}, wanted ${check.is}`).toBe(true);
    else if ("is_not" in check) expect(close_to(actual, check.is_not, check.tolerance ?? 40), `${where}, wanted anything but ${check.is_not}`).toBe(false);
    else if ("same_as" in check) expect(actual, where).toEqual(await pixel(...check.same_as));
    else expect(actual, where).not.toEqual(await pixel(...check.differs_from));
  }
}

describe("marks as drawn", () => {
  it.each<{ name: string; scene: Partial<ProbeScene> & { marks: Annotation[] }; checks: Check[] }>([
    {
      name: "arrow: shaft, and a head 18 long at 30° for thickness 3",
      scene: { marks: [mark("arrow", { start: pt(100, 100), end: pt(300, 100) })] },
      checks: [
        { at: [200, 100], is: red },
        { at: [297, 100], is: red },
        { at: [290, 104], is: red },
        { at: [200, 105], is: grey },
        { at: [302, 100], is: grey },
        { at: [287, 109], is: grey },
      ],
    },
    {
      name: "arrow: the head grows to 4.5 × thickness for 5.5",
      scene: { marks: [mark("arrow", { thickness: 5.5, start: pt(100, 200), end: pt(300, 200) })] },
      checks: [
        { at: [282, 209], is: red },
        { at: [282, 191], is: red },
      ],
    },
    { name: "arrow shorter than 4 draws nothing", scene: { marks: [mark("arrow", { start: pt(10, 10), end: pt(13, 10) })] }, checks: [{ at: [11, 10], is: grey, tolerance: 0 }] },
    {
      name: "rect: stroked with round corners of radius 4, not filled",
      scene: { marks: [mark("rect", { start: pt(150, 120), end: pt(50, 50) })] },
      checks: [
        { at: [50, 85], is: red },
        { at: [100, 50], is: red },
        { at: [100, 85], is: grey, tolerance: 0 },
        { at: [49, 49], is: grey, tolerance: 20 },
      ],
    },
    {
      name: "ellipse: inscribed in the dragged box",
      scene: { marks: [mark("ellipse", { start: pt(200, 50), end: pt(300, 110) })] },
      checks: [
        { at: [200, 80], is: red },
        { at: [250, 50], is: red },
        { at: [250, 80], is: grey, tolerance: 0 },
        { at: [205, 55], is: grey, tolerance: 0 },
      ],
    },
    {
      name: "highlight: yellow at 0.35 whatever the chosen colour",
      scene: { marks: [mark("highlight", { color: "#0000ff", start: pt(350, 50), end: pt(450, 110) })] },
      checks: [
        { at: [400, 80], is: [172, 167, 83, 255], tolerance: 3 },
        { at: [460, 80], is: grey, tolerance: 0 },
      ],
    },
    {
      name: "pen: curves through the midpoints, stopping short of the last point",
      scene: { marks: [mark("pen", { points: [pt(100, 300), pt(150, 330), pt(200, 300)] })] },
      checks: [
        { at: [100, 300], is: red },
        { at: [143, 318], is: red },
        { at: [199, 301], is: grey, tolerance: 0 },
        { at: [185, 309], is: grey, tolerance: 0 },
      ],
    },
    { name: "pen of two points strokes nothing", scene: { marks: [mark("pen", { points: [pt(300, 300), pt(400, 300)] })] }, checks: [{ at: [350, 300], is: grey, tolerance: 0 }] },
    {
      name: "text: on a translucent black plate, in the mark's colour",
      scene: { marks: [mark("text", { start: pt(400, 330), text: "Hi" })] },
      checks: [
        { at: [396, 300], is: [34, 34, 34, 255], tolerance: 3 },
        { at: [402, 335], is: [34, 34, 34, 255], tolerance: 3 },
        { at: [392, 300], is: grey, tolerance: 0 },
      ],
    },
    {
      name: "callout: tail to the pin, box around the label",
      scene: { marks: [mark("callout", { start: pt(100, 450), end: pt(300, 450), text: "Label" })] },
      checks: [
        { at: [150, 450], is: red },
        { at: [300, 434], is: red },
        { at: [100, 440], is: grey, tolerance: 0 },
        { at: [300, 472], is: grey, tolerance: 0 },
      ],
    },
    {
      name: "callout with an empty label: a box 104 wide and no text",
      scene: { marks: [mark("callout", { start: pt(300, 640), end: pt(300, 550), text: "" })] },
      checks: [
        { at: [249, 550], is: red },
        { at: [351, 550], is: red },
        { at: [300, 550], is: red },
        { at: [246, 550], is: grey, tolerance: 0 },
        { at: [354, 550], is: grey, tolerance: 0 },
        { at: [300, 600], is: red },
      ],
    },
    {
      name: "step number: filled circle of radius 16, white ring and digits",
      scene: { marks: [mark("number", { start: pt(500, 100), num: 7 })] },
      checks: [
        { at: [490, 100], is: red },
        { at: [500, 84], is: white, tolerance: 40 },
        { at: [500, 119], is: grey, tolerance: 0 },
      ],
    },
    {
      name: "a mark in progress is drawn over the committed ones",
      scene: { marks: [mark("highlight", { start: pt(0, 0), end: pt(100, 100) })], in_progress: mark("rect", { color: "#00ff00", start: pt(20, 20), end: pt(80, 80) }) },
      checks: [{ at: [20, 50], is: [0, 255, 0, 255] }],
    },
  ])("$name", async ({ scene, checks }) => {
    await render(scene);
    await verify(checks);
  });

  it("labels: text in the mark's colour, callout text white and centred, the number's digits white", async () => {
    await render({
      marks: [mark("callout", { start: pt(100, 450), end: pt(300, 450), text: "Label" }), mark("number", { start: pt(500, 100), num: 7 }), mark("text", { start: pt(400, 330), text: "Hi" })],
    });
    expect(await count([400, 305, 40, 25], red)).toBeGreaterThan(20);
    expect(await count([270, 440, 60, 20], white)).toBeGreaterThan(10);
    expect(await count([230, 440, 30, 20], white)).toBe(0);
    expect(await count([494, 92, 12, 16], white)).toBeGreaterThan(5);
  });

  it("a step number without num shows 1", async () => {
    await render({ marks: [mark("number", { start: pt(50, 50) }), mark("number", { start: pt(150, 50), num: 1 }), mark("number", { start: pt(250, 50), num: 4 })] });
    const region = (cx: number) => page.evaluate((x) => Array.from(document.querySelector("canvas")!.getContext("2d")!.getImageData(x - 18, 32, 36, 36).data), cx);
    expect(await region(50)).toEqual(await region(150));
    expect(await region(250)).not.toEqual(await region(150));
  });

  it("marks lacking a key their type needs draw nothing and do not throw", async () => {
    const broken = [
      mark("arrow", { start: pt(10, 10) }),
      mark("rect", { end: pt(10, 10) }),
      mark("ellipse"),
      mark("highlight", { start: pt(10, 10) }),
      mark("blur", { end: pt(100, 100) }),
      mark("pen"),
      mark("pen", { points: [pt(5, 5)] }),
      mark("text", { start: pt(50, 50) }),
      mark("text", { text: "orphan" }),
      mark("callout", { start: pt(80, 80), text: "no box" }),
      mark("number", { num: 2 }),
    ];
    await render({ marks: broken, selected: 0 });
    expect(await count([0, 0, 600, 700], grey, 0)).toBe(600 * 700);
  });
});

describe("blur", () => {
  const box: Annotation = mark("blur", { start: pt(100, 100), end: pt(240, 184) });

  it("pixelates its box from the capture into flat cells, covering earlier marks, under later ones", async () => {
    const under = mark("rect", { color: "#00ff00", start: pt(120, 120), end: pt(160, 160) });
    const over = mark("rect", { color: "#0000ff", start: pt(200, 120), end: pt(230, 160) });
    await render({ base: "stripes", marks: [under, box, over] });
    await verify([
      // n = max(6, floor(84 / 14)) = 6: cells 140/6 wide and 14 high.
      { at: [101, 101], same_as: [102, 101] },
      { at: [101, 101], same_as: [122, 113] },
      { at: [98, 101], differs_from: [99, 101] },
      { at: [120, 140], is_not: [0, 255, 0, 255] },
      { at: [200, 140], is: [0, 0, 255, 255] },
    ]);
    expect(await count([100, 100, 140, 84], [0, 255, 0, 255], 60)).toBe(0);
  });

  it("redraws from the capture under the box after the mark moves or the capture changes", async () => {
    const redraw = (change: Parameters<Probe["redraw"]>[0]) => page.evaluate((c) => (window as unknown as { drawing_probe: Probe }).drawing_probe.redraw(c), change);
    await render({ base: "halves", marks: [mark("blur", { start: pt(50, 50), end: pt(150, 150) })] });
    await verify([{ at: [100, 100], is: [0, 0, 0, 255], tolerance: 0 }]);
    await redraw({});
    await verify([{ at: [100, 100], is: [0, 0, 0, 255], tolerance: 0 }]);
    await redraw({ move: { index: 0, dx: 300, dy: 0 } });
    await verify([{ at: [400, 100], is: white, tolerance: 0 }]);
    await redraw({ base: "grey" });
    await verify([{ at: [400, 100], is: grey, tolerance: 0 }]);
  });

  // A capture decoded in strips, of one-pixel black and white columns: any cell that lets the
  // capture through shows the columns, many colour changes along a row instead of one per cell.
  it("gives flat cells wherever the box lies against a strip seam", async () => {
    const seam = 450;
    // Box tops from wholly above the seam to just below it, on and between pixel rows.
    const offsets = [...Array.from({ length: 64 }, (_, i) => i - 62), -45.5, -30.25, -9.75, -5.5, -2.5, -0.5, 0.75];
    const leaking: number[] = [];
    for (const offset of offsets) {
      const top = seam + offset;
      const left = 300.4;
      await render({ width: 1200, height: 900, base: "stripes", seams: [seam], marks: [mark("blur", { start: pt(left, top), end: pt(left + 200, top + 60) })] });
      // Inside the box's edge pixels; n = 6 cells a row, so at most 5 changes along it.
      const inner = { x: Math.ceil(left) + 1, y: Math.ceil(top) + 1, w: 197, h: 57 };
      const most = await page.evaluate((b) => (window as unknown as { drawing_probe: Probe }).drawing_probe.most_changes_in_a_row(b.x, b.y, b.w, b.h), inner);
      if (most > 5) leaking.push(offset);
    }
    expect(leaking).toEqual([]);
  });

  it.each([
    { name: "2 wide", scene: { base: "stripes" as const, marks: [mark("blur", { start: pt(100, 100), end: pt(102, 150) })] }, checks: [{ at: [100, 120], differs_from: [101, 120] }] as Check[] },
    { name: "2 high", scene: { base: "stripes" as const, marks: [mark("blur", { start: pt(100, 100), end: pt(200, 102) })] }, checks: [{ at: [150, 101], differs_from: [151, 101] }] as Check[] },
    { name: "with no capture shown", scene: { base: null, marks: [box] }, checks: [{ at: [150, 150], is: clear, tolerance: 0 }] as Check[] },
  ])("draws nothing $name", async ({ scene, checks }) => {
    await render(scene);
    await verify(checks);
  });
});

describe("selection outline", () => {
  const rect = mark("rect", { start: pt(50, 50), end: pt(150, 150) });

  it("dashes white, then accent offset by 4, around the grown box", async () => {
    await render({ marks: [rect], selected: 0 });
    // The box is 42..158; its top edge straddles rows 41 and 42.
    const whiteish = await pixel(44, 42);
    const orangeish = await pixel(49, 42);
    expect(whiteish[0] - whiteish[2]).toBeLessThan(10);
    expect(whiteish[2]).toBeGreaterThan(150);
    expect(orangeish[0] - orangeish[2]).toBeGreaterThan(80);
    await verify([{ at: [100, 100], is: grey, tolerance: 0 }]);
  });

  it("marks a selected callout's pin with an accent disc", async () => {
    await render({ marks: [mark("callout", { start: pt(100, 400), end: pt(300, 400), text: "x" })], selected: 0 });
    await verify([
      { at: [100, 400], is: accent, tolerance: 2 },
      { at: [100, 393], is: white, tolerance: 60 },
    ]);
  });

  it("shows nothing for a selected record that is no longer in the list", async () => {
    await render({ marks: [rect], selected: -1 });
    expect(await count([40, 40, 4, 120], grey, 0)).toBe(4 * 120);
  });

  it("is part of the thumbnail made from the canvas", async () => {
    await render({ width: 228, height: 144, base: "grey", marks: [mark("highlight", { color: "#fff", start: pt(0, 0), end: pt(114, 144) })] });
    const [left, right] = await page.evaluate(() => (window as unknown as { drawing_probe: Probe }).drawing_probe.thumbnail_pixels([[50, 72], [170, 72]]));
    expect(close_to(left, [172, 167, 83, 255], 10)).toBe(true);
    expect(close_to(right, grey, 10)).toBe(true);
  });
});

describe("thumbnails", () => {
  it.each([
    { name: "a wide capture is letterboxed top and bottom", width: 456, height: 144, inside: [114, 72] as [number, number], bar: [114, 10] as [number, number] },
    { name: "a small capture is scaled up to fill the height", width: 20, height: 40, inside: [114, 10] as [number, number], bar: [40, 72] as [number, number] },
  ])("$name", async ({ width, height, inside, bar }) => {
    await render({ width, height, base: "grey", marks: [] });
    const [in_image, in_bar] = await page.evaluate(
      (points) => (window as unknown as { drawing_probe: Probe }).drawing_probe.thumbnail_pixels(points),
      [inside, bar],
    );
    expect(close_to(in_image, grey, 8)).toBe(true);
    expect(close_to(in_bar, [26, 26, 26, 255], 8)).toBe(true);
  });
});
