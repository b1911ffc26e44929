import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import type { FakeCommand } from "../support/fake_native";
import { settle } from "../support/page_session";
import { page_suite } from "../support/page_suite";
import { FeedbackDialogView, open_editor_for_feedback } from "./support/feedback_dialog";
import { check_pages_built_for_feedback_host, feedback_path, FeedbackServer, type FeedbackReply } from "./support/feedback_server";

const suite = page_suite({ fail_on_page_errors: true });
let server: FeedbackServer;

beforeAll(async () => {
  check_pages_built_for_feedback_host();
  server = await FeedbackServer.start();
});

afterAll(async () => {
  await server?.stop();
});

beforeEach(() => {
  server.reset();
});

const dialog_accent = "rgb(255, 95, 21)";
const error_red = "rgb(255, 107, 107)";
const windows_web_view =
  "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36 Edg/120.0.0.0";
const mac_web_view = "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko)";

async function open_dialog(commands: Record<string, FakeCommand> = {}): Promise<FeedbackDialogView> {
  suite.session = await open_editor_for_feedback(suite.browser, suite.dist.origin, commands);
  return new FeedbackDialogView(suite.session.page).open();
}

/** Gives a request that the page might wrongly make time to reach the server. */
async function let_requests_arrive(page: Page): Promise<void> {
  await settle(page);
  await new Promise((resolve) => setTimeout(resolve, 300));
}

/** Page time stands still from here on and moves only by `runFor`, so delays are checked exactly. */
async function freeze_clock(page: Page): Promise<void> {
  await page.clock.install();
  await page.clock.pauseAt(Date.now() + 1000);
}

async function set_user_agent(page: Page, user_agent: string): Promise<void> {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Emulation.setUserAgentOverride", { userAgent: user_agent });
}

describe("the dialog as it opens", () => {
  it("offers the four kinds with their hints, starts at Feedback with empty fields, in the dialogs' accent", async () => {
    const dialog = await open_dialog();
    const options = await dialog.kind.locator("option").evaluateAll((nodes) => nodes.map((node) => [(node as HTMLOptionElement).value, node.textContent]));
    expect(options).toEqual([
      ["feedback", "Feedback"],
      ["change", "Change Request"],
      ["problem", "Problem"],
      ["incident", "Incident"],
    ]);
    expect(await dialog.kind.inputValue()).toBe("feedback");
    expect(await dialog.subject.inputValue()).toBe("");
    expect(await dialog.message.inputValue()).toBe("");
    expect(await dialog.send_button.textContent()).toBe("Send");
    expect(await dialog.send_button.isEnabled()).toBe(true);
    expect(await dialog.error_line.count()).toBe(0);
    expect(await dialog.style_of(dialog.send_button, "background-color")).toBe(dialog_accent);
    expect(await dialog.style_of(dialog.backdrop, "background-color")).toBe("rgba(0, 0, 0, 0.6)");
    expect(await dialog.style_of(dialog.backdrop, "z-index")).toBe("1000");
    expect((await dialog.panel.boundingBox())?.width).toBe(420);

    const hints: Array<[string, string]> = [
      ["Feedback", "Share a thought, idea, or compliment."],
      ["Change Request", "Request a change or new feature."],
      ["Problem", "Report a recurring issue or root cause."],
      ["Incident", "Report something broken right now."],
    ];
    expect(await dialog.hint.textContent()).toBe(hints[0][1]);
    for (const [label, hint] of [...hints.slice(1), hints[0]]) {
      await dialog.kind.selectOption({ label });
      expect(await dialog.hint.textContent()).toBe(hint);
    }
  });

  it("never grows wider than a narrow window", async () => {
    const dialog = await open_dialog();
    await dialog.page.setViewportSize({ width: 300, height: 600 });
    const box = await dialog.panel.boundingBox();
    expect(box!.x).toBeGreaterThanOrEqual(0);
    expect(box!.x + box!.width).toBeLessThanOrEqual(300);
  });
});

describe("a delivered message", () => {
  it.each([
    {
      name: "a change request with a padded subject and message",
      kind: "Change Request",
      subject: "  Dark mode \n",
      message: "\n  Please add a dark mode.\t ",
      sent: '{"type":"change","subject":"Dark mode","body":"Please add a dark mode.","appVersion":"1.1.28","platform":"windows"}',
    },
    {
      name: "an incident without a subject",
      kind: "Incident",
      subject: "   ",
      message: "Crashes on save",
      sent: '{"type":"incident","subject":"","body":"Crashes on save","appVersion":"1.1.28","platform":"windows"}',
    },
    {
      name: "feedback over several lines, the kind left as it opened",
      kind: undefined,
      subject: "Thanks",
      message: " first line\n\n  second \"line\" ✓ ",
      sent: '{"type":"feedback","subject":"Thanks","body":"first line\\n\\n  second \\"line\\" ✓","appVersion":"1.1.28","platform":"windows"}',
    },
  ])("$name is posted as compact JSON, shows Sent ✓, empties the fields and closes 1.2 s later", async ({ kind, subject, message, sent }) => {
    const dialog = await open_dialog();
    const page = dialog.page;
    await freeze_clock(page);
    await dialog.fill(subject, message, kind);
    const kind_id = await dialog.kind.inputValue();
    await dialog.send_button.click();
    await dialog.wait_send_label("Sent ✓");

    expect(server.posts.map((post) => [post.path, post.headers["content-type"], post.body])).toEqual([[feedback_path, "application/json", sent]]);
    expect(await dialog.send_button.isEnabled()).toBe(false);
    expect(await dialog.subject.inputValue()).toBe("");
    expect(await dialog.message.inputValue()).toBe("");
    expect(await dialog.kind.inputValue()).toBe(kind_id);
    expect(await dialog.error_line.count()).toBe(0);

    await page.clock.runFor(1199);
    expect(await dialog.is_open()).toBe(true);
    await page.clock.runFor(1);
    await dialog.wait_closed();
  });

  it.each([
    ["the Windows web view", windows_web_view, "windows"],
    ["a Mac web view", mac_web_view, "mac"],
  ])("names the platform of %s from its user agent", async (_, user_agent, platform) => {
    const dialog = await open_dialog();
    await set_user_agent(dialog.page, user_agent);
    await dialog.fill("", "hello");
    await dialog.send_button.click();
    await dialog.wait_send_label("Sent ✓");
    expect(JSON.parse(server.posts[0].body).platform).toBe(platform);
  });

  it("goes out with an empty version when the version cannot be read", async () => {
    const dialog = await open_dialog({ "plugin:app|version": () => ({ reject: "the native bridge is not available" }) });
    await dialog.fill("", "no version here");
    await dialog.send_button.click();
    await dialog.wait_send_label("Sent ✓");
    expect(JSON.parse(server.posts[0].body)).toMatchObject({ body: "no version here", appVersion: "" });
  });
});

describe("refusals and failures", () => {
  it.each(["", "   ", " \n\t \n"])("a message of %j is refused and nothing is sent", async (blank) => {
    const dialog = await open_dialog();
    await dialog.fill("Kept subject", blank, "Problem");
    await dialog.send_button.click();
    expect(await dialog.error_line.textContent()).toBe("Please enter a message.");
    expect(await dialog.style_of(dialog.error_line, "color")).toBe(error_red);
    await let_requests_arrive(dialog.page);
    expect(server.requests).toEqual([]);
    expect(await dialog.subject.inputValue()).toBe("Kept subject");
    expect(await dialog.message.inputValue()).toBe(blank);
    expect(await dialog.send_button.textContent()).toBe("Send");

    // Refused twice in a row, then sent once there is something to say.
    await dialog.send_button.click();
    expect(await dialog.error_line.textContent()).toBe("Please enter a message.");
    await dialog.message.fill("Now with words");
    await dialog.send_button.click();
    await dialog.wait_send_label("Sent ✓");
    expect(await dialog.error_line.count()).toBe(0);
    expect(JSON.parse(server.posts[0].body)).toMatchObject({ type: "problem", body: "Now with words" });
  });

  type Failure = { name: string; reply: FeedbackReply | "closed port"; error_text: string };
  it.each<Failure>([
    { name: "a 400 with the endpoint's error text", reply: { status: 400, body: '{"error":"Message is too long."}', content_type: "application/json" }, error_text: "Message is too long." },
    { name: "a 502 with an HTML page", reply: { status: 502, body: "<html><body><h1>502 Bad Gateway</h1></body></html>", content_type: "text/html" }, error_text: "Couldn't send (502). Please try again." },
    { name: "a 500 whose error is empty", reply: { status: 500, body: '{"error":""}', content_type: "application/json" }, error_text: "Couldn't send (500). Please try again." },
    { name: "a connection cut before any answer", reply: "cut", error_text: "Network error. Please try again." },
    { name: "nothing listening on the port", reply: "closed port", error_text: "Network error. Please try again." },
  ])("$name shows its error, keeps the fields, and Send works again at once", async ({ reply, error_text }) => {
    const dialog = await open_dialog();
    await dialog.fill(" Subject ", " Message ", "Change Request");
    if (reply === "closed port") await server.stop();
    else server.reply = reply;
    try {
      await dialog.send_button.click();
      await dialog.error_line.waitFor();
    } finally {
      if (reply === "closed port") await server.listen();
    }
    expect(await dialog.error_line.textContent()).toBe(error_text);
    expect(await dialog.style_of(dialog.error_line, "color")).toBe(error_red);
    expect(await dialog.send_button.textContent()).toBe("Send");
    expect(await dialog.send_button.isEnabled()).toBe(true);
    expect(await dialog.subject.inputValue()).toBe(" Subject ");
    expect(await dialog.message.inputValue()).toBe(" Message ");

    server.reply = { status: 204, body: "" };
    const posts_before = server.posts.length;
    await dialog.send_button.click();
    await dialog.wait_send_label("Sent ✓");
    expect(await dialog.error_line.count()).toBe(0);
    expect(server.posts.slice(posts_before).map((post) => JSON.parse(post.body))).toEqual([
      { type: "change", subject: "Subject", body: "Message", appVersion: "1.1.28", platform: "windows" },
    ]);
  });
});

describe("while sending", () => {
  it("shows Sending…, dimmed and disabled, sends one request only, and settles on the answer", async () => {
    const dialog = await open_dialog();
    server.hold();
    await dialog.fill("", "slow answer");
    await dialog.send_button.click();
    await dialog.wait_send_label("Sending…");
    await server.wait_for_posts(1);
    expect(await dialog.send_button.isEnabled()).toBe(false);
    expect(await dialog.style_of(dialog.send_button, "opacity")).toBe("0.6");
    expect(await dialog.style_of(dialog.send_button, "cursor")).toBe("default");
    await dialog.message.press("Enter");
    await let_requests_arrive(dialog.page);
    expect(server.posts).toHaveLength(1);

    server.release();
    await dialog.wait_send_label("Sent ✓");
    expect(await dialog.style_of(dialog.send_button, "opacity")).toBe("1");
    expect(server.posts).toHaveLength(1);
  });
});

describe("closing", () => {
  it.each([
    ["✕", (d: FeedbackDialogView) => d.close_button.click()],
    ["Cancel", (d: FeedbackDialogView) => d.cancel_button.click()],
    ["a click on the backdrop", (d: FeedbackDialogView) => d.backdrop.click({ position: { x: 5, y: 5 } })],
  ])("%s closes, and the next opening starts afresh", async (_, close) => {
    const dialog = await open_dialog();
    await dialog.fill("typed subject", "   ", "Incident");
    await dialog.send_button.click();
    await dialog.error_line.waitFor();
    await close(dialog);
    await dialog.wait_closed();

    await dialog.open();
    expect(await dialog.kind.inputValue()).toBe("feedback");
    expect(await dialog.hint.textContent()).toBe("Share a thought, idea, or compliment.");
    expect(await dialog.subject.inputValue()).toBe("");
    expect(await dialog.message.inputValue()).toBe("");
    expect(await dialog.error_line.count()).toBe(0);
    expect(server.requests).toEqual([]);
  });

  it("stays open for clicks inside the panel and for a selection dragged out onto the backdrop", async () => {
    const dialog = await open_dialog();
    const page = dialog.page;
    await dialog.fill("subject", "a message to select");
    for (const inside of [dialog.title, dialog.hint, dialog.subject, dialog.message]) await inside.click();
    await dialog.panel.click({ position: { x: 3, y: 3 } });
    await dialog.panel.click({ position: { x: 200, y: 3 } });

    const field = (await dialog.message.boundingBox())!;
    await page.mouse.move(field.x + 20, field.y + 10);
    await page.mouse.down();
    await page.mouse.move(5, 5, { steps: 4 });
    await page.mouse.up();
    await settle(page);

    expect(await dialog.is_open()).toBe(true);
    expect(await dialog.message.inputValue()).toBe("a message to select");
  });

  it("while a request runs, leaves it to finish unseen; a new opening is idle and stays open", async () => {
    const dialog = await open_dialog();
    const page = dialog.page;
    server.hold();
    await dialog.fill("", "closing meanwhile");
    await dialog.send_button.click();
    await server.wait_for_posts(1);
    await dialog.cancel_button.click();
    await dialog.wait_closed();
    server.release();
    await let_requests_arrive(page);

    await freeze_clock(page);
    await dialog.open();
    expect(await dialog.send_button.textContent()).toBe("Send");
    expect(await dialog.message.inputValue()).toBe("");
    await page.clock.runFor(2000);
    expect(await dialog.is_open()).toBe(true);
  });

  it("by hand after Sent ✓ ends the pending close, so a dialog opened again is not closed by it", async () => {
    const dialog = await open_dialog();
    const page = dialog.page;
    await freeze_clock(page);
    await dialog.fill("", "sent, then closed by hand");
    await dialog.send_button.click();
    await dialog.wait_send_label("Sent ✓");
    await dialog.close_button.click();
    await dialog.wait_closed();

    await dialog.open();
    await page.clock.runFor(2000);
    expect(await dialog.is_open()).toBe(true);
    expect(await dialog.send_button.textContent()).toBe("Send");
  });
});
