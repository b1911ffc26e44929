import { readFile } from "node:fs/promises";
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { assistant_web_host } from "../../src/build_settings";
import { ocr_bound_ms } from "../../src/editor/actions/action_texts";
import type { FakeCommand, FakeNative } from "../support/fake_native";
import {
  canvas_size,
  choose_tool,
  click_canvas,
  drag,
  history_size,
  open_editor,
  settle,
  subscribed,
  wait_for_history,
  type EditorSession,
} from "./support/editor_session";
import { solid_png, strip_png_base64 } from "./support/png_fixture";
import { allow_clipboard, bar_button, clipboard_text, pixels_differing_from_canvas, seed_clipboard, text_png, text_png_in_strips } from "./support/action_bar";

const accent = "rgb(255, 96, 21)";
const capture = solid_png(240, 160, [0, 0, 255, 255]);
import { page_suite } from "../support/page_suite";

const suite = page_suite({ fail_on_page_errors: true });

/** The editor showing `image`, with a red arrow drawn and left selected, so exports must carry marks and outline. */
async function editor_with_marked_capture(commands: Record<string, FakeCommand> = {}, image = capture): Promise<EditorSession> {
  suite.session = await open_editor(suite.browser, suite.dist.origin, { get_pending_capture: () => ({ value: image }), ...commands });
  await allow_clipboard(suite.session, suite.dist.origin);
  await subscribed(suite.session.fake, "auto-claude");
  await wait_for_history(suite.session.page, 1);
  await choose_tool(suite.session.page, "Arrow");
  await drag(suite.session.page, [20, 20], [200, 120]);
  await choose_tool(suite.session.page, "Select / Move");
  await click_canvas(suite.session.page, 110, 70);
  await settle(suite.session.page);
  return suite.session;
}

function label_color(page: Page, label: string): Promise<string> {
  return bar_button(page, label).evaluate((button) => getComputedStyle(button).color);
}

async function wait_label(page: Page, label: string): Promise<void> {
  await bar_button(page, label).waitFor();
}

describe("copy and send to the assistant", () => {
  it("Copy puts the canvas as drawn on the clipboard and shows its done text until it falls back", async () => {
    const { page, fake } = await editor_with_marked_capture();
    await bar_button(page, "Copy").click();
    expect(await label_color(page, "✓ Copied!")).toBe(accent);
    await expect.poll(() => fake.calls_of("plugin:clipboard-manager|write_image").length).toBe(1);
    const png = String(fake.calls_of("plugin:clipboard-manager|write_image")[0].args.image);
    expect(await pixels_differing_from_canvas(page, png)).toBe(0);
    await wait_label(page, "Copy");
  });

  it("Copy falls back to the data URL as text when the image write is refused", async () => {
    const { page } = await editor_with_marked_capture({ "plugin:clipboard-manager|write_image": () => ({ reject: "not an image" }) });
    await bar_button(page, "Copy").click();
    await expect.poll(() => clipboard_text(page)).toMatch(/^data:image\/png;base64,/);
    const text = await clipboard_text(page);
    expect(await pixels_differing_from_canvas(page, text.split(",")[1])).toBe(0);
  });

  it.each([
    ["the button", (s: EditorSession) => bar_button(s.page, "✨ Send to Claude").click()],
    ["the auto-claude event", (s: EditorSession) => s.fake.emit("auto-claude", null)],
  ])("%s copies the image and opens a new chat", async (_, start) => {
    const s = await editor_with_marked_capture({ "plugin:opener|open_url": () => ({ reject: "no browser" }) });
    await start(s);
    await wait_label(s.page, "✓ Copied!");
    await expect.poll(() => s.fake.calls_of("plugin:clipboard-manager|write_image").length).toBe(1);
    expect(s.fake.calls_of("plugin:opener|open_url").map((call) => call.args.url)).toEqual([`${assistant_web_host}/new`]);
    const png = String(s.fake.calls_of("plugin:clipboard-manager|write_image")[0].args.image);
    expect(await pixels_differing_from_canvas(s.page, png)).toBe(0);
  });
});

/** Holds back the script of the editor's strip decoding workers until `released`. */
function hold_strip_decoding(released: Promise<void>) {
  return async (page: Page) => void (await page.context().route("**/assets/strip_worker-*", (route) => released.then(() => route.continue())));
}

describe("an action started while a capture is still decoding", () => {
  const earlier = solid_png(240, 160, [0, 0, 255, 255]);
  // Decoded in strips on the page's workers, whose script the test holds back.
  const arriving = strip_png_base64(200, [60, 60], (x, y) => [0, 160, (x + y) % 256, 255]);
  const saved_path = "/tmp/OrvoFramlet/orvofram-1700000000000.png";
  const written_image = async (fake: FakeNative) => {
    await expect.poll(() => fake.calls_of("plugin:clipboard-manager|write_image").length).toBe(1);
    return String(fake.calls_of("plugin:clipboard-manager|write_image")[0].args.image);
  };

  it.each<{ name: string; start: (s: EditorSession) => Promise<unknown>; handed_on: (s: EditorSession) => Promise<string> }>([
    { name: "Copy", start: (s) => bar_button(s.page, "Copy").click(), handed_on: (s) => written_image(s.fake) },
    {
      name: "the auto-claude event",
      start: (s) => s.fake.emit("auto-claude", null),
      handed_on: async (s) => {
        const image = await written_image(s.fake);
        expect(s.fake.calls_of("plugin:opener|open_url")).toHaveLength(1);
        return image;
      },
    },
    {
      name: "Claude Code",
      start: (s) => bar_button(s.page, "⌘ Claude Code").click(),
      handed_on: async (s) => {
        await expect.poll(() => s.fake.calls_of("save_png_to_file").length).toBe(1);
        return String(s.fake.calls_of("save_png_to_file")[0].args.b64);
      },
    },
    {
      name: "Save PNG",
      start: (s) => bar_button(s.page, "Save PNG").click(),
      handed_on: async (s) => {
        const download = await s.page.waitForEvent("download");
        return (await readFile((await download.path())!)).toString("base64");
      },
    },
  ])("$name takes the capture arriving, not the one before", async ({ start, handed_on }) => {
    let release_decoding = () => {};
    const held = new Promise<void>((resolve) => (release_decoding = resolve));
    suite.session = await open_editor(
      suite.browser,
      suite.dist.origin,
      { get_pending_capture: () => ({ value: earlier }), save_png_to_file: () => ({ value: saved_path }) },
      { prepare: hold_strip_decoding(held) },
    );
    const s = suite.session;
    await allow_clipboard(s, suite.dist.origin);
    await subscribed(s.fake, "auto-claude");
    await wait_for_history(s.page, 1);

    await s.fake.emit("capture-ready", arriving);
    await start(s);
    await settle(s.page);
    expect(await history_size(s.page)).toBe(1);
    release_decoding();
    const png = handed_on(s);
    await wait_for_history(s.page, 2);
    expect(await canvas_size(s.page)).toEqual({ width: 200, height: 120 });
    expect(await pixels_differing_from_canvas(s.page, await png)).toBe(0);
  });

  it("Extract Text reads the capture arriving, not the one before", async () => {
    let release_decoding = () => {};
    const held = new Promise<void>((resolve) => (release_decoding = resolve));
    const [blank, words] = await Promise.all([text_png(suite.browser, null), text_png_in_strips(suite.browser, "Hello World 42")]);
    suite.session = await open_editor(suite.browser, suite.dist.origin, { get_pending_capture: () => ({ value: blank }) }, { prepare: hold_strip_decoding(held) });
    const s = suite.session;
    await allow_clipboard(s, suite.dist.origin);
    await wait_for_history(s.page, 1);
    await s.fake.emit("capture-ready", words);
    await bar_button(s.page, "Extract Text").click();
    await wait_label(s.page, "Reading…");
    release_decoding();
    await wait_label(s.page, "✓ Text Copied!");
    expect(await clipboard_text(s.page)).toBe("Hello World 42");
  });

  it("the hand-over does nothing for a capture that does not decode", async () => {
    const s = await editor_with_marked_capture();
    await s.fake.emit("capture-ready", "bm90IGFuIGltYWdl");
    await s.fake.emit("auto-claude", null);
    await settle(s.page);
    // The next capture and hand-over go through, so the first had its chance to act.
    await s.fake.emit("capture-ready", earlier);
    await s.fake.emit("auto-claude", null);
    await wait_for_history(s.page, 2);
    expect(await pixels_differing_from_canvas(s.page, await written_image(s.fake))).toBe(0);
    await settle(s.page);
    expect(s.fake.calls_of("plugin:clipboard-manager|write_image")).toHaveLength(1);
    expect(s.fake.calls_of("plugin:opener|open_url")).toHaveLength(1);
  });
});

describe("path copy", () => {
  const saved_path = "/tmp/OrvoFramlet/orvofram-1700000000000.png";

  it("saves the bare base64 of the canvas and copies the path with a trailing space", async () => {
    const { page, fake } = await editor_with_marked_capture({ save_png_to_file: () => ({ value: saved_path }) });
    await bar_button(page, "⌘ Claude Code").click();
    await wait_label(page, "✓ Path copied!");
    const [save] = fake.calls_of("save_png_to_file");
    expect(String(save.args.b64)).not.toContain(",");
    expect(await pixels_differing_from_canvas(page, String(save.args.b64))).toBe(0);
    expect(fake.calls_of("plugin:clipboard-manager|write_text").map((call) => call.args.text)).toEqual([`${saved_path} `]);
    await wait_label(page, "⌘ Claude Code");
  });

  it.each<[string, Record<string, FakeCommand>, number]>([
    ["the save is refused", { save_png_to_file: () => ({ reject: "Permission denied" }) }, 0],
    ["the clipboard write is refused", { save_png_to_file: () => ({ value: saved_path }), "plugin:clipboard-manager|write_text": () => ({ reject: "busy" }) }, 1],
  ])("shows nothing when %s", async (_, commands, writes) => {
    const { page, fake } = await editor_with_marked_capture(commands);
    await bar_button(page, "⌘ Claude Code").click();
    await expect.poll(() => fake.calls_of("plugin:clipboard-manager|write_text").length + fake.calls_of("save_png_to_file").length).toBe(1 + writes);
    await settle(page);
    await expect(bar_button(page, "✓ Path copied!").count()).resolves.toBe(0);
    await expect(bar_button(page, "⌘ Claude Code").count()).resolves.toBe(1);
  });
});

describe("download", () => {
  it.each([
    ["Save PNG", (page: Page) => bar_button(page, "Save PNG").click()],
    ["Ctrl+S", (page: Page) => page.keyboard.press("Control+s")],
  ])("%s downloads the canvas as drawn and notes the file name for 3 s", async (_, start) => {
    const { page, fake } = await editor_with_marked_capture();
    const [download] = await Promise.all([page.waitForEvent("download"), start(page)]);
    const name = download.suggestedFilename();
    expect(name).toMatch(/^orvofram-[1-9]\d{12}\.png$/);
    const bytes = await readFile((await download.path())!);
    expect(await pixels_differing_from_canvas(page, bytes.toString("base64"))).toBe(0);
    await page.getByText(`✓ ${name}`, { exact: true }).waitFor();
    await page.getByText(`✓ ${name}`, { exact: true }).waitFor({ state: "detached" });
    expect(fake.calls_of("save_png_to_file")).toEqual([]);
  });
});

describe("text extraction", () => {
  /** Everything the page and its workers requested, to show that recognition stays on our origin. */
  function record_requests(page: Page): string[] {
    const urls: string[] = [];
    page.context().on("request", (request) => urls.push(request.url()));
    return urls;
  }

  it("reads the text in a worker loaded from our own files and copies it", async () => {
    const image = await text_png(suite.browser, "Hello World 42");
    suite.session = await open_editor(suite.browser, suite.dist.origin, { get_pending_capture: () => ({ value: image }) });
    await allow_clipboard(suite.session, suite.dist.origin);
    await wait_for_history(suite.session.page, 1);
    const { page } = suite.session;
    const requests = record_requests(page);
    // The editor keeps workers of its own for decoding captures; these are the recognition's.
    const is_ocr = (worker: { url(): string }) => worker.url().includes("/ocr/");
    let workers = 0;
    page.on("worker", (worker) => is_ocr(worker) && workers++);
    await seed_clipboard(page, "before");

    await bar_button(page, "Extract Text").click();
    await wait_label(page, "Reading…");
    await bar_button(page, "Reading…").click();
    await wait_label(page, "✓ Text Copied!");
    expect(await label_color(page, "✓ Text Copied!")).toBe(accent);
    expect(await clipboard_text(page)).toMatch(/^Hello World 42$/);
    expect(workers).toBe(1);
    await expect.poll(() => page.workers().filter(is_ocr).length).toBe(0);
    expect(requests.filter((url) => !url.startsWith(suite.dist.origin) && !url.startsWith("data:") && !url.startsWith("blob:"))).toEqual([]);
    expect(requests.some((url) => url.endsWith("/ocr/lang/eng.traineddata.gz"))).toBe(true);
    await wait_label(page, "Extract Text");
  });

  it("shows No Text for an image without text, then starts anew at once, with the core and data loaded only once", async () => {
    suite.session = await open_editor(suite.browser, suite.dist.origin, { get_pending_capture: async () => ({ value: await text_png(suite.browser, null) }) });
    await allow_clipboard(suite.session, suite.dist.origin);
    await wait_for_history(suite.session.page, 1);
    const { page } = suite.session;
    const requests = record_requests(page);
    // The editor keeps workers of its own for decoding captures; these are the recognition's.
    const is_ocr = (worker: { url(): string }) => worker.url().includes("/ocr/");
    let workers = 0;
    page.on("worker", (worker) => is_ocr(worker) && workers++);
    await bar_button(page, "Extract Text").click();
    await wait_label(page, "No Text");
    await bar_button(page, "No Text").click();
    await wait_label(page, "Reading…");
    await wait_label(page, "No Text");
    expect(workers).toBe(2);
    // The page compiles the core and unpacks the data once and hands both to each new worker.
    expect(requests.filter((url) => url.endsWith("/ocr/lang/eng.traineddata.gz"))).toHaveLength(1);
    expect(requests.filter((url) => /\/ocr\/core\/.*\.wasm$/.test(url))).toHaveLength(1);
  });

  it("gives up on an engine that never answers: its worker is ended and the button shows No Text", async () => {
    const image = await text_png(suite.browser, "Hello World 42");
    suite.session = await open_editor(suite.browser, suite.dist.origin, { get_pending_capture: () => ({ value: image }) });
    await allow_clipboard(suite.session, suite.dist.origin);
    await wait_for_history(suite.session.page, 1);
    const { page, context } = suite.session;
    // An engine worker that takes every message and answers none.
    await context.route("**/ocr/worker-bootstrap.js", (route) => route.fulfill({ contentType: "text/javascript", body: "self.onmessage = () => {};" }));
    // Paused, so that the page's time moves only as the test moves it, however busy the machine.
    await page.clock.install();
    await page.clock.pauseAt(Date.now() + 1000);
    const is_ocr = (worker: { url(): string }) => worker.url().includes("/ocr/");

    await bar_button(page, "Extract Text").click();
    await wait_label(page, "Reading…");
    await expect.poll(() => page.workers().filter(is_ocr).length).toBe(1);
    await page.clock.runFor(ocr_bound_ms - 1000);
    await wait_label(page, "Reading…");
    await page.clock.runFor(2000);
    await wait_label(page, "No Text");
    await expect.poll(() => page.workers().filter(is_ocr).length).toBe(0);
  });

  it("shows No Text when the clipboard refuses the text", async () => {
    const image = await text_png(suite.browser, "Hello World 42");
    suite.session = await open_editor(suite.browser, suite.dist.origin, { get_pending_capture: () => ({ value: image }) });
    await wait_for_history(suite.session.page, 1);
    await suite.session.context.clearPermissions();
    await suite.session.page.evaluate(() => {
      navigator.clipboard.writeText = () => Promise.reject(new DOMException("Document is not focused.", "NotAllowedError"));
    });
    await bar_button(suite.session.page, "Extract Text").click();
    await wait_label(suite.session.page, "No Text");
  });
});
