import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { open_page, settle } from "../support/page_session";

type Shown = "overlay" | "editor" | "main";
import { page_suite } from "../support/page_suite";
import { solid_png } from "../editor/support/png_fixture";

const suite = page_suite();
const pending_capture = solid_png(40, 30, [0, 0, 255, 255]);

async function open_with_hash(hash: string): Promise<Page> {
  suite.session = await open_page(suite.browser, `${suite.dist.origin}/index.html${hash}`);
  await suite.session.page.locator("#root > *").first().waitFor({ state: "attached" });
  await settle(suite.session.page);
  return suite.session.page;
}

/** The overlay is a lone canvas; the main page is its status view; the editor is neither. */
async function shown_page(page: Page): Promise<Shown> {
  if ((await page.locator("#root > canvas:only-child").count()) === 1) return "overlay";
  if ((await page.getByText("You're all set").count()) === 1) return "main";
  return "editor";
}

describe("PageRouter", () => {
  it.each([
    { hash: "#overlay", shown: "overlay" },
    { hash: "#editor", shown: "editor" },
    { hash: "", shown: "main" },
    { hash: "#", shown: "main" },
    { hash: "#settings", shown: "main" },
    { hash: "#Overlay", shown: "main" },
    { hash: "#EDITOR", shown: "main" },
    { hash: "#overlay2", shown: "main" },
    { hash: "#editor?x=1", shown: "main" },
  ])("shows the $shown page for the hash $hash, titled Orvo Framlet", async ({ hash, shown }) => {
    const page = await open_with_hash(hash);
    expect(await shown_page(page)).toBe(shown);
    expect(await page.title()).toBe("Orvo Framlet");
  });

  it.each([
    { hash: "#overlay", shown: "overlay", later: "#editor" },
    { hash: "", shown: "main", later: "#overlay" },
    { hash: "#editor", shown: "editor", later: "" },
  ])("keeps the $shown page when the hash changes to $later after the load", async ({ hash, shown, later }) => {
    const page = await open_with_hash(hash);
    await page.evaluate((next) => {
      window.location.hash = next;
    }, later);
    await settle(page);
    expect(await page.evaluate(() => window.location.hash)).toBe(later);
    expect(await shown_page(page)).toBe(shown);
  });
});

/** Tells the page what the native side tells a kept page: which opening it serves, and whether it is open. */
function tell_opening(page: Page, opening: number, open: boolean): Promise<void> {
  return page.evaluate(
    ([opening, open]) => {
      window.__orvoWindowOpening = opening;
      window.__orvoWindowOpen = open;
      window.dispatchEvent(new Event("orvo-window-opening"));
    },
    [opening, open] as const,
  );
}

async function open_kept(hash: string): Promise<Page> {
  suite.session = await open_page(suite.browser, `${suite.dist.origin}/index.html${hash}`, {
    commands: { get_pending_capture: () => ({ value: pending_capture }), capture_region: () => ({ value: null }) },
    prepare: async (page) => {
      await page.addInitScript(() => {
        window.__orvoWindowOpening = 1;
        window.__orvoWindowOpen = false;
      });
    },
  });
  await settle(suite.session.page);
  return suite.session.page;
}

describe("PageRouter on a page kept loaded for a window that opens later", () => {
  it("has the editor drawn before its window opens, taking the pending capture only once it is open, afresh at each opening", async () => {
    const page = await open_kept("#editor");
    const fake = suite.session!.fake;
    const entries = () => page.locator("img").count();
    expect(await shown_page(page)).toBe("editor");
    expect(fake.calls_of("get_pending_capture")).toHaveLength(0);
    expect(fake.subscriptions).toHaveLength(0);
    for (const [opening, pulls] of [[1, 1], [2, 2]]) {
      await tell_opening(page, opening, true);
      await page.waitForFunction(() => document.querySelectorAll("img").length === 1);
      expect(fake.calls_of("get_pending_capture")).toHaveLength(pulls);
      await tell_opening(page, opening + 1, false);
      await settle(page);
      expect(await shown_page(page)).toBe("editor");
      expect(await entries()).toBe(0);
      await expect.poll(() => fake.subscriptions.length).toBe(0);
    }
  });

  it("has the overlay drawn before its window opens, and forgets a selection left at a closing", async () => {
    const page = await open_kept("#overlay");
    expect(await shown_page(page)).toBe("overlay");
    // Closed, the canvas holds one pixel of veil, stretched over the window, rather than a
    // window's worth of pixels; open, it takes the window's size.
    const canvas_state = () =>
      page.evaluate(() => {
        const canvas = document.querySelector("canvas")!;
        const corner = Array.from(canvas.getContext("2d")!.getImageData(0, 0, 1, 1).data);
        return { size: [canvas.width, canvas.height], window: [innerWidth, innerHeight], corner };
      });
    expect(await canvas_state()).toMatchObject({ size: [1, 1], corner: [0, 0, 0, 115] });
    await tell_opening(page, 1, true);
    await settle(page);
    const opened = await canvas_state();
    expect(opened.size).toEqual(opened.window);
    expect(opened.corner).toEqual([0, 0, 0, 115]);
    await page.mouse.move(100, 100);
    await page.mouse.down();
    await page.mouse.move(300, 250, { steps: 4 });
    await settle(page);
    const inside = () =>
      page.evaluate(() => Array.from(document.querySelector("canvas")!.getContext("2d")!.getImageData(200, 180, 1, 1).data));
    expect(await inside()).toEqual([0, 0, 0, 0]);
    // Closed in the middle of the drag: the next opening is a fresh, veiled overlay.
    await tell_opening(page, 2, false);
    await settle(page);
    expect(await canvas_state()).toMatchObject({ size: [1, 1], corner: [0, 0, 0, 115] });
    await tell_opening(page, 2, true);
    await settle(page);
    expect(await inside()).toEqual([0, 0, 0, 115]);
    await page.mouse.move(320, 260);
    await page.mouse.up();
    expect(suite.session!.fake.calls_of("capture_region")).toHaveLength(0);
  });
});
