import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { open_page, settle } from "../support/page_session";

type Shown = "overlay" | "editor" | "main";
import { page_suite } from "../support/page_suite";

const suite = page_suite();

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
