import type { Browser, Locator, Page } from "playwright-core";
import type { FakeCommand } from "../../support/fake_native";
import { open_editor, type EditorSession } from "./editor_session";
import { hang_limit_ms } from "../../support/limits";
import { maker_feedback_host } from "./feedback_server";

export const open_button_text = "💬 Send Feedback / Report Issue";
export const message_placeholder = "What's on your mind? Bugs, ideas, requests — it all reaches the Orvo team.";

/** The editor page, allowed to reach the feedback host (every other outside address stays blocked). */
export async function open_editor_for_feedback(browser: Browser, origin: string, commands: Record<string, FakeCommand> = {}): Promise<EditorSession> {
  const session = await open_editor(browser, origin, commands);
  // Registered after the editor's block-everything route, so it is asked first.
  await session.context.route(`${maker_feedback_host}/**`, (route) => route.continue());
  return session;
}

/** The parts of the open dialog, found by their texts. */
export class FeedbackDialogView {
  constructor(readonly page: Page) {}

  get title(): Locator {
    return this.page.getByText("Send Feedback", { exact: true });
  }

  get panel(): Locator {
    return this.title.locator("xpath=../..");
  }

  get backdrop(): Locator {
    return this.panel.locator("xpath=..");
  }

  get kind(): Locator {
    return this.panel.locator("select");
  }

  /** The line right under the kind selector. */
  get hint(): Locator {
    return this.kind.locator("xpath=following-sibling::div[1]");
  }

  get subject(): Locator {
    return this.page.getByPlaceholder("Subject (optional)", { exact: true });
  }

  get message(): Locator {
    return this.page.getByPlaceholder(message_placeholder, { exact: true });
  }

  get close_button(): Locator {
    return this.panel.getByRole("button", { name: "✕", exact: true });
  }

  get cancel_button(): Locator {
    return this.panel.getByRole("button", { name: "Cancel", exact: true });
  }

  /** The last button of the panel, whatever its label says. */
  get send_button(): Locator {
    return this.panel.locator("button").last();
  }

  /** The line between the message field and the buttons, when there is one. */
  get error_line(): Locator {
    return this.message.locator("xpath=following-sibling::div[1][not(.//button)]");
  }

  async open(): Promise<this> {
    await this.page.getByRole("button", { name: open_button_text, exact: true }).click();
    await this.title.waitFor();
    return this;
  }

  async is_open(): Promise<boolean> {
    return (await this.title.count()) > 0;
  }

  async wait_closed(timeout = hang_limit_ms): Promise<void> {
    await this.title.waitFor({ state: "detached", timeout });
  }

  async fill(subject: string, message: string, kind_label?: string): Promise<void> {
    if (kind_label !== undefined) await this.kind.selectOption({ label: kind_label });
    await this.subject.fill(subject);
    await this.message.fill(message);
  }

  async wait_send_label(label: string, timeout = hang_limit_ms): Promise<void> {
    await this.panel.getByRole("button", { name: label, exact: true }).waitFor({ timeout });
  }

  style_of(locator: Locator, property: string): Promise<string> {
    return locator.evaluate((element, name) => getComputedStyle(element).getPropertyValue(name), property);
  }
}
