import { describe, expect, it } from "vitest";
import type { Page, Route } from "playwright-core";
import { canvas_size, history_size, open_editor, pixel, subscribed, wait_for_history, type EditorSession } from "./support/editor_session";
import { solid_png, strip_png_base64, type Rgba } from "./support/png_fixture";
import { page_suite } from "../support/page_suite";

const blue: Rgba = [0, 0, 255, 255];
const orange: Rgba = [255, 128, 0, 255];
// Larger than the canvas area (1000 x 602 at one to one), so that it is shown shrunk.
const capture = strip_png_base64(1600, [400, 400], () => blue);
const preview = { png: solid_png(400, 200, orange), width: 1600, height: 800 };

const suite = page_suite({ fail_on_page_errors: true });

/**
 * An editor whose capture decoding waits until `release` is called: its strip decoder's
 * workers load their script only then.
 */
async function editor_with_held_decoding(): Promise<{ s: EditorSession; release: () => void }> {
  let release!: () => void;
  const released = new Promise<void>((resolve) => (release = resolve));
  const hold = async (route: Route) => {
    await released;
    await route.continue();
  };
  const prepare = async (page: Page) => {
    await page.route("**/strip_worker-*.js", hold);
  };
  suite.session = await open_editor(suite.browser, suite.dist.origin, {}, { prepare });
  await subscribed(suite.session.fake, "capture-ready");
  return { s: suite.session, release };
}

/** The preview's canvas (the one after the editor's) as shown: its box and its middle pixel, or null while none is shown. */
function shown_preview(page: Page) {
  return page.evaluate(() => {
    const canvas = document.querySelectorAll("canvas")[1];
    if (!canvas) return null;
    const { left, top, width, height } = canvas.getBoundingClientRect();
    const middle = Array.from(canvas.getContext("2d")!.getImageData(canvas.width / 2, canvas.height / 2, 1, 1).data);
    return { box: [left, top, width, height].map(Math.round), middle };
  });
}

function editor_canvas_box(page: Page) {
  return page.evaluate(() => {
    const { left, top, width, height } = document.querySelector("canvas")!.getBoundingClientRect();
    return [left, top, width, height].map(Math.round);
  });
}

/** An address on the editor's own origin whose body, the capture's text, comes only when it is let go (or never). */
async function held_text(page: Page): Promise<{ url: string; let_go: () => void; fail: () => void }> {
  const url = `${suite.dist.origin}/held/capture.txt`;
  let answer!: (send: boolean) => void;
  const answered = new Promise<boolean>((resolve) => (answer = resolve));
  await page.route(url, async (route) => {
    if (await answered) await route.fulfill({ body: capture, contentType: "text/plain" });
    else await route.abort();
  });
  return { url, let_go: () => answer(true), fail: () => answer(false) };
}

/** An editor showing the preview of a capture whose text is held back. */
async function editor_with_arriving_preview(): Promise<{ s: EditorSession; text: Awaited<ReturnType<typeof held_text>> }> {
  suite.session = await open_editor(suite.browser, suite.dist.origin);
  const s = suite.session;
  await subscribed(s.fake, "capture-ready");
  const text = await held_text(s.page);
  await s.fake.emit_by_reference("capture-ready", capture, preview, text.url);
  await s.page.waitForFunction(() => document.querySelectorAll("canvas").length === 2);
  return { s, text };
}

describe("the preview sent with a large capture", () => {
  it("is shown where the capture will be until the capture itself is drawn, and makes no entry", async () => {
    const { s, release } = await editor_with_held_decoding();
    await s.fake.emit_by_reference("capture-ready", capture, preview);
    await s.page.waitForFunction(() => document.querySelectorAll("canvas").length === 2);
    const shown = await shown_preview(s.page);
    expect(shown?.middle).toEqual(orange);
    expect(await history_size(s.page)).toBe(0);

    release();
    await wait_for_history(s.page, 1);
    expect(await shown_preview(s.page)).toBeNull();
    expect(await canvas_size(s.page)).toEqual({ width: 1600, height: 800 });
    expect(await pixel(s.page, 800, 400)).toEqual(blue);
    // Shrunk to fit the area, as the capture is: the preview stood exactly where it now is.
    expect(await editor_canvas_box(s.page)).toEqual(shown?.box);
  });

  it("is shown as soon as it arrives, before the capture's text is in", async () => {
    const { s, text } = await editor_with_arriving_preview();
    expect((await shown_preview(s.page))?.middle).toEqual(orange);
    expect(await history_size(s.page)).toBe(0);

    text.let_go();
    await wait_for_history(s.page, 1);
    expect(await shown_preview(s.page)).toBeNull();
    expect(await pixel(s.page, 800, 400)).toEqual(blue);
  });

  it("goes again when its capture's text never comes, and makes no entry", async () => {
    const { s, text } = await editor_with_arriving_preview();
    text.fail();
    await s.page.waitForFunction(() => document.querySelectorAll("canvas").length === 1);
    expect(await history_size(s.page)).toBe(0);
  });
});
