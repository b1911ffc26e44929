import { describe, expect, it } from "vitest";
import type { Page, Worker } from "playwright-core";
import { choose_tool, drag, near, open_editor, pixel, settle, subscribed, wait_for_history, type EditorSession } from "./support/editor_session";
import { strip_png_base64, type Rgba } from "./support/png_fixture";
import { page_suite } from "../support/page_suite";

// Both decoded apart on the page's workers, as a large capture is.
const teal: Rgba = [0, 128, 128, 255];
const orange: Rgba = [255, 140, 0, 255];
const capture_teal = strip_png_base64(240, [50, 50, 50], () => teal);
const capture_orange = strip_png_base64(180, [40, 40], () => orange);
const size_of = { teal: { width: 240, height: 150 }, orange: { width: 180, height: 80 } };

const suite = page_suite({ fail_on_page_errors: true });

interface SeenWorker {
  worker: Worker;
  ended: boolean;
}

/** The page's strip decoding workers in the order they started, each with whether it has ended. */
function watch_strip_workers(page: Page): SeenWorker[] {
  const seen: SeenWorker[] = [];
  page.on("worker", (worker) => {
    if (!worker.url().includes("strip_worker")) return;
    const entry = { worker, ended: false };
    worker.on("close", () => (entry.ended = true));
    seen.push(entry);
  });
  return seen;
}

/** Keeps every bitmap the page's workers hand over, to tell later which are still open (a closed one measures 0 × 0). */
async function keep_handed_bitmaps(page: Page): Promise<void> {
  await page.addInitScript(() => {
    const handed: ImageBitmap[] = [];
    (window as unknown as { __handed_bitmaps: ImageBitmap[] }).__handed_bitmaps = handed;
    const setter = Object.getOwnPropertyDescriptor(Worker.prototype, "onmessage")!.set!;
    Object.defineProperty(Worker.prototype, "onmessage", {
      set(listener: (event: MessageEvent) => void) {
        setter.call(this, (event: MessageEvent) => {
          if (event.data?.bitmap instanceof ImageBitmap) handed.push(event.data.bitmap);
          listener(event);
        });
      },
    });
  });
}

/** The sizes of the handed bitmaps still open. */
function open_bitmaps(page: Page): Promise<Array<{ width: number; height: number }>> {
  return page.evaluate(() =>
    (window as unknown as { __handed_bitmaps: ImageBitmap[] }).__handed_bitmaps.filter((b) => b.width > 0).map((b) => ({ width: b.width, height: b.height })),
  );
}

function canvas_size(page: Page): Promise<{ width: number; height: number }> {
  return page.evaluate(() => ({ width: document.querySelector("canvas")!.width, height: document.querySelector("canvas")!.height }));
}

async function editor(prepare: (page: Page) => Promise<void>): Promise<EditorSession> {
  suite.session = await open_editor(suite.browser, suite.dist.origin, {}, { prepare });
  await subscribed(suite.session.fake, "capture-ready");
  return suite.session;
}

async function deliver(s: EditorSession, capture: string, size: number): Promise<void> {
  await s.fake.emit("capture-ready", capture);
  await wait_for_history(s.page, size);
}

describe("decoded pixels", () => {
  // A worker keeps the garbage of every strip it decoded until its heap is collected, which
  // an idle worker puts off indefinitely.
  it("the workers that decoded a capture end once it is shown, and the capture still draws from its strips", async () => {
    let workers: SeenWorker[] = [];
    const s = await editor(async (page) => void (workers = watch_strip_workers(page)));
    const count = await s.page.evaluate(() => Math.min(8, Math.max(2, navigator.hardwareConcurrency || 4)));
    await expect.poll(() => workers.length).toBe(count);
    const first = [...workers];

    await deliver(s, capture_teal, 1);
    await expect.poll(() => first.every((seen) => seen.ended)).toBe(true);
    await expect.poll(() => workers.filter((seen) => !seen.ended).length).toBe(count);

    // A mark redraws the whole canvas from the strips the ended workers decoded.
    await choose_tool(s.page, "Rectangle");
    await drag(s.page, [10, 10], [40, 40]);
    await settle(s.page);
    expect(near(await pixel(s.page, 200, 120), teal)).toBe(true);

    await deliver(s, capture_orange, 2);
    expect(await canvas_size(s.page)).toEqual(size_of.orange);
    expect(near(await pixel(s.page, 100, 60), orange)).toBe(true);
  });

  it.for<{ name: string; steps: (s: EditorSession) => Promise<void>; shown: keyof typeof size_of }>([
    { name: "a new capture arrives", steps: async () => undefined, shown: "orange" },
    { name: "the user switches to an earlier entry", steps: (s) => s.page.locator("img").nth(1).click(), shown: "teal" },
    {
      name: "the user switches away and back before either has decoded",
      steps: async (s) => {
        await s.page.locator("img").nth(1).click();
        await s.page.locator("img").nth(0).click();
      },
      shown: "orange",
    },
    {
      name: "the user deletes the active entry",
      steps: async (s) => {
        await s.page.locator("img").nth(0).hover();
        await s.page.locator("button", { hasText: "✕" }).click();
      },
      shown: "teal",
    },
  ])("only the capture on the canvas keeps its decoded strips open when $name", async ({ steps, shown }) => {
    const s = await editor(keep_handed_bitmaps);
    await deliver(s, capture_teal, 1);
    await deliver(s, capture_orange, 2);
    await steps(s);
    await expect.poll(() => canvas_size(s.page)).toEqual(size_of[shown]);
    const { width, height } = size_of[shown];
    // The strips of the one capture shown, whichever way the decoder grouped them.
    await expect
      .poll(async () => {
        const open = await open_bitmaps(s.page);
        return { all_as_wide: open.every((b) => b.width === width), rows: open.reduce((sum, b) => sum + b.height, 0) };
      })
      .toEqual({ all_as_wide: true, rows: height });
  });
});
