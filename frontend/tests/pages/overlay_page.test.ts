import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import type { FakeCommand } from "../support/fake_native";
import { open_page, settle, type PageSession } from "../support/page_session";

type Button = "left" | "right" | "middle";
type Xy = [number, number];
type Rgba = [number, number, number, number];

const veil: Rgba = [0, 0, 0, 115];
const clear: Rgba = [0, 0, 0, 0];
const accent: Rgba = [255, 96, 21, 255];
import { page_suite } from "../support/page_suite";

const suite = page_suite();

async function open_overlay(options: { scale?: number; commands?: Record<string, FakeCommand> } = {}): Promise<PageSession> {
  suite.session = await open_page(suite.browser, `${suite.dist.origin}/index.html#overlay`, {
    commands: { capture_region: () => ({ value: null }), ...options.commands },
    context: { deviceScaleFactor: options.scale ?? 1 },
  });
  await settle(suite.session.page);
  return suite.session;
}

async function press(page: Page, [x, y]: Xy, button: Button = "left"): Promise<void> {
  await page.mouse.move(x, y);
  await page.mouse.down({ button });
}

async function drag(page: Page, from: Xy, to: Xy, button: Button = "left"): Promise<void> {
  await press(page, from, button);
  await page.mouse.move(to[0], to[1], { steps: 4 });
  await page.mouse.up({ button });
}

function pixels(page: Page, points: Xy[]): Promise<Rgba[]> {
  return page.evaluate((points) => {
    const ctx = document.querySelector("canvas")!.getContext("2d")!;
    return points.map(([x, y]) => Array.from(ctx.getImageData(x, y, 1, 1).data) as Rgba);
  }, points);
}

/** How many pixels differ from the veil, within a box or over the whole canvas. */
function pixels_off_veil(page: Page, box?: [number, number, number, number]): Promise<number> {
  return page.evaluate((box) => {
    const canvas = document.querySelector("canvas")!;
    const [x, y, w, h] = box ?? [0, 0, canvas.width, canvas.height];
    const data = canvas.getContext("2d")!.getImageData(x, y, w, h).data;
    let count = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] !== 0 || data[i + 1] !== 0 || data[i + 2] !== 0 || data[i + 3] !== 115) count++;
    }
    return count;
  }, box);
}

const hint_box: [number, number, number, number] = [250, 285, 300, 20];

describe("a drag sends capture_region in physical pixels", () => {
  it.each([
    { name: "from bottom-right to top-left", scale: 1, from: [300, 250], to: [100, 50], region: { x: 100, y: 50, w: 200, h: 200 } },
    { name: "at device pixel ratio 1.5", scale: 1.5, from: [10, 21], to: [210, 121], region: { x: 15, y: 32, w: 300, h: 150 } },
    { name: "with a left edge of 2 at ratio 1.25", scale: 1.25, from: [2, 40], to: [52, 90], region: { x: 3, y: 50, w: 63, h: 63 } },
    { name: "with a left edge of 3 at ratio 1.25", scale: 1.25, from: [3, 40], to: [53, 90], region: { x: 4, y: 50, w: 63, h: 63 } },
    { name: "for exactly 10 × 10", scale: 1, from: [50, 50], to: [60, 60], region: { x: 50, y: 50, w: 10, h: 10 } },
  ])("$name", async ({ scale, from, to, region }) => {
    const { page, fake, errors } = await open_overlay({ scale });
    await drag(page, from as Xy, to as Xy);
    await expect.poll(() => fake.calls_of("capture_region")).toEqual([{ cmd: "capture_region", args: region }]);
    expect(fake.calls_of("plugin:window|close")).toEqual([]);
    expect(errors).toEqual([]);
  });

  it.each(["right", "middle"] as const)("selects with the %s button as with the left", async (button) => {
    const { page, fake } = await open_overlay();
    await drag(page, [40, 30], [240, 130], button);
    await expect.poll(() => fake.calls_of("capture_region")).toEqual([{ cmd: "capture_region", args: { x: 40, y: 30, w: 200, h: 100 } }]);
  });

  it("takes the release position, not the last move", async () => {
    const { page, fake } = await open_overlay();
    await press(page, [20, 20]);
    await page.mouse.move(100, 100, { steps: 2 });
    await page.evaluate(() => {
      document.querySelector("canvas")!.dispatchEvent(new MouseEvent("mouseup", { bubbles: true, clientX: 220, clientY: 170 }));
    });
    await expect.poll(() => fake.calls_of("capture_region")).toEqual([{ cmd: "capture_region", args: { x: 20, y: 20, w: 200, h: 150 } }]);
  });
});

describe("closing without a capture", () => {
  it.each([
    { name: "a click without movement", to: [100, 100] },
    { name: "a release 9 px wide", to: [109, 200] },
    { name: "a release 9 px high", to: [300, 109] },
  ])("$name closes the window and sends nothing", async ({ to }) => {
    const { page, fake } = await open_overlay();
    await drag(page, [100, 100], to as Xy);
    await expect.poll(() => fake.calls_of("plugin:window|close").length).toBe(1);
    expect(fake.calls_of("capture_region")).toEqual([]);
  });

  it.each([
    { name: "at rest", dragging: false },
    { name: "during a drag", dragging: true },
  ])("Escape $name closes the window, other keys do nothing", async ({ dragging }) => {
    const { page, fake } = await open_overlay();
    if (dragging) {
      await press(page, [50, 50]);
      await page.mouse.move(300, 200, { steps: 2 });
    }
    await page.keyboard.press("Enter");
    await page.keyboard.press("a");
    await page.keyboard.press("Escape");
    await expect.poll(() => fake.calls_of("plugin:window|close").length).toBe(1);
    await settle(page);
    expect(fake.calls.map((call) => call.cmd)).toEqual(["plugin:window|close"]);
  });
});

describe("a rejected capture", () => {
  it("keeps the selection drawn while the capture is taken, then leaves the overlay at rest, and a new drag sends a new request", async () => {
    let answers = 0;
    let refuse!: () => void;
    const refused = new Promise<void>((resolve) => (refuse = resolve));
    const { page, fake, errors } = await open_overlay({
      commands: {
        capture_region: async () => {
          if (answers++ > 0) return { value: null };
          await refused;
          return { reject: "No monitor found" };
        },
      },
    });
    await drag(page, [100, 100], [300, 200]);
    await expect.poll(() => fake.calls_of("capture_region").length).toBe(1);
    await settle(page);
    expect(await pixels(page, [[200, 150]])).toEqual([clear]);
    refuse();
    await page.waitForFunction(() => document.querySelector("canvas")!.getContext("2d")!.getImageData(200, 150, 1, 1).data[3] === 115);
    expect(await pixels(page, [[200, 150]])).toEqual([veil]);
    expect(await pixels_off_veil(page, hint_box)).toBeGreaterThan(0);

    await drag(page, [400, 300], [450, 420]);
    await expect.poll(() => fake.calls_of("capture_region").map((call) => call.args)).toEqual([
      { x: 100, y: 100, w: 200, h: 100 },
      { x: 400, y: 300, w: 50, h: 120 },
    ]);
    expect(fake.calls_of("plugin:window|close")).toEqual([]);
    expect(errors).toEqual([]);
  });
});

describe("what the canvas shows", () => {
  it("at rest: the veil over a canvas of the window's size, with the hint in the middle", async () => {
    const { page } = await open_overlay({ scale: 1.5 });
    const size = await page.evaluate(() => [document.querySelector("canvas")!.width, document.querySelector("canvas")!.height]);
    expect(size).toEqual([800, 600]);
    expect(await pixels(page, [[0, 0], [799, 599], [400, 100]])).toEqual([veil, veil, veil]);
    expect(await pixels_off_veil(page, hint_box)).toBeGreaterThan(0);
  });

  it.each([
    { name: "below the selection", from: [100, 100], to: [300, 200], inside: [200, 150], pill: [200, 211] },
    { name: "above a selection that ends 8 px from the bottom", from: [500, 500], to: [700, 592], inside: [600, 550], pill: [600, 471] },
  ])("while dragging: the selection clear, the pill $name", async ({ from, to, inside, pill }) => {
    const { page } = await open_overlay();
    await press(page, from as Xy);
    await page.mouse.move(to[0], to[1], { steps: 2 });
    await settle(page);
    expect(await pixels(page, [[50, 50], inside as Xy, pill as Xy])).toEqual([veil, clear, accent]);
    expect(await pixels_off_veil(page, hint_box)).toBe(0);
  });

  it("while the selection is 2 px or less on a side: the veil alone", async () => {
    const { page } = await open_overlay();
    await press(page, [100, 100]);
    await page.mouse.move(300, 102);
    await settle(page);
    expect(await pixels_off_veil(page)).toBe(0);
  });

  it("follows a resized window at the next press", async () => {
    const { page } = await open_overlay();
    await page.setViewportSize({ width: 1000, height: 700 });
    await press(page, [100, 100]);
    await settle(page);
    const size = await page.evaluate(() => [document.querySelector("canvas")!.width, document.querySelector("canvas")!.height]);
    expect(size).toEqual([1000, 700]);
    expect(await pixels(page, [[999, 699]])).toEqual([veil]);
  });
});
