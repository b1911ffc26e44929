import type { Browser, Page } from "playwright-core";
import type { EditorSession } from "./editor_session";
import { strip_png_base64, type Rgba } from "./png_fixture";

/** Black text on white drawn by the browser, for text recognition: its base64 PNG (no prefix), and its pixels when asked for. */
async function text_image(browser: Browser, text: string | null, with_pixels = false): Promise<{ png: string; width: number; height: number; rgba: number[] }> {
  const page = await browser.newPage();
  try {
    return await page.evaluate(([words, pixels]) => {
      const canvas = document.createElement("canvas");
      canvas.width = 520;
      canvas.height = 120;
      const ctx = canvas.getContext("2d")!;
      ctx.fillStyle = "#fff";
      ctx.fillRect(0, 0, canvas.width, canvas.height);
      if (words) {
        ctx.fillStyle = "#000";
        ctx.font = "48px sans-serif";
        ctx.textBaseline = "middle";
        ctx.fillText(words, 24, 60);
      }
      const rgba = pixels ? Array.from(ctx.getImageData(0, 0, canvas.width, canvas.height).data) : [];
      return { png: canvas.toDataURL("image/png").split(",")[1], width: canvas.width, height: canvas.height, rgba };
    }, [text, with_pixels] as const);
  } finally {
    await page.close();
  }
}

export async function text_png(browser: Browser, text: string | null): Promise<string> {
  return (await text_image(browser, text)).png;
}

/** The same image as a large capture comes, in two strips that the editor decodes on its workers. */
export async function text_png_in_strips(browser: Browser, text: string): Promise<string> {
  const { width, height, rgba } = await text_image(browser, text, true);
  const half = height / 2;
  return strip_png_base64(width, [half, height - half], (x, y) => rgba.slice((y * width + x) * 4, (y * width + x) * 4 + 4) as Rgba);
}

/** How many pixels of a PNG differ from the editor canvas as drawn now; -1 when the sizes differ. */
export function pixels_differing_from_canvas(page: Page, png_b64: string): Promise<number> {
  return page.evaluate(async (b64) => {
    const canvas = document.querySelector("canvas")!;
    const image = new Image();
    image.src = "data:image/png;base64," + b64;
    await image.decode();
    if (image.naturalWidth !== canvas.width || image.naturalHeight !== canvas.height) return -1;
    const copy = document.createElement("canvas");
    copy.width = canvas.width;
    copy.height = canvas.height;
    const ctx = copy.getContext("2d")!;
    ctx.drawImage(image, 0, 0);
    const got = ctx.getImageData(0, 0, copy.width, copy.height).data;
    const want = canvas.getContext("2d")!.getImageData(0, 0, canvas.width, canvas.height).data;
    let differing = 0;
    for (let i = 0; i < want.length; i += 4) {
      if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2] || got[i + 3] !== want[i + 3]) differing++;
    }
    return differing;
  }, png_b64);
}

export function bar_button(page: Page, label: string) {
  return page.getByRole("button", { name: label, exact: true });
}

export async function allow_clipboard(session: EditorSession, origin: string): Promise<void> {
  await session.context.grantPermissions(["clipboard-read", "clipboard-write"], { origin });
}

export function clipboard_text(page: Page): Promise<string> {
  return page.evaluate(() => navigator.clipboard.readText());
}

/** Puts a marker text on the clipboard, to tell later whether anything was written. */
export function seed_clipboard(page: Page, text: string): Promise<void> {
  return page.evaluate((t) => navigator.clipboard.writeText(t), text);
}
