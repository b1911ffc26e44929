import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import {
  answer_prompts,
  choose_tool,
  click_canvas,
  client_point,
  drag,
  near,
  open_editor,
  pixel,
  settle,
  wait_for_history,
} from "./support/editor_session";
import { png_base64, solid_png, type Rgba } from "./support/png_fixture";

const red: Rgba = [239, 68, 68, 255];
const grey: Rgba = [128, 128, 128, 255];
const grey_capture = solid_png(600, 500, grey);
const stripes_capture = png_base64(600, 500, (x) => (x % 2 ? [255, 255, 255, 255] : [0, 0, 0, 255]));
import { page_suite } from "../support/page_suite";

const suite = page_suite({ fail_on_page_errors: true });

async function editor_with(capture: string): Promise<Page> {
  suite.session = await open_editor(suite.browser, suite.dist.origin, { get_pending_capture: () => ({ value: capture }) });
  await wait_for_history(suite.session.page, 1);
  return suite.session.page;
}

function thumb_src(page: Page): Promise<string | null> {
  return page.locator("img").first().getAttribute("src");
}

async function pen_stroke(page: Page, points: Array<[number, number]>): Promise<void> {
  const [first, ...rest] = await Promise.all(points.map(([x, y]) => client_point(page, x, y)));
  await page.mouse.move(first.x, first.y);
  await page.mouse.down();
  for (const p of rest) await page.mouse.move(p.x, p.y);
  await page.mouse.up();
}

describe("tools", () => {
  it.each<{ tool: string; capture?: string; answers?: string[]; act: (page: Page) => Promise<void>; prompts?: string[]; check: (page: Page) => Promise<boolean> }>([
    { tool: "Arrow", act: (page) => drag(page, [100, 100], [300, 100]), check: async (page) => near(await pixel(page, 200, 100), red) },
    { tool: "Rectangle", act: (page) => drag(page, [50, 200], [150, 300]), check: async (page) => near(await pixel(page, 50, 250), red) && near(await pixel(page, 100, 250), grey) },
    { tool: "Ellipse", act: (page) => drag(page, [200, 200], [300, 260]), check: async (page) => near(await pixel(page, 200, 230), red) },
    { tool: "Highlight", act: (page) => drag(page, [350, 200], [450, 260]), check: async (page) => near(await pixel(page, 400, 230), [172, 167, 83, 255], 3) },
    { tool: "Pen", act: (page) => pen_stroke(page, [[100, 350], [150, 380], [200, 350]]), check: async (page) => near(await pixel(page, 100, 350), red) && near(await pixel(page, 199, 351), grey) },
    {
      tool: "Blur / Redact",
      capture: stripes_capture,
      act: (page) => drag(page, [100, 100], [240, 184]),
      check: async (page) => (await pixel(page, 101, 101)).join() === (await pixel(page, 102, 101)).join(),
    },
    { tool: "Step Number", act: (page) => click_canvas(page, 500, 100), check: async (page) => near(await pixel(page, 490, 100), red) },
    {
      tool: "Text",
      answers: ["Hi"],
      prompts: ["Enter text:"],
      act: (page) => click_canvas(page, 400, 330),
      check: async (page) => near(await pixel(page, 402, 335), [34, 34, 34, 255], 3),
    },
    {
      tool: "Callout",
      answers: ["Label"],
      prompts: ["Callout label:"],
      act: (page) => drag(page, [100, 450], [300, 450]),
      check: async (page) => near(await pixel(page, 150, 450), red) && near(await pixel(page, 300, 434), red),
    },
  ])("$tool draws its mark and commits it to the history", async ({ tool, capture, answers, act, prompts, check }) => {
    const page = await editor_with(capture ?? grey_capture);
    const asked = answer_prompts(page, answers ?? []);
    const thumb_before = await thumb_src(page);
    await choose_tool(page, tool);
    await act(page);
    await settle(page);
    expect(await check(page)).toBe(true);
    expect(asked).toEqual(prompts ?? []);
    expect(await thumb_src(page)).not.toBe(thumb_before);
  });

  it("maps the pointer through the scale at which a large capture is shown", async () => {
    const page = await editor_with(solid_png(2000, 1000, grey));
    await choose_tool(page, "Step Number");
    const box = await page.locator("canvas").boundingBox();
    await page.mouse.click(box!.x + box!.width / 2, box!.y + box!.height / 2);
    expect(near(await pixel(page, 990, 500), red)).toBe(true);
    expect(near(await pixel(page, 1000, 484), [255, 255, 255, 255], 40)).toBe(true);
  });

  it("gives new marks the colour and width chosen, and leaves a selected mark as it was", async () => {
    const page = await editor_with(grey_capture);
    await choose_tool(page, "Rectangle");
    await drag(page, [50, 50], [150, 150]);
    await choose_tool(page, "Select / Move");
    await click_canvas(page, 100, 100);
    await page.locator('input[type="color"]').fill("#00ff00");
    await page.locator('button[title="L"]').click();
    await choose_tool(page, "Rectangle");
    await drag(page, [300, 50], [400, 150]);
    await settle(page);
    expect(near(await pixel(page, 50, 100), red)).toBe(true);
    expect(near(await pixel(page, 52, 100), grey)).toBe(true);
    expect(near(await pixel(page, 300, 100), [0, 255, 0, 255])).toBe(true);
    // 5.5 wide covers the whole pixel column 301, which a width of 3 covers only half.
    expect(near(await pixel(page, 301, 100), [0, 255, 0, 255])).toBe(true);
  });

  it("moves a mark with the select tool", async () => {
    const page = await editor_with(grey_capture);
    await choose_tool(page, "Rectangle");
    await drag(page, [50, 50], [150, 150]);
    await choose_tool(page, "Select / Move");
    await drag(page, [100, 100], [200, 160]);
    await settle(page);
    expect(near(await pixel(page, 150, 140), red)).toBe(true);
    expect(near(await pixel(page, 50, 100), grey)).toBe(true);
  });

  it("a click with the select tool commits, so the thumbnail shows the outline", async () => {
    const page = await editor_with(grey_capture);
    await choose_tool(page, "Rectangle");
    await drag(page, [50, 50], [150, 150]);
    await settle(page);
    const unselected = await thumb_src(page);
    await choose_tool(page, "Select / Move");
    await click_canvas(page, 100, 100);
    await settle(page);
    expect(await thumb_src(page)).not.toBe(unselected);
    expect(near(await pixel(page, 44, 42), grey, 30)).toBe(false);
  });
});

describe("undo and keys", () => {
  async function rect_page(): Promise<Page> {
    const page = await editor_with(grey_capture);
    await choose_tool(page, "Rectangle");
    await drag(page, [50, 50], [150, 150]);
    await settle(page);
    return page;
  }
  const rect_shown = async (page: Page) => near(await pixel(page, 50, 100), red);

  it("Ctrl+Z and Cmd+Z undo; upper-case Z and Ctrl+Shift+Z do not", async () => {
    const page = await rect_page();
    await drag(page, [300, 50], [400, 150]);
    for (const chord of ["Control+Z", "Control+Shift+KeyZ", "Meta+Z"]) await page.keyboard.press(chord);
    await settle(page);
    expect(near(await pixel(page, 300, 100), red)).toBe(true);
    await page.keyboard.press("Control+z");
    await settle(page);
    expect(near(await pixel(page, 300, 100), grey)).toBe(true);
    await page.keyboard.press("Meta+z");
    await settle(page);
    expect(await rect_shown(page)).toBe(false);
  });

  it("the undo button does what Ctrl+Z does", async () => {
    const page = await rect_page();
    await page.locator('button[title="Undo (⌘Z)"]').click();
    await settle(page);
    expect(await rect_shown(page)).toBe(false);
  });

  it("a cancelled text prompt leaves an undo step that changes nothing", async () => {
    const page = await rect_page();
    const asked = answer_prompts(page, [null]);
    await choose_tool(page, "Text");
    await click_canvas(page, 300, 300);
    expect(asked).toEqual(["Enter text:"]);
    await page.keyboard.press("Control+z");
    await settle(page);
    expect(await rect_shown(page)).toBe(true);
    await page.keyboard.press("Control+z");
    await settle(page);
    expect(await rect_shown(page)).toBe(false);
  });

  it("Delete and Backspace remove the selected mark in one undo step", async () => {
    for (const key of ["Delete", "Backspace"]) {
      const page = await rect_page();
      await choose_tool(page, "Select / Move");
      await click_canvas(page, 100, 100);
      await page.keyboard.press(key);
      await settle(page);
      expect(await rect_shown(page), key).toBe(false);
      await page.keyboard.press("Control+z");
      await settle(page);
      expect(await rect_shown(page), key).toBe(true);
      expect(suite.session!.errors).toEqual([]);
      await suite.session!.context.close();
      suite.session = undefined;
    }
  });

  // Fields in the notes column and in the two dialogs; opening a dialog is a click in the column.
  it.each<{ field: string; open?: string }>([
    { field: "textarea" },
    { field: 'input[placeholder^="Label"]', open: "🔑 Keys" },
    { field: 'textarea[placeholder^="What"]', open: "💬 Send Feedback / Report Issue" },
  ])("keys typed into $field stay in the field, and act on the marks again once it is left", async ({ field, open }) => {
    const page = await rect_page();
    await choose_tool(page, "Select / Move");
    await click_canvas(page, 100, 100);
    if (open) await page.getByRole("button", { name: open, exact: true }).click();
    const input = page.locator(field);
    await input.click();
    await page.keyboard.type("abc");
    await page.keyboard.press("Backspace");
    expect(await input.inputValue()).toBe("ab");
    for (const key of ["Delete", "Control+z", "Meta+z", "Control+s"]) await page.keyboard.press(key);
    await settle(page);
    expect(await rect_shown(page)).toBe(true);
    expect(await page.getByText(/^✓ orvofram-/).count()).toBe(0);

    if (open) await page.getByRole("dialog").getByRole("button", { name: "✕", exact: true }).click();
    await click_canvas(page, 100, 100);
    await page.keyboard.press("Backspace");
    await settle(page);
    expect(await rect_shown(page)).toBe(false);
  });

  it("after an undo the old selection has no outline, and Delete removes nothing but adds a step", async () => {
    const page = await rect_page();
    await choose_tool(page, "Select / Move");
    await click_canvas(page, 100, 100);
    await settle(page);
    expect(near(await pixel(page, 44, 42), grey, 30)).toBe(false);
    await page.keyboard.press("Control+z");
    await settle(page);
    expect(near(await pixel(page, 44, 42), grey, 0)).toBe(true);
    await page.keyboard.press("Delete");
    await settle(page);
    expect(await rect_shown(page)).toBe(true);
    await page.keyboard.press("Control+z");
    await settle(page);
    expect(await rect_shown(page)).toBe(true);
    await page.keyboard.press("Control+z");
    await settle(page);
    expect(await rect_shown(page)).toBe(false);
  });
});
