import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import type { FakeCommand } from "../support/fake_native";
import {
  canvas_size,
  choose_tool,
  click_canvas,
  client_point,
  drag,
  history_size,
  near,
  open_editor,
  pixel,
  settle,
  subscribed,
  wait_for_history,
  type EditorSession,
} from "./support/editor_session";
import { solid_png, type Rgba } from "./support/png_fixture";
import { twin_window_ms } from "../../src/editor/delivery_gate";
import { page_suite } from "../support/page_suite";

const red_mark: Rgba = [239, 68, 68, 255];
const blue: Rgba = [0, 0, 255, 255];
const green: Rgba = [0, 160, 0, 255];
const yellow: Rgba = [255, 255, 0, 255];
const capture_a = solid_png(300, 200, blue);
const capture_b = solid_png(400, 300, green);
const capture_c = solid_png(200, 100, yellow);

const suite = page_suite({ fail_on_page_errors: true });

async function editor(commands: Record<string, FakeCommand> = {}): Promise<EditorSession> {
  suite.session = await open_editor(suite.browser, suite.dist.origin, commands);
  await subscribed(suite.session.fake, "capture-ready");
  return suite.session;
}

// The repeat of a new editor's first capture is told from a new capture of the same screen
// by the time since the page started: a machine so busy that a case's first two deliveries
// came later than that is one the case does not speak of, and it is tried again.
const twin_attempts = 3;
const too_slow_for_twin_window = "the machine never gave the first two deliveries within the twin window";

/** Whether the page is still within the window in which a repeat of its first capture is its twin. */
function inside_twin_window(page: Page): Promise<boolean> {
  // The page's time counts from its start, a little before the editor's.
  return page.evaluate((limit) => performance.now() < limit, twin_window_ms);
}

/**
 * Opens a session and makes its first two deliveries with `first_two`, until they have
 * settled inside the twin window; then checks the rest with `then`.
 */
async function with_first_two_in_twin_window(
  context: { skip: (note: string) => void },
  first_two: () => Promise<EditorSession>,
  then: (s: EditorSession) => Promise<void>,
): Promise<void> {
  for (let attempt = 0; attempt < twin_attempts; attempt++) {
    const s = await first_two();
    await settle(s.page);
    await settle(s.page);
    if (await inside_twin_window(s.page)) return then(s);
    await close_session();
  }
  context.skip(too_slow_for_twin_window);
}

async function close_session(): Promise<void> {
  const session = suite.session;
  suite.session = undefined;
  await session?.context.close();
}

/** Emits and waits until the strip has `size` entries. */
async function deliver(s: EditorSession, capture: string, size: number): Promise<void> {
  await s.fake.emit("capture-ready", capture);
  await wait_for_history(s.page, size);
}

/** Each thumbnail, left to right: whether it is drawn as the active one. */
function thumbnails_active(page: Page): Promise<boolean[]> {
  return page.evaluate(() => Array.from(document.querySelectorAll("img")).map((img) => getComputedStyle(img).borderTopWidth === "2px"));
}

async function shown(page: Page): Promise<{ size: { width: number; height: number }; color: Rgba }> {
  return { size: await canvas_size(page), color: await pixel(page, 5, 5) };
}

describe("intake", () => {
  it("subscribes to both events, then pulls the pending capture, and shows it", async () => {
    const s = await editor({ get_pending_capture: () => ({ value: capture_a }) });
    await wait_for_history(s.page, 1);
    expect(s.fake.calls.slice(0, 3).map((call) => [call.cmd, call.args.event ?? null])).toEqual([
      ["plugin:event|listen", "capture-ready"],
      ["plugin:event|listen", "auto-claude"],
      ["get_pending_capture", null],
    ]);
    expect(await shown(s.page)).toEqual({ size: { width: 300, height: 200 }, color: blue });
    expect(await thumbnails_active(s.page)).toEqual([true]);
    const time = await s.page.locator("img + div").first().textContent();
    const now = await s.page.evaluate(() => new Date().toLocaleTimeString(undefined, { hour: "numeric", minute: "2-digit" }));
    expect(time?.replace(/\d+(?=\D*$)/, "")).toBe(now.replace(/\d+(?=\D*$)/, ""));
    expect(await s.page.getByText("Captures will appear here").count()).toBe(0);
  });

  it("the delayed event repeating the pulled capture makes no second entry and keeps the marks drawn meanwhile", (context) =>
    with_first_two_in_twin_window(
      context,
      async () => {
        const s = await editor({ get_pending_capture: () => ({ value: capture_a }) });
        await wait_for_history(s.page, 1);
        await choose_tool(s.page, "Step Number");
        await click_canvas(s.page, 150, 100);
        await s.fake.emit("capture-ready", capture_a);
        return s;
      },
      async (s) => {
        expect(await history_size(s.page)).toBe(1);
        expect(near(await pixel(s.page, 140, 100), red_mark)).toBe(true);

        // Later deliveries each make an entry, the same image included.
        await deliver(s, capture_a, 2);
        await deliver(s, capture_b, 3);
        expect(await thumbnails_active(s.page)).toEqual([true, false, false]);
      },
    ));

  // The native side sends the first capture's delayed event within half a second of building
  // the window, or the page subscribed too late and never gets it; a capture of the same
  // screen made later carries the very same text and must still make its own entry.
  it.for<{ name: string; first_two: (s: EditorSession, release_pull: () => void) => Promise<void> }>([
    {
      name: "the pull, then its delayed event",
      first_two: async (s, release_pull) => {
        release_pull();
        await wait_for_history(s.page, 1);
        await s.fake.emit("capture-ready", capture_a);
      },
    },
    {
      name: "the delayed event, then the pull",
      first_two: async (s, release_pull) => {
        await s.fake.emit("capture-ready", capture_a);
        await wait_for_history(s.page, 1);
        release_pull();
        await expect.poll(() => s.fake.calls_of("get_pending_capture").length).toBe(1);
      },
    },
    {
      name: "the pull, its delayed event lost",
      first_two: async (s, release_pull) => {
        release_pull();
        await wait_for_history(s.page, 1);
      },
    },
  ])("$name: one entry, and the same screen captured again later makes a second", ({ first_two }, context) =>
    with_first_two_in_twin_window(
      context,
      async () => {
        let release_pull = () => {};
        const pulled = new Promise<void>((resolve) => (release_pull = resolve));
        suite.session = await open_editor(suite.browser, suite.dist.origin, { get_pending_capture: () => pulled.then(() => ({ value: capture_a })) }, {
          // The page's clock runs as usual until the test moves it on.
          prepare: (page) => page.clock.install(),
        });
        const s = suite.session;
        await subscribed(s.fake, "capture-ready");
        await first_two(s, release_pull);
        return s;
      },
      async (s) => {
        expect(await history_size(s.page)).toBe(1);

        await s.page.clock.fastForward(twin_window_ms + 1000);
        await deliver(s, capture_a, 2);
      },
    ));

  it("a first event with another image than the pulled one makes its own entry", async () => {
    const s = await editor({ get_pending_capture: () => ({ value: capture_a }) });
    await wait_for_history(s.page, 1);
    await deliver(s, capture_b, 2);
    expect(await shown(s.page)).toEqual({ size: { width: 400, height: 300 }, color: green });
  });

  it.each<{ name: string; pull: FakeCommand }>([
    { name: "a null pull", pull: () => ({ value: null }) },
    { name: "an empty pull", pull: () => ({ value: "" }) },
    { name: "a rejected pull", pull: () => ({ reject: "no capture" }) },
    { name: "a pull that is not an image", pull: () => ({ value: "bm90IGFuIGltYWdl" }) },
  ])("$name shows nothing, and the next event still makes an entry", async ({ pull }) => {
    const s = await editor({ get_pending_capture: pull });
    await settle(s.page);
    expect(await history_size(s.page)).toBe(0);
    expect(await canvas_size(s.page)).toEqual({ width: 300, height: 150 });
    await deliver(s, capture_a, 1);
  });

  it("an event that is not a decodable image makes no entry and leaves the canvas as it was", async () => {
    const s = await editor({ get_pending_capture: () => ({ value: capture_a }) });
    await wait_for_history(s.page, 1);
    for (const payload of ["not base64 at all", "iVBORw0KGgo=", 42, null]) await s.fake.emit("capture-ready", payload);
    await settle(s.page);
    await settle(s.page);
    expect(await history_size(s.page)).toBe(1);
    expect(await shown(s.page)).toEqual({ size: { width: 300, height: 200 }, color: blue });
  });

  it("keeps the thirty newest of thirty-one captures", async () => {
    const s = await editor();
    for (let i = 0; i < 31; i++) await deliver(s, solid_png(8, 8, [i * 8, 0, 0, 255]), Math.min(i + 1, 30));
    expect(await history_size(s.page)).toBe(30);
    expect(await shown(s.page)).toMatchObject({ color: [240, 0, 0, 255] });
    expect((await thumbnails_active(s.page))[0]).toBe(true);
  });
});

describe("switching and deleting", () => {
  async function three_captures(): Promise<EditorSession> {
    const s = await editor({ get_pending_capture: () => ({ value: capture_a }) });
    await wait_for_history(s.page, 1);
    await deliver(s, capture_b, 2);
    await deliver(s, capture_c, 3);
    return s;
  }
  const thumbnail = (page: Page, index: number) => page.locator("img").nth(index);

  it("shows each capture at its own size, with its marks back and its undo steps gone", async () => {
    const s = await three_captures();
    await choose_tool(s.page, "Step Number");
    await click_canvas(s.page, 100, 50);
    await thumbnail(s.page, 2).click();
    await settle(s.page);
    expect(await shown(s.page)).toEqual({ size: { width: 300, height: 200 }, color: blue });
    expect(await thumbnails_active(s.page)).toEqual([false, false, true]);

    await thumbnail(s.page, 0).click();
    await settle(s.page);
    expect(await shown(s.page)).toEqual({ size: { width: 200, height: 100 }, color: yellow });
    expect(near(await pixel(s.page, 90, 50), red_mark)).toBe(true);
    await s.page.keyboard.press("Control+z");
    await settle(s.page);
    expect(near(await pixel(s.page, 90, 50), red_mark)).toBe(true);
  });

  it("clicking the active thumbnail changes nothing, not even the undo steps", async () => {
    const s = await three_captures();
    await choose_tool(s.page, "Step Number");
    await click_canvas(s.page, 100, 50);
    await thumbnail(s.page, 0).click();
    await s.page.keyboard.press("Control+z");
    await settle(s.page);
    expect(near(await pixel(s.page, 90, 50), yellow)).toBe(true);
  });

  it("deleting the active entry shows the newest remaining one, not a neighbour", async () => {
    const s = await three_captures();
    await thumbnail(s.page, 2).click();
    await settle(s.page);
    await thumbnail(s.page, 2).hover();
    await s.page.locator("button", { hasText: "✕" }).click();
    await settle(s.page);
    expect(await history_size(s.page)).toBe(2);
    expect(await shown(s.page)).toEqual({ size: { width: 200, height: 100 }, color: yellow });
    expect(await thumbnails_active(s.page)).toEqual([true, false]);
  });

  it("deleting an entry that is not active changes nothing else", async () => {
    const s = await three_captures();
    await thumbnail(s.page, 1).hover();
    await s.page.locator("button", { hasText: "✕" }).last().click();
    await settle(s.page);
    expect(await history_size(s.page)).toBe(2);
    expect(await shown(s.page)).toEqual({ size: { width: 200, height: 100 }, color: yellow });
  });

  it("offers the delete button on the active entry and on the one under the pointer only", async () => {
    const s = await three_captures();
    await s.page.mouse.move(5, 5);
    expect(await s.page.locator("button", { hasText: "✕" }).count()).toBe(1);
    await thumbnail(s.page, 2).hover();
    expect(await s.page.locator("button", { hasText: "✕" }).count()).toBe(2);
  });

  it("deleting the only entry keeps the canvas drawable; the next capture starts a fresh entry", async () => {
    const s = await editor({ get_pending_capture: () => ({ value: capture_a }) });
    await wait_for_history(s.page, 1);
    await s.page.locator("button", { hasText: "✕" }).click();
    await settle(s.page);
    expect(await s.page.getByText("Captures will appear here").count()).toBe(1);
    expect(await shown(s.page)).toEqual({ size: { width: 300, height: 200 }, color: blue });
    await choose_tool(s.page, "Step Number");
    await click_canvas(s.page, 150, 100);
    await settle(s.page);
    expect(near(await pixel(s.page, 140, 100), red_mark)).toBe(true);
    expect(await history_size(s.page)).toBe(0);

    await deliver(s, capture_b, 1);
    expect(await shown(s.page)).toEqual({ size: { width: 400, height: 300 }, color: green });
    expect(near(await pixel(s.page, 140, 100), green)).toBe(true);
  });
});

describe("a capture arriving mid-gesture", () => {
  it("clears the marks but not the mark in progress, which finishes on the new capture", async () => {
    const s = await editor();
    await deliver(s, capture_b, 1);
    await choose_tool(s.page, "Rectangle");
    await drag(s.page, [20, 20], [60, 60]);
    const from = await client_point(s.page, 100, 100);
    await s.page.mouse.move(from.x, from.y);
    await s.page.mouse.down();
    const halfway = await client_point(s.page, 150, 150);
    await s.page.mouse.move(halfway.x, halfway.y);
    await deliver(s, capture_b, 2);
    const to = await client_point(s.page, 200, 200);
    await s.page.mouse.move(to.x, to.y);
    await s.page.mouse.up();
    await settle(s.page);
    expect(near(await pixel(s.page, 200, 150), red_mark)).toBe(true);
    expect(near(await pixel(s.page, 20, 40), green)).toBe(true);

    // The first entry kept only its own rectangle.
    await s.page.locator("img").nth(1).click();
    await settle(s.page);
    expect(near(await pixel(s.page, 20, 40), red_mark)).toBe(true);
    expect(near(await pixel(s.page, 200, 150), green)).toBe(true);
    // And the new entry kept the finished one.
    await s.page.locator("img").nth(0).click();
    await settle(s.page);
    expect(near(await pixel(s.page, 200, 150), red_mark)).toBe(true);
  });
});

describe("step numbers across captures", () => {
  it("a capture shown after three steps on another continues with 4", async () => {
    const s = await editor();
    await deliver(s, capture_b, 1);
    await choose_tool(s.page, "Step Number");
    for (const x of [50, 150, 250]) await click_canvas(s.page, x, 50);
    await deliver(s, capture_b, 2);
    await click_canvas(s.page, 50, 50);
    await settle(s.page);
    const digit_pixels = () => s.page.evaluate(() => Array.from(document.querySelector("canvas")!.getContext("2d")!.getImageData(40, 40, 20, 20).data).join());
    const fourth = await digit_pixels();
    await s.page.locator("img").nth(1).click();
    await settle(s.page);
    const first = await digit_pixels();
    expect(fourth).not.toBe(first);
  });
});
