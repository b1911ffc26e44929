import type { Browser, Page } from "playwright-core";
import type { FakeCommand, FakeNative } from "../../support/fake_native";
import { open_page, settle, type PageSession, type PageSessionOptions } from "../../support/page_session";
import type { Rgba } from "./png_fixture";

export { settle };

export type EditorSession = PageSession;

/** The editor in a fresh 1280 × 800 context; the canvas area then has room for 1000 × 602 at one to one. */
export async function open_editor(
  browser: Browser,
  origin: string,
  commands: Record<string, FakeCommand> = {},
  options: Pick<PageSessionOptions, "prepare"> = {},
): Promise<EditorSession> {
  const session = await open_page(browser, `${origin}/index.html#editor`, {
    commands: { get_pending_capture: () => ({ value: null }), ...commands },
    context: { viewport: { width: 1280, height: 800 } },
    prepare: options.prepare,
  });
  await session.page.waitForSelector("canvas");
  return session;
}

/** Resolves once the page has subscribed to the event, so an emit reaches it. */
export function subscribed(fake: FakeNative, event: string): Promise<void> {
  return fake.subscribed(event);
}

export async function history_size(page: Page): Promise<number> {
  return page.locator("img").count();
}

export async function wait_for_history(page: Page, size: number): Promise<void> {
  await page.waitForFunction((n) => document.querySelectorAll("img").length === n, size);
  await settle(page);
}

export async function canvas_size(page: Page): Promise<{ width: number; height: number }> {
  return page.evaluate(() => {
    const canvas = document.querySelector("canvas")!;
    return { width: canvas.width, height: canvas.height };
  });
}

/** One pixel of the drawing buffer, in canvas pixels. */
export async function pixel(page: Page, x: number, y: number): Promise<Rgba> {
  return page.evaluate(
    ([px, py]) => Array.from(document.querySelector("canvas")!.getContext("2d")!.getImageData(px, py, 1, 1).data) as [number, number, number, number],
    [x, y],
  );
}

/** Where a canvas pixel lies on the screen, whatever scale the canvas is shown at. */
export async function client_point(page: Page, x: number, y: number): Promise<{ x: number; y: number }> {
  return page.evaluate(
    ([px, py]) => {
      const canvas = document.querySelector("canvas")!;
      const rect = canvas.getBoundingClientRect();
      return { x: rect.left + (px * rect.width) / canvas.width, y: rect.top + (py * rect.height) / canvas.height };
    },
    [x, y],
  );
}

export async function choose_tool(page: Page, title: string): Promise<void> {
  await page.locator(`button[title="${title}"]`).click();
}

/** Press, move in steps, release, all in canvas pixels. */
export async function drag(page: Page, from: [number, number], to: [number, number], steps = 4): Promise<void> {
  const a = await client_point(page, ...from);
  const b = await client_point(page, ...to);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(b.x, b.y, { steps });
  await page.mouse.up();
}

export async function click_canvas(page: Page, x: number, y: number): Promise<void> {
  const p = await client_point(page, x, y);
  await page.mouse.click(p.x, p.y);
}

/** Answers every prompt from the list in turn; null cancels. */
export function answer_prompts(page: Page, answers: Array<string | null>): string[] {
  const asked: string[] = [];
  page.on("dialog", (dialog) => {
    asked.push(dialog.message());
    const answer = answers.shift();
    void (answer === null || answer === undefined ? dialog.dismiss() : dialog.accept(answer));
  });
  return asked;
}

/** Channel distance: small for antialiasing and JPEG, large for a wrong colour. */
export function near(actual: Rgba, expected: Rgba, tolerance = 12): boolean {
  return actual.every((value, i) => Math.abs(value - expected[i]) <= tolerance);
}
