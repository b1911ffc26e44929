import type { Browser, BrowserContext, BrowserContextOptions, Page } from "playwright-core";
import { FakeNative, type FakeCommand } from "./fake_native";
import { hang_limit_ms } from "./limits";

export interface PageSession {
  context: BrowserContext;
  page: Page;
  fake: FakeNative;
  /** Uncaught errors and unhandled rejections of the page. */
  errors: string[];
}

export interface PageSessionOptions {
  commands?: Record<string, FakeCommand>;
  context?: BrowserContextOptions;
  /** Origins the page may reach besides its own; every other request is aborted before it leaves. */
  reachable_origins?: string[];
  /** Runs on the new page before it loads, e.g. to answer the page's own address from the test. */
  prepare?: (page: Page) => Promise<void>;
}

/**
 * Opens `url` in a fresh context with the fake native side installed before any page script
 * runs. Every wait on the page gives up only at the hang limit.
 */
export async function open_page(browser: Browser, url: string, options: PageSessionOptions = {}): Promise<PageSession> {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 }, ...options.context });
  context.setDefaultTimeout(hang_limit_ms);
  const reachable = new Set([new URL(url).origin, ...(options.reachable_origins ?? [])]);
  // Each step is a round trip to the browser, slow on a busy machine: the independent ones go together.
  const [page] = await Promise.all([
    context.newPage(),
    context.route("**/*", (route) =>
      reachable.has(new URL(route.request().url()).origin) ? route.continue() : route.abort("blockedbyclient"),
    ),
  ]);
  const errors: string[] = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  const fake = await FakeNative.install(page, options.commands);
  await options.prepare?.(page);
  await page.goto(url);
  return { context, page, fake, errors };
}

/** Lets the page's pending replies, image decodes, renders and at least one animation frame run. */
export function settle(page: Page): Promise<void> {
  return page.evaluate(
    () => new Promise<void>((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 20)))),
  );
}
