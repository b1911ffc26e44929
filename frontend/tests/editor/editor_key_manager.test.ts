import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import type { FakeCommand } from "../support/fake_native";
import { provider_console_host } from "../../src/build_settings";
import { page_suite } from "../support/page_suite";
import { open_editor, settle, type EditorSession } from "./support/editor_session";
import {
  activate_button,
  add_button,
  backdrop,
  close_button,
  error_lines,
  key_field,
  label_field,
  no_keys_text,
  open_key_manager,
  panel,
  remove_button,
  shown_rows,
  title,
  type ShownRow,
} from "./support/key_manager_dialog";
import { FakeKeyStore, unknown_key_text, unreadable_store_text } from "./support/key_manager_store";

// The page tests' build points the provider's console at this host.
const key_settings_url = `${provider_console_host}/settings/keys`;
const dialog_accent = "rgb(255, 95, 21)";
const muted = "rgb(119, 119, 119)";

const suite = page_suite({ fail_on_page_errors: true });

const work_key = "sk-ant-work-0000000000-WXYZ";
const home_key = "sk-ant-home-1111111111-ABCD";

function two_keys(): FakeKeyStore {
  return new FakeKeyStore([
    { label: "Work", key: work_key },
    { label: "Home", key: home_key },
  ]);
}

/** The editor with the key manager open over it, its first list loaded. */
async function dialog_over(store: FakeKeyStore, commands: Record<string, FakeCommand> = {}): Promise<EditorSession> {
  suite.session = await open_editor(suite.browser, suite.dist.origin, { ...store.commands(), ...commands });
  await open_key_manager(suite.session.page);
  await expect.poll(() => suite.session!.fake.calls_of("get_api_keys").length).toBe(1);
  await settle(suite.session.page);
  return suite.session;
}

const row = (label: string, masked: string, active: boolean): ShownRow => ({ mark: active ? "●" : "○", label, masked, badge: active });

async function add(page: Page, label: string, key: string): Promise<void> {
  await label_field(page).fill(label);
  await key_field(page).fill(key);
  await add_button(page).click();
}

describe("opening", () => {
  it("lists the stored keys masked, the active one marked, with the look of the dialog", async () => {
    const { page } = await dialog_over(two_keys());
    expect(await shown_rows(page)).toEqual([row("Work", "sk-ant-…WXYZ", true), row("Home", "sk-ant-…ABCD", false)]);
    await expect(page.getByText(no_keys_text).count()).resolves.toBe(0);
    await page
      .getByText(
        "Keep a key per AI account and switch the active one. Each is sent directly to Anthropic with its own billing, stored on this device. Used only for AI Summarize.",
        { exact: true },
      )
      .waitFor();
    await page.getByText("Get a key →", { exact: true }).waitFor();

    const look = await page.evaluate(() => {
        const style = (element: Element | null) => getComputedStyle(element!);
        const marks = document.querySelectorAll('button[title="Use this account"]');
        const active_label = marks[0].nextElementSibling!.children[0];
        const other_label = marks[1].nextElementSibling!.children[0];
        const badge = Array.from(document.querySelectorAll("span")).find((s) => s.textContent === "Active")!;
        const add = Array.from(document.querySelectorAll("button")).find((b) => b.textContent === "Add")!;
        const title = Array.from(document.querySelectorAll("span")).find((s) => s.textContent === "Anthropic API keys")!;
        const panel = title.parentElement!.parentElement!;
        const backdrop = panel.parentElement!;
        return {
          backdrop: [style(backdrop).position, style(backdrop).backgroundColor, style(backdrop).zIndex],
          panel: [panel.getBoundingClientRect().width, style(panel).backgroundColor, style(panel).borderRadius],
          marks: [style(marks[0]).color, style(marks[1]).color],
          weights: [style(active_label).fontWeight, style(other_label).fontWeight],
          badge: [style(badge).color, style(badge).fontWeight],
          add: style(add).backgroundColor,
        };
      });
    expect(look).toEqual({
      backdrop: ["fixed", "rgba(0, 0, 0, 0.6)", "1000"],
      panel: [440, "rgb(24, 24, 24)", "12px"],
      marks: [dialog_accent, muted],
      weights: ["700", "400"],
      badge: [dialog_accent, "600"],
      add: dialog_accent,
    });
  });

  it.each<[string, FakeKeyStore, Record<string, FakeCommand>]>([
    ["an empty store", new FakeKeyStore(), {}],
    ["a damaged store", Object.assign(two_keys(), { unreadable: true }), {}],
    ["a rejected load", two_keys(), { get_api_keys: () => ({ reject: "Command get_api_keys not found" }) }],
  ])("with %s shows no rows and the empty text", async (_, store, commands) => {
    const { page } = await dialog_over(store, commands);
    await page.getByText(no_keys_text, { exact: true }).waitFor();
    expect(await shown_rows(page)).toEqual([]);
    expect(await error_lines(page)).toEqual([]);
  });
});

describe("adding", () => {
  it("sends what was typed, empties the fields and shows the first key active under the label the store gave it", async () => {
    const store = new FakeKeyStore();
    const { page, fake } = await dialog_over(store);
    await add(page, "", "  sk-ant-first-key-9876  ");
    await expect.poll(() => shown_rows(page)).toEqual([row("Account 1", "sk-ant-…9876", true)]);
    expect(fake.calls_of("add_api_key").map((c) => c.args)).toEqual([{ label: "", key: "  sk-ant-first-key-9876  " }]);
    expect([await label_field(page).inputValue(), await key_field(page).inputValue()]).toEqual(["", ""]);
    await expect(page.getByText(no_keys_text).count()).resolves.toBe(0);

    await add(page, " Team ", "short-key");
    await expect.poll(() => shown_rows(page)).toEqual([row("Account 1", "sk-ant-…9876", true), row("Team", "••••", false)]);
    await add(page, "", "sk-ant-third-key-0003");
    await expect.poll(() => shown_rows(page)).toEqual([
      row("Account 1", "sk-ant-…9876", true),
      row("Team", "••••", false),
      row("Account 3", "sk-ant-…0003", false),
    ]);
  });

  it("keeps Add disabled while the key field holds only blanks, whatever the label", async () => {
    const { page, fake } = await dialog_over(new FakeKeyStore());
    const add_state = () =>
      add_button(page).evaluate((button) => [(button as HTMLButtonElement).disabled, getComputedStyle(button).opacity, getComputedStyle(button).cursor]);
    for (const [label, key] of [
      ["", ""],
      ["Work", "   "],
      ["Work", "\t \t"],
    ]) {
      await label_field(page).fill(label);
      await key_field(page).fill(key);
      expect(await add_state()).toEqual([true, "0.6", "default"]);
    }
    await add_button(page).click({ force: true });
    await key_field(page).fill("k");
    expect(await add_state()).toEqual([false, "1", "pointer"]);
    expect(fake.calls_of("add_api_key")).toEqual([]);
  });

  it("on a damaged store shows the refusal, keeps what was typed and does not reload", async () => {
    const store = Object.assign(new FakeKeyStore(), { unreadable: true });
    const { page, fake } = await dialog_over(store);
    await add(page, "Personal", "sk-ant-personal-1234");
    await expect.poll(() => error_lines(page)).toEqual([unreadable_store_text]);
    expect([await label_field(page).inputValue(), await key_field(page).inputValue()]).toEqual(["Personal", "sk-ant-personal-1234"]);
    expect(fake.calls_of("get_api_keys")).toHaveLength(1);
    expect(await shown_rows(page)).toEqual([]);
    expect(await add_button(page).isEnabled()).toBe(true);
  });
});

describe("row buttons", () => {
  it("removing the active key makes the first remaining one active", async () => {
    const store = new FakeKeyStore([
      { label: "A", key: "sk-ant-aaaa-000000-1111" },
      { label: "B", key: "sk-ant-bbbb-000000-2222" },
      { label: "C", key: "sk-ant-cccc-000000-3333" },
    ]);
    store.active_id = "k2";
    const { page, fake } = await dialog_over(store);
    await remove_button(page, 1).click();
    await expect.poll(() => shown_rows(page)).toEqual([row("A", "sk-ant-…1111", true), row("C", "sk-ant-…3333", false)]);
    expect(fake.calls_of("remove_api_key").map((c) => c.args)).toEqual([{ id: "k2" }]);
    await remove_button(page, 0).click();
    await expect.poll(() => shown_rows(page)).toEqual([row("C", "sk-ant-…3333", true)]);
    await remove_button(page, 0).click();
    await page.getByText(no_keys_text, { exact: true }).waitFor();
    expect(store.active_id).toBeNull();
  });

  it("activating a row moves the mark; activating the active row sends the command and reloads all the same", async () => {
    const { page, fake } = await dialog_over(two_keys());
    await activate_button(page, 1).click();
    await expect.poll(() => shown_rows(page)).toEqual([row("Work", "sk-ant-…WXYZ", false), row("Home", "sk-ant-…ABCD", true)]);
    await activate_button(page, 1).click();
    await expect.poll(() => fake.calls_of("get_api_keys").length).toBe(3);
    expect(fake.calls_of("set_active_key").map((c) => c.args)).toEqual([{ id: "k2" }, { id: "k2" }]);
  });

  it("shows a rejection unchanged without reloading, and the next command clears it", async () => {
    const store = two_keys();
    const { page, fake } = await dialog_over(store);
    // The key went away behind the dialog's back, as from another window.
    store.keys = store.keys.filter((k) => k.id !== "k2");
    await activate_button(page, 1).click();
    await expect.poll(() => error_lines(page)).toEqual([unknown_key_text]);
    expect(await shown_rows(page)).toEqual([row("Work", "sk-ant-…WXYZ", true), row("Home", "sk-ant-…ABCD", false)]);
    expect(fake.calls_of("get_api_keys")).toHaveLength(1);

    const release = store.hold("set_active_key");
    await activate_button(page, 0).click();
    await expect.poll(() => error_lines(page)).toEqual([]);
    release();
    await expect.poll(() => shown_rows(page)).toEqual([row("Work", "sk-ant-…WXYZ", true)]);
  });
});

describe("one change at a time", () => {
  it.each<[string, string, (page: Page) => Promise<void>]>([
    ["Add", "add_api_key", (page) => add(page, "New", "sk-ant-new-key-5555")],
    ["a remove", "remove_api_key", (page) => remove_button(page, 1).click()],
    ["an activation", "set_active_key", (page) => activate_button(page, 1).click()],
  ])("while %s runs, every other button does nothing until its reload is done", async (_, cmd, start) => {
    const store = two_keys();
    const { page, fake } = await dialog_over(store);
    const release_change = store.hold(cmd);
    await start(page);
    await expect.poll(() => fake.calls_of(cmd).length).toBe(1);
    await key_field(page).fill("sk-ant-another-6666");
    expect(await add_button(page).isDisabled()).toBe(true);
    await activate_button(page, 0).click();
    await remove_button(page, 0).click();
    await activate_button(page, 1).dblclick();

    const release_reload = store.hold("get_api_keys");
    release_change();
    await expect.poll(() => fake.calls_of("get_api_keys").length).toBe(2);
    await activate_button(page, 0).click();
    expect(await add_button(page).isDisabled()).toBe(true);
    release_reload();
    await key_field(page).fill("sk-ant-after-8888");
    await expect.poll(() => add_button(page).isEnabled()).toBe(true);

    const changes = ["add_api_key", "remove_api_key", "set_active_key"].flatMap((name) => fake.calls_of(name));
    expect(changes.map((c) => c.cmd)).toEqual([cmd]);
  });
});

describe("closing and opening again", () => {
  it.each<[string, (page: Page) => Promise<void>]>([
    ["✕", (page) => close_button(page).click()],
    ["the backdrop", (page) => backdrop(page).click({ position: { x: 5, y: 5 } })],
  ])("%s closes the dialog", async (_, close) => {
    const { page } = await dialog_over(two_keys());
    await close(page);
    await title(page).waitFor({ state: "detached" });
  });

  it("stays open on clicks inside the panel and on key presses", async () => {
    const { page } = await dialog_over(two_keys());
    await panel(page).click({ position: { x: 3, y: 3 } });
    await title(page).click();
    await page.getByText("Keep a key per AI account", { exact: false }).click();
    await label_field(page).click();
    await page.keyboard.press("Escape");
    await page.keyboard.press("Enter");
    await settle(page);
    expect(await title(page).count()).toBe(1);
  });

  it("every opening starts with empty fields, no error and a fresh list", async () => {
    const store = Object.assign(two_keys(), { unreadable: true });
    const { page, fake } = await dialog_over(store);
    await add(page, "Personal", "sk-ant-personal-1234");
    await expect.poll(() => error_lines(page)).toEqual([unreadable_store_text]);
    await close_button(page).click();

    store.unreadable = false;
    await open_key_manager(page);
    await expect.poll(() => shown_rows(page)).toEqual([row("Work", "sk-ant-…WXYZ", true), row("Home", "sk-ant-…ABCD", false)]);
    expect(fake.calls_of("get_api_keys")).toHaveLength(2);
    expect([await label_field(page).inputValue(), await key_field(page).inputValue()]).toEqual(["", ""]);
    expect(await error_lines(page)).toEqual([]);
  });

  it("a command still running at closing goes on, and its answer shows nowhere", async () => {
    const store = Object.assign(two_keys(), { unreadable: true });
    const { page, fake } = await dialog_over(store);
    const release = store.hold("add_api_key");
    await add(page, "Late", "sk-ant-late-key-7777");
    await expect.poll(() => fake.calls_of("add_api_key").length).toBe(1);
    await close_button(page).click();
    await open_key_manager(page);
    await expect.poll(() => fake.calls_of("get_api_keys").length).toBe(2);
    release();
    await settle(page);
    await settle(page);
    expect(await error_lines(page)).toEqual([]);
    expect(await add_button(page).isDisabled()).toBe(true);
    expect(fake.calls_of("get_api_keys")).toHaveLength(2);
  });
});

describe("Get a key →", () => {
  it.each<[string, FakeCommand]>([
    ["opened", () => ({ value: null })],
    ["refused", () => ({ reject: "no browser" })],
  ])("asks for the key settings page and the dialog stays as it was when the page is %s", async (_, opener) => {
    const { page, fake } = await dialog_over(two_keys(), { "plugin:opener|open_url": opener });
    await page.getByText("Get a key →", { exact: true }).click();
    await expect.poll(() => fake.calls_of("plugin:opener|open_url").map((c) => c.args.url)).toEqual([key_settings_url]);
    await settle(page);
    expect(await title(page).count()).toBe(1);
    expect(await error_lines(page)).toEqual([]);
  });
});
