import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import type { Browser, Page } from "playwright-core";
import { launch_browser } from "../support/browser";
import { serve_dist, type DistServer } from "../support/serve_dist";
import type { FakeCommand } from "../support/fake_native";
import { check_pages_built_for_maker_host, maker_web_host, ManifestServer, type ManifestReply } from "./manifest_server";
import { open_page, settle, type PageSession } from "../support/page_session";

const banner_text = "🔵 Update available — click to download";
const download_page = `${maker_web_host}/download/windows`;

let browser: Browser;
let dist: DistServer;
let manifest: ManifestServer;
let session: PageSession | undefined;

beforeAll(async () => {
  check_pages_built_for_maker_host();
  [browser, dist, manifest] = await Promise.all([launch_browser(), serve_dist(), ManifestServer.start()]);
});

afterAll(async () => {
  await Promise.all([browser?.close(), dist?.close(), manifest?.close()]);
});

beforeEach(() => {
  manifest.requests.length = 0;
});

afterEach(async () => {
  await session?.context.close();
  session = undefined;
});

interface MainPageSession extends PageSession {
  /** Settles once the manifest request has finished or failed and the page has had time to act on it. */
  check_done: Promise<void>;
}

async function open_main_page(reply: ManifestReply, commands: Record<string, FakeCommand> = {}): Promise<MainPageSession> {
  manifest.reply = reply;
  let request_ended!: Promise<unknown>;
  session = await open_page(browser, `${dist.origin}/index.html`, {
    reachable_origins: [new URL(maker_web_host).origin],
    commands,
    prepare: async (page: Page) => {
      const is_manifest = (request: { url(): string }) => request.url() === `${maker_web_host}/updates/win.json`;
      request_ended = Promise.race([
        page.waitForEvent("requestfinished", { predicate: is_manifest }),
        page.waitForEvent("requestfailed", { predicate: is_manifest }),
      ]);
    },
  });
  const page = session.page;
  return { ...session, check_done: request_ended.then(() => settle(page)) };
}

function manifest_reply(body: unknown, status = 200): ManifestReply {
  return { status, body: JSON.stringify(body) };
}

describe("the update check", () => {
  it.each([
    { name: "a newer version with its own url", reply: manifest_reply({ version: "1.2.0", url: "https://maker.example/get/1.2.0" }), leads_to: "https://maker.example/get/1.2.0" },
    { name: "a newer version without url", reply: manifest_reply({ version: "1.1.29" }), leads_to: download_page },
    { name: "a newer version with an empty url", reply: manifest_reply({ version: "1.10.0", url: "" }), leads_to: download_page },
    { name: "an error status whose body is a newer manifest", reply: manifest_reply({ version: "2.0.0" }, 503), leads_to: download_page },
  ])("shows the banner for $name, and a click opens where it leads", async ({ reply, leads_to }) => {
    const { page, fake, errors } = await open_main_page(reply);
    await page.getByText(banner_text).click();
    await expect.poll(() => fake.calls_of("plugin:opener|open_url")).toEqual([{ cmd: "plugin:opener|open_url", args: { url: leads_to } }]);
    await expect(page.getByText("You're all set").isVisible()).resolves.toBe(true);
    expect(errors).toEqual([]);
  });

  it.each([
    { name: "the same version", reply: manifest_reply({ version: "1.1.28", url: "https://maker.example/x" }) },
    { name: "an older version", reply: manifest_reply({ version: "1.1.3" }) },
    { name: "a version that is a number", reply: manifest_reply({ version: 2 }) },
    { name: "a body that is not JSON", reply: { status: 200, body: "<html>maintenance</html>" } },
    { name: "a response the page may not read", reply: { status: 200, body: '{"version":"9.0.0"}', allow_origin: false } },
    { name: "an unreachable site", reply: "cut" as const },
    { name: "a running version newer than the manifest's", reply: manifest_reply({ version: "1.2.0" }), commands: { "plugin:app|version": () => ({ value: "2.0.0" }) } },
    { name: "a rejected version request", reply: manifest_reply({ version: "9.0.0" }), commands: { "plugin:app|version": () => ({ reject: "bridge gone" }) } },
  ])("shows the status view alone, silently, for $name", async ({ reply, commands }) => {
    const { page, errors, check_done } = await open_main_page(reply, commands);
    await check_done;
    expect(await page.getByText("You're all set").isVisible()).toBe(true);
    expect(await page.getByText("✓ Use the tray icon: Capture Region / Fullscreen").isVisible()).toBe(true);
    expect(await page.getByText(banner_text).count()).toBe(0);
    expect(errors).toEqual([]);
  });

  it("asks the site once per load, bypassing the cache", async () => {
    const { page, fake, check_done } = await open_main_page(manifest_reply({ version: "1.1.28" }));
    await check_done;
    await page.getByText("You're all set").waitFor();
    expect(manifest.requests.map(({ method, path }) => ({ method, path }))).toEqual([{ method: "GET", path: "/updates/win.json" }]);
    // The fetch standard's no-store mode adds these request headers; a cached fetch sends neither.
    expect(manifest.requests[0].headers).toMatchObject({ "cache-control": "no-cache", pragma: "no-cache" });
    expect(fake.calls_of("plugin:app|version")).toHaveLength(1);
  });

  it("keeps the banner when opening fails, so a second click tries again", async () => {
    const { page, fake, errors } = await open_main_page(manifest_reply({ version: "1.1.29" }), {
      "plugin:opener|open_url": (args) => ({ reject: `Not allowed to open url ${String(args.url)}` }),
    });
    await page.getByText(banner_text).click();
    await page.getByText(banner_text).click();
    await expect.poll(() => fake.calls_of("plugin:opener|open_url").length).toBe(2);
    expect(await page.getByText(banner_text).isVisible()).toBe(true);
    expect(errors).toEqual([]);
  });
});
