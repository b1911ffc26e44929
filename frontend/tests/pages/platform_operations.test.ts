import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import type { Browser } from "playwright-core";
import { launch_browser } from "../support/browser";
import type { FakeCommand } from "../support/fake_native";
import { build_probe } from "../support/build_probe";
import { open_page, type PageSession } from "../support/page_session";

// A bare page holding only the page-side operations, answered from the test itself.
const probe_url = "http://127.0.0.1:1/probe.html";

type EventLog = Array<{ event: string; id: number; payload: unknown }>;
type ProbeWindow = {
  orvo_platform: typeof import("../../src/platform");
  logs: Record<string, EventLog>;
  unsubscribes: Record<string, () => Promise<void>>;
};

let browser: Browser;
let probe_script: string;
let session: PageSession | undefined;

beforeAll(async () => {
  [browser, probe_script] = await Promise.all([launch_browser(), build_probe(new URL("./probe/platform_probe.ts", import.meta.url), "orvo_platform_probe")]);
});

afterAll(async () => {
  await browser?.close();
});

afterEach(async () => {
  await session?.context.close();
  session = undefined;
});

async function open_probe(commands: Record<string, FakeCommand> = {}): Promise<PageSession> {
  const html = `<!doctype html><html><body><script>${probe_script}</script></body></html>`;
  session = await open_page(browser, probe_url, {
    commands,
    prepare: async (page) => {
      await page.route(probe_url, (route) => route.fulfill({ contentType: "text/html", body: html }));
    },
  });
  return session;
}

function later<T>(ms: number, value: T): Promise<T> {
  return new Promise((resolve) => setTimeout(() => resolve(value), ms));
}

describe("invoke_command", () => {
  it("hands the name and arguments to the native side and resolves with its reply", async () => {
    const { page, fake } = await open_probe({
      get_pending_capture: () => ({ value: "iVBORw0KGgo=" }),
      capture_region: () => ({ value: null }),
    });
    const replies = await page.evaluate(async () => {
      const { invoke_command } = (window as unknown as ProbeWindow).orvo_platform;
      return [await invoke_command("get_pending_capture"), await invoke_command("capture_region", { x: -3, y: 0, w: 10, h: 20 })];
    });
    expect(replies).toEqual(["iVBORw0KGgo=", null]);
    expect(fake.calls).toEqual([
      { cmd: "get_pending_capture", args: {} },
      { cmd: "capture_region", args: { x: -3, y: 0, w: 10, h: 20 } },
    ]);
  });

  it("gives each of several pending calls its own reply, whatever order they come back in", async () => {
    const { page } = await open_probe({
      slow_command: () => later(300, { value: "slow" }),
      fast_command: () => ({ value: "fast" }),
      failing_command: () => later(100, { reject: "failed late" }),
    });
    const outcomes = await page.evaluate(() => {
      const { invoke_command } = (window as unknown as ProbeWindow).orvo_platform;
      return Promise.allSettled([invoke_command("slow_command"), invoke_command("failing_command"), invoke_command("fast_command")]);
    });
    expect(outcomes).toEqual([
      { status: "fulfilled", value: "slow" },
      { status: "rejected", reason: "failed late" },
      { status: "fulfilled", value: "fast" },
    ]);
  });

  it.each([
    { name: "a command's own message", cmd: "capture_region", reason: "No monitor found" },
    { name: "the framework's message for a name no command has", cmd: "no_such_command", reason: "Command no_such_command not found" },
  ])("rejects with $name, unchanged, and the page goes on", async ({ cmd, reason }) => {
    const { page, errors } = await open_probe({
      capture_region: () => ({ reject: "No monitor found" }),
    });
    await page.evaluate(() => ((window as unknown as { marker: number }).marker = 1));
    const outcome = await page.evaluate(async (name) => {
      const { invoke_command, get_app_version } = (window as unknown as ProbeWindow).orvo_platform;
      const rejection = await invoke_command(name).then(
        () => "resolved",
        (error: unknown) => error,
      );
      return { rejection, version: await get_app_version(), marker: (window as unknown as { marker: number }).marker };
    }, cmd);
    expect(outcome).toEqual({ rejection: reason, version: "1.1.28", marker: 1 });
    expect(errors).toEqual([]);
  });
});

describe("listen_event", () => {
  it("calls the handler with the event record, and not after unsubscribing though the native side has not confirmed", async () => {
    let confirm_unlisten!: () => void;
    const unlisten_confirmed = new Promise<void>((resolve) => (confirm_unlisten = resolve));
    const { page, fake } = await open_probe({
      // Holds the reply and keeps the subscription, as a native side still busy ending it would.
      "plugin:event|unlisten": async () => {
        await unlisten_confirmed;
        return { value: null };
      },
    });
    await page.evaluate(async () => {
      const probe = window as unknown as ProbeWindow;
      probe.logs = { first: [], second: [] };
      probe.unsubscribes = {};
      for (const name of ["first", "second"]) {
        probe.unsubscribes[name] = await probe.orvo_platform.listen_event("capture-ready", (record) => {
          probe.logs[name].push(record);
        });
      }
    });
    const logs = () => page.evaluate(() => (window as unknown as ProbeWindow).logs);

    await fake.emit("capture-ready", "QUJD");
    await expect.poll(logs).toEqual({
      first: [{ event: "capture-ready", id: 1, payload: "QUJD" }],
      second: [{ event: "capture-ready", id: 2, payload: "QUJD" }],
    });

    await page.evaluate(() => {
      const probe = window as unknown as ProbeWindow;
      void probe.unsubscribes.first().then(() => probe.logs.first.push({ event: "unsubscribed", id: 0, payload: null }));
    });
    await expect.poll(() => fake.calls_of("plugin:event|unlisten")).toEqual([
      { cmd: "plugin:event|unlisten", args: { event: "capture-ready", eventId: 1 } },
    ]);
    await fake.emit("capture-ready", undefined);
    await expect.poll(logs).toEqual({
      first: [{ event: "capture-ready", id: 1, payload: "QUJD" }],
      second: [
        { event: "capture-ready", id: 2, payload: "QUJD" },
        { event: "capture-ready", id: 2, payload: null },
      ],
    });

    confirm_unlisten();
    await expect.poll(async () => (await logs()).first.at(-1)?.event).toBe("unsubscribed");
  });

});
