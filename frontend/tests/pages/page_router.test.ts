import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import type { Browser, Page } from "playwright-core";
import { launch_browser } from "../support/browser";
import { serve_dist, type DistServer } from "../support/serve_dist";
import { open_page, settle, type PageSession } from "../support/page_session";

type Shown = "overlay" | "editor" | "main";

let browser: Browser;
let dist: DistServer;
let session: PageSession | undefined;

beforeAll(async () => {
  [browser, dist] = await Promise.all([launch_browser(), serve_dist()]);
});

afterAll(async () => {
  await Promise.all([browser?.close(), dist?.close()]);
});

afterEach(async () => {
  await session?.context.close();
  session = undefined;
});

async function open_with_hash(hash: string): Promise<Page> {
  session = await open_page(browser, `${dist.origin}/index.html${hash}`);
  await session.page.locator("#root > *").first().waitFor({ state: "attached" });
  await settle(session.page);
  return session.page;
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
