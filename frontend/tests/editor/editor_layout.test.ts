import { describe, expect, it } from "vitest";
import { canvas_size, open_editor, wait_for_history } from "./support/editor_session";
import { solid_png } from "./support/png_fixture";
import { page_suite } from "../support/page_suite";

const suite = page_suite();

describe("editor layout", () => {
  it("stacks toolbar, canvas row with notes column, action bar and history strip at their sizes", async () => {
    suite.session = await open_editor(suite.browser, suite.dist.origin);
    const boxes = await suite.session.page.evaluate(() => {
      const root = document.getElementById("root")!.firstElementChild as HTMLElement;
      const [toolbar, middle, action_bar, strip] = Array.from(root.children) as HTMLElement[];
      const [canvas_area, notes] = Array.from(middle.children) as HTMLElement[];
      const box = (element: HTMLElement) => {
        const rect = element.getBoundingClientRect();
        return { top: rect.top, height: rect.height, width: rect.width, background: getComputedStyle(element).backgroundColor };
      };
      return { toolbar: box(toolbar), middle: box(middle), canvas_area: box(canvas_area), notes: box(notes), action_bar: box(action_bar), strip: box(strip) };
    });
    expect(boxes.toolbar).toMatchObject({ top: 0, height: 44, background: "rgb(24, 24, 24)" });
    expect(boxes.action_bar).toMatchObject({ height: 50, top: 800 - 104 - 50, background: "rgb(24, 24, 24)" });
    expect(boxes.strip).toMatchObject({ height: 104, top: 800 - 104, background: "rgb(15, 15, 15)" });
    expect(boxes.middle.height).toBe(800 - 44 - 50 - 104);
    expect(boxes.notes).toMatchObject({ width: 280, background: "rgb(24, 24, 24)" });
    expect(boxes.canvas_area).toMatchObject({ width: 1280 - 280, background: "rgb(0, 0, 0)" });
    await expect(suite.session.page.getByText("Captures will appear here").count()).resolves.toBe(1);
    expect(await canvas_size(suite.session.page)).toEqual({ width: 300, height: 150 });
  });

  it("draws buttons and fields in the page's font, not the web engine's default", async () => {
    suite.session = await open_editor(suite.browser, suite.dist.origin);
    const fonts = await suite.session.page.evaluate(() =>
      ["button", "textarea", 'input[type="color"]'].map((selector) => getComputedStyle(document.querySelector(selector)!).fontFamily),
    );
    const body_font = await suite.session.page.evaluate(() => getComputedStyle(document.body).fontFamily);
    expect(fonts).toEqual(fonts.map(() => body_font));
  });

  it("offers undo, the ten tools in order, the colour and three width dots with none lit at the start", async () => {
    suite.session = await open_editor(suite.browser, suite.dist.origin);
    const toolbar = await suite.session.page.evaluate(() => {
      // The toolbar is the bar that holds the colour input; the action bar has buttons too.
      const colour = document.querySelector('input[type="color"]') as HTMLInputElement;
      const buttons = Array.from(colour.parentElement!.querySelectorAll("button")) as HTMLButtonElement[];
      return {
        buttons: buttons.map((b) => ({ title: b.title, text: b.textContent, color: getComputedStyle(b).color, background: getComputedStyle(b).backgroundColor })),
        colour: colour.value,
      };
    });
    expect(toolbar.buttons.map((b) => [b.title, b.text])).toEqual([
      ["Undo (⌘Z)", "↩"],
      ["Select / Move", "✣"],
      ["Arrow", "↗"],
      ["Callout", "💬"],
      ["Step Number", "①"],
      ["Blur / Redact", "▒"],
      ["Rectangle", "▭"],
      ["Ellipse", "○"],
      ["Highlight", "▬"],
      ["Pen", "✏"],
      ["Text", "T"],
      ["S", ""],
      ["M", ""],
      ["L", ""],
    ]);
    const accent = "rgb(255, 96, 21)";
    const muted = "rgb(119, 119, 119)";
    expect(toolbar.buttons.filter((b) => b.color === accent).map((b) => b.title)).toEqual(["Arrow"]);
    expect(toolbar.buttons.slice(-3).map((b) => b.background)).toEqual([muted, muted, muted]);
    expect(toolbar.colour).toBe("#ef4444");

    await suite.session.page.locator('button[title="M"]').click();
    await suite.session.page.locator('button[title="Pen"]').click();
    const lit = await suite.session.page.evaluate(() =>
      Array.from(document.querySelector('input[type="color"]')!.parentElement!.querySelectorAll("button"))
        .filter((b) => getComputedStyle(b).backgroundColor === "rgb(255, 96, 21)" || getComputedStyle(b).color === "rgb(255, 96, 21)")
        .map((b) => b.title),
    );
    expect(lit).toEqual(["Pen", "M"]);
  });

  // The canvas area is 1000 × 602 in a 1280 × 800 window.
  it.each([
    { name: "wider than the area: scaled to its width", width: 2000, height: 1000, shown: { width: 1000, height: 500 } },
    { name: "taller than the area: scaled to its height", width: 500, height: 2000, shown: { width: 150.5, height: 602 } },
    { name: "smaller than the area: one CSS pixel per pixel", width: 400, height: 300, shown: { width: 400, height: 300 } },
  ])("shows a capture $name, centred", async ({ width, height, shown }) => {
    suite.session = await open_editor(suite.browser, suite.dist.origin, { get_pending_capture: () => ({ value: solid_png(width, height, [0, 0, 255, 255]) }) });
    await wait_for_history(suite.session.page, 1);
    const box = await suite.session.page.evaluate(() => {
      const rect = document.querySelector("canvas")!.getBoundingClientRect();
      return { width: rect.width, height: rect.height, centre_x: rect.left + rect.width / 2, centre_y: rect.top + rect.height / 2 };
    });
    expect(await canvas_size(suite.session.page)).toEqual({ width, height });
    expect(box.width).toBeCloseTo(shown.width, 0);
    expect(box.height).toBeCloseTo(shown.height, 0);
    expect(box.centre_x).toBeCloseTo(500, 0);
    expect(box.centre_y).toBeCloseTo(44 + 301, 0);
  });
});
