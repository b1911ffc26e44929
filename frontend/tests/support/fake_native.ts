import type { Page } from "playwright-core";
import { within } from "./limits";

/** A command's answer: a value, or a rejection with its message. */
export type FakeAnswer = { value: unknown } | { reject: unknown };
export type FakeCommand = (args: Record<string, unknown>) => FakeAnswer | Promise<FakeAnswer>;

export interface FakeCall {
  cmd: string;
  args: Record<string, unknown>;
}

interface Subscription {
  event: string;
  id: number;
}

/**
 * The native side of the page bridge, in the test process. It answers every call exactly
 * once: the commands given, the framework operations the pages use, and "Command {} not
 * found" for the rest, as the program does.
 */
export class FakeNative {
  readonly calls: FakeCall[] = [];
  readonly subscriptions: Subscription[] = [];
  private next_subscription = 1;
  /** Checked after each call the page makes; each resolves its waiter once it holds. */
  private waiting: Array<() => boolean> = [];

  constructor(
    private readonly page: Page,
    private readonly commands: Record<string, FakeCommand> = {},
  ) {}

  static async install(page: Page, commands: Record<string, FakeCommand> = {}): Promise<FakeNative> {
    const fake = new FakeNative(page, commands);
    await Promise.all([
      page.exposeFunction("__orvoFakeSend", (text: string) => fake.receive(text)),
      page.addInitScript(() => {
        const listeners: Array<(message: string) => void> = [];
        const w = window as unknown as Record<string, unknown>;
        w.__orvoFakeDeliver = (message: string) => listeners.forEach((listener) => listener(message));
        w.__orvoTransport = Promise.resolve({
          send: (message: string) => (w.__orvoFakeSend as (m: string) => void)(message),
          onMessage: (listener: (message: string) => void) => listeners.push(listener),
        });
      }),
    ]);
    return fake;
  }

  /** Sends an event to every subscription of that name, as the native side does. */
  async emit(event: string, payload: unknown): Promise<void> {
    for (const subscription of this.subscriptions.filter((s) => s.event === event)) {
      await this.deliver({ event, id: subscription.id, payload });
    }
  }

  /**
   * Sends a string event by reference, as the native side sends a large capture: the text at
   * a one-time address (`text_url`, or one that holds the text itself), with a preview
   * picture (a base64 PNG) at another and the size of the image the text holds.
   */
  async emit_by_reference(
    event: string,
    text: string,
    preview: { png: string; width: number; height: number },
    text_url = "data:text/plain;base64," + Buffer.from(text, "latin1").toString("base64"),
  ): Promise<void> {
    const preview_url = "data:image/png;base64," + preview.png;
    const preview_size = { width: preview.width, height: preview.height };
    for (const subscription of this.subscriptions.filter((s) => s.event === event)) {
      await this.deliver({ event, id: subscription.id, text_url, preview_url, preview_size });
    }
  }

  /** Resolves once the page has subscribed to `event`, so an emit reaches it. */
  subscribed(event: string): Promise<void> {
    return this.until(`the page to subscribe to ${event}`, () => this.subscriptions.some((s) => s.event === event));
  }

  calls_of(cmd: string): FakeCall[] {
    return this.calls.filter((call) => call.cmd === cmd);
  }

  private async receive(text: string): Promise<void> {
    const { id, cmd, args } = JSON.parse(text) as { id: number; cmd: string; args: Record<string, unknown> };
    this.calls.push({ cmd, args });
    const answer = await this.answer(cmd, args ?? {});
    this.waiting = this.waiting.filter((settled) => !settled());
    await this.deliver("value" in answer ? { id, ok: true, value: answer.value } : { id, ok: false, value: answer.reject });
  }

  private async answer(cmd: string, args: Record<string, unknown>): Promise<FakeAnswer> {
    const command = this.commands[cmd];
    if (command) return command(args);
    switch (cmd) {
      case "plugin:event|listen": {
        const id = this.next_subscription++;
        this.subscriptions.push({ event: String(args.event), id });
        return { value: id };
      }
      case "plugin:event|unlisten": {
        const index = this.subscriptions.findIndex((s) => s.id === args.eventId);
        if (index >= 0) this.subscriptions.splice(index, 1);
        return { value: null };
      }
      case "plugin:app|version":
        return { value: "1.1.28" };
      case "plugin:window|close":
      case "plugin:clipboard-manager|write_text":
      case "plugin:clipboard-manager|write_image":
      case "plugin:opener|open_url":
        return { value: null };
      default:
        return { reject: `Command ${cmd} not found` };
    }
  }

  private until(what: string, condition: () => boolean): Promise<void> {
    if (condition()) return Promise.resolve();
    return within(what, new Promise<void>((resolve) => this.waiting.push(() => condition() && (resolve(), true))));
  }

  private async deliver(message: unknown): Promise<void> {
    await this.page.evaluate((text) => {
      (window as unknown as { __orvoFakeDeliver: (m: string) => void }).__orvoFakeDeliver(text);
    }, JSON.stringify(message));
  }
}
