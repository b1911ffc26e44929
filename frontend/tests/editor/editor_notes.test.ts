import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { provider_console_host } from "../../src/build_settings";
import type { FakeAnswer, FakeCommand } from "../support/fake_native";
import { page_suite } from "../support/page_suite";
import { open_editor, settle, subscribed, wait_for_history, type EditorSession } from "./support/editor_session";
import { solid_png } from "./support/png_fixture";

const accent = "rgb(255, 96, 21)";
const error_red = "rgb(255, 107, 107)";
const capture_a = solid_png(200, 120, [0, 0, 255, 255]);
const capture_b = solid_png(160, 100, [0, 200, 0, 255]);

const suite = page_suite({ fail_on_page_errors: true });

/** A command whose answer the test gives when it wants to; `calls` counts how often it was asked. */
function held_command() {
  const answers: Array<(answer: FakeAnswer) => void> = [];
  const command: FakeCommand = () => new Promise((resolve) => answers.push(resolve));
  return {
    command,
    calls: () => answers.length,
    answer: (answer: FakeAnswer) => {
      const next = answers.shift();
      if (!next) throw new Error("nothing is waiting for an answer");
      next(answer);
    },
  };
}

async function editor(commands: Record<string, FakeCommand> = {}): Promise<EditorSession> {
  suite.session = await open_editor(suite.browser, suite.dist.origin, { get_pending_capture: () => ({ value: capture_a }), ...commands });
  await wait_for_history(suite.session.page, 1);
  return suite.session;
}

const notes_field = (page: Page) => page.locator("textarea");
const button = (page: Page, name: string) => page.getByRole("button", { name, exact: true });
const summarize = (page: Page) => page.locator('button[title^="Clean your notes"]');
const color_of = (page: Page, text: string) => page.getByText(text, { exact: true }).evaluate((node) => getComputedStyle(node).color);

describe("the notes column", () => {
  it("with no key stored, asks for one, stores it, and the summary replaces the notes", async () => {
    const summary = held_command();
    const s = await editor({ has_api_key: () => ({ value: false }), set_api_key: () => ({ value: null }), summarize_notes: summary.command });
    const { page, fake } = s;
    expect(await summarize(page).isDisabled()).toBe(true);
    await notes_field(page).fill("  fix the login bug \n");
    await summarize(page).click();
    await page.getByText("Connect Anthropic").waitFor();
    const key_field = page.locator('input[type="password"]');
    expect(await key_field.getAttribute("placeholder")).toBe("sk-ant-…");
    await key_field.fill("   ");
    expect(await button(page, "Save & Summarize").isDisabled()).toBe(true);

    await page.getByText("Get a key", { exact: true }).click();
    await expect.poll(() => fake.calls_of("plugin:opener|open_url").map((call) => call.args.url)).toEqual([`${provider_console_host}/settings/keys`]);

    await key_field.fill(" sk-ant-test-key ");
    await button(page, "Save & Summarize").click();
    await expect.poll(() => summary.calls()).toBe(1);
    expect(fake.calls_of("set_api_key").map((call) => call.args)).toEqual([{ key: "sk-ant-test-key" }]);
    expect(fake.calls_of("summarize_notes").map((call) => call.args)).toEqual([{ notes: "  fix the login bug \n" }]);
    expect(await page.getByText("Connect Anthropic").count()).toBe(0);
    expect(await summarize(page).textContent()).toBe("Summarizing…");
    expect(await summarize(page).isDisabled()).toBe(true);

    // Edits made while it runs are replaced.
    await notes_field(page).fill("edited meanwhile");
    summary.answer({ value: "Fix the login bug." });
    await page.getByText("✓ Summarized").waitFor();
    expect(await notes_field(page).inputValue()).toBe("Fix the login bug.");
    expect(await color_of(page, "✓ Summarized")).toBe(accent);
    expect(await summarize(page).textContent()).toBe("✨ AI Summarize");
    await page.getByText("✓ Summarized").waitFor({ state: "detached" });
  });

  it("a second click on AI Summarize while the first is still starting sends nothing more", async () => {
    const key_check = held_command();
    const s = await editor({ has_api_key: key_check.command, summarize_notes: () => ({ value: "done" }) });
    await notes_field(s.page).fill("notes");
    await summarize(s.page).click();
    await summarize(s.page).click();
    await settle(s.page);
    while (key_check.calls() > 0) key_check.answer({ value: true });
    await expect.poll(() => notes_field(s.page).inputValue()).toBe("done");
    await settle(s.page);
    expect(s.fake.calls_of("summarize_notes")).toHaveLength(1);
  });

  it("long status texts wrap inside the column, Retry included; the key panel keeps its buttons on one line", async () => {
    const url = "https://status.example.test/incidents/abcdefghijklmnopqrstuvwxyz0123456789/details?from=orvo-framlet-summary";
    let has_key = false;
    const s = await editor({
      has_api_key: () => ({ value: has_key }),
      summarize_notes: () => ({ reject: `Overloaded, see ${url}` }),
      connect_claude_desktop: () => ({ reject: `Node.js was not found: get it from ${url}` }),
    });
    const { page } = s;
    await notes_field(page).fill("notes");
    await summarize(page).click();
    await page.getByText("Connect Anthropic").waitFor();
    const panel = await page.getByText("Connect Anthropic").evaluate((title) => title.parentElement!.getBoundingClientRect().toJSON());
    for (const name of ["Get a key", "Cancel", "Save & Summarize"]) {
      const { lines, box } = await page.getByText(name, { exact: true }).evaluate((node) => ({
        lines: node.getBoundingClientRect().height / (1.5 * parseFloat(getComputedStyle(node).fontSize)),
        box: node.getBoundingClientRect().toJSON(),
      }));
      expect(lines, name).toBeLessThan(1.5);
      expect(box.right, name).toBeLessThanOrEqual(panel.right);
    }

    has_key = true;
    await button(page, "Cancel").click();
    await summarize(page).click();
    await button(page, "🔌 Connect to Claude Desktop").click();
    await button(page, "Retry").waitFor();
    await page.getByText(/^Node\.js was not found/).waitFor();
    const column = await page.locator("textarea").evaluate((field) => field.parentElement!.getBoundingClientRect().toJSON());
    for (const element of [button(page, "Retry"), page.getByText(/^Overloaded/), page.getByText(/^Node\.js was not found/)]) {
      const box = await element.evaluate((node) => node.getBoundingClientRect().toJSON());
      expect(box.right).toBeLessThanOrEqual(column.right - 12);
      expect(box.left).toBeGreaterThanOrEqual(column.left + 12);
    }
  });

  it("a refused summary shows its text in red with Retry, which asks again without checking for a key", async () => {
    let refusals = 1;
    const s = await editor({
      has_api_key: () => ({ value: true }),
      summarize_notes: () => (refusals-- > 0 ? { reject: "Add your Anthropic API key to use AI Summarize." } : { value: "Done." }),
    });
    await notes_field(s.page).fill("notes");
    await summarize(s.page).click();
    await s.page.getByText("Add your Anthropic API key to use AI Summarize.").waitFor();
    expect(await color_of(s.page, "Add your Anthropic API key to use AI Summarize.")).toBe(error_red);
    await button(s.page, "Retry").click();
    await s.page.getByText("✓ Summarized").waitFor();
    expect(s.fake.calls_of("has_api_key")).toHaveLength(1);
    expect(s.fake.calls_of("summarize_notes")).toHaveLength(2);
    expect(await notes_field(s.page).inputValue()).toBe("Done.");
  });

  it("Clear shows for notes of blanks only, and while a summary runs it empties the field and drops the late reply", async () => {
    const summary = held_command();
    const s = await editor({ has_api_key: () => ({ value: true }), summarize_notes: summary.command });
    const clear = button(s.page, "Clear");
    expect(await clear.count()).toBe(0);
    await notes_field(s.page).fill("   ");
    expect(await clear.count()).toBe(1);
    expect(await summarize(s.page).isDisabled()).toBe(true);

    await notes_field(s.page).fill("something to summarize");
    await summarize(s.page).click();
    await expect.poll(() => summary.calls()).toBe(1);
    await clear.click();
    expect(await notes_field(s.page).inputValue()).toBe("");
    expect(await summarize(s.page).textContent()).toBe("✨ AI Summarize");
    summary.answer({ value: "late reply" });
    await settle(s.page);
    expect(await notes_field(s.page).inputValue()).toBe("");
    expect(await s.page.getByText("✓ Summarized").count()).toBe(0);
  });

  it("a reply that comes after a switch of captures goes into the notes of the capture that asked", async () => {
    const summary = held_command();
    const s = await editor({ has_api_key: () => ({ value: true }), summarize_notes: summary.command });
    await subscribed(s.fake, "capture-ready");
    await s.fake.emit("capture-ready", capture_b);
    await wait_for_history(s.page, 2);
    await notes_field(s.page).fill("notes on the second capture");
    await summarize(s.page).click();
    await expect.poll(() => summary.calls()).toBe(1);

    const thumbnails = s.page.locator("img");
    await thumbnails.nth(1).click();
    await settle(s.page);
    expect(await notes_field(s.page).inputValue()).toBe("");
    await notes_field(s.page).fill("notes on the first");
    expect(await summarize(s.page).isDisabled()).toBe(true);
    summary.answer({ value: "Summary of the second." });
    await settle(s.page);
    expect(await notes_field(s.page).inputValue()).toBe("notes on the first");
    expect(await s.page.getByText("✓ Summarized").count()).toBe(0);
    expect(await summarize(s.page).isDisabled()).toBe(false);

    await thumbnails.nth(0).click();
    await settle(s.page);
    expect(await notes_field(s.page).inputValue()).toBe("Summary of the second.");
  });

  it.each([
    ["a connection", { value: "Connected. Fully quit and reopen Claude Desktop to load it." }, "✓ Connected. Fully quit and reopen Claude Desktop to load it.", accent],
    ["a refusal", { reject: "Node.js was not found." }, "Node.js was not found.", error_red],
  ])("the connector button shows Connecting… in red, then %s", async (_, outcome, shown, colour) => {
    const connect = held_command();
    const s = await editor({ connect_claude_desktop: connect.command });
    await button(s.page, "🔌 Connect to Claude Desktop").click();
    await s.page.getByText("Connecting…").waitFor();
    expect(await color_of(s.page, "Connecting…")).toBe(error_red);
    connect.answer(outcome as FakeAnswer);
    await s.page.getByText(shown, { exact: true }).waitFor();
    expect(await color_of(s.page, shown)).toBe(colour);
  });
});
