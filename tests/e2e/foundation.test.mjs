import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, writeFileSync, chmodSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Program, start_tray_host, wait_for, xdotool } from "./support/program.mjs";
import { open_tray_menu } from "./support/tray.mjs";

// A stand-in for the desktop's URL handler that only writes down what it was asked to open.
function recording_url_handler() {
  const dir = mkdtempSync(join(tmpdir(), "orvo-opener-"));
  const log = join(dir, "opened.txt");
  const script = join(dir, "xdg-open");
  writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${log}'\n`);
  chmodSync(script, 0o755);
  return { env: { PATH: `${dir}:${process.env.PATH}` }, opened: () => (existsSync(log) ? readFileSync(log, "utf8").split("\n").filter(Boolean) : []) };
}

test("the hidden main page answers the protocol's calls and refusals", async () => {
  const program = await Program.start();
  try {
    const main = await program.page("/index.html");
    const version = await main.call("plugin:app|version");
    assert.equal(version.ok, true);
    assert.equal(version.value, "1.1.28");

    const cases = [
      ["nope", {}, "Command nope not found"],
      ["Get_pending_capture", {}, "Command Get_pending_capture not found"],
      ["plugin:window|show", {}, "Command plugin:window|show not allowed by ACL"],
      ["plugin:global-shortcut|register", { shortcut: "Ctrl+K" }, "Command plugin:global-shortcut|register not allowed by ACL"],
      ["plugin:opener|open_url", { url: "file:///etc/passwd" }, "Not allowed to open url file:///etc/passwd"],
      ["capture_region", '{"x": 10.0, "y": 0, "w": 1, "h": 1}', "invalid args `x` for command `capture_region`: invalid type: floating point `10.0`, expected i32"],
    ];
    for (const [cmd, args, message] of cases) {
      const answer = await main.call(cmd, args);
      assert.equal(answer.ok, false, cmd);
      assert.equal(answer.value, message, cmd);
    }
    assert.deepEqual((await main.call("get_pending_capture")).value, null);
    assert.equal((await main.call("has_api_key")).value, false);

    // The key commands reach the session's real keyring; only masked views come back.
    assert.equal((await main.call("add_api_key", { label: "  Work ", key: " sk-ant-api03-abcdefghijklmnop " })).ok, true);
    assert.equal((await main.call("has_api_key")).value, true);
    const keys = await main.call("get_api_keys");
    assert.equal(keys.value.length, 1);
    assert.deepEqual(Object.keys(keys.value[0]), ["id", "label", "active", "masked"]);
    assert.equal(keys.value[0].label, "Work");
    assert.equal(keys.value[0].masked, "sk-ant-\u2026mnop");
    assert.equal(keys.value[0].active, true);
    assert.equal((await main.call("set_active_key", { id: "nope" })).value, "Unknown key.");
    main.close();
  } finally {
    await program.stop();
  }
});

test("a message nested 100,000 deep is refused and the bridge goes on answering", async () => {
  const program = await Program.start();
  try {
    const main = await program.page("/index.html");
    // Built and sent by script in the page itself, as hostile page content could.
    const deep = await main.call("set_active_key", '{"id":' + "[".repeat(100000) + "]".repeat(100000) + "}");
    assert.equal(deep.ok, false);
    assert.equal(deep.value, "invalid args `id` for command `set_active_key`: nested deeper than 256 levels");

    // Half a surrogate pair, as the page's JSON writer puts it out, is still a call.
    const lone = await main.call("set_active_key", '{"id":"k\\ud800"}');
    assert.deepEqual(lone, { id: lone.id, ok: false, value: "Unknown key." });

    assert.deepEqual((await main.call("get_pending_capture")).value, null);
    assert.equal(program.child.exitCode, null);
    main.close();
  } finally {
    await program.stop();
  }
});

test("links leave through the opener and the windows stay on our own pages", async () => {
  const handler = recording_url_handler();
  const program = await Program.start({ env: handler.env });
  try {
    const main = await program.page("/index.html");
    const url = "https://example.com/path?q=a%20b";
    assert.equal((await main.call("plugin:opener|open_url", { url })).ok, true);
    await wait_for("the URL handler", () => handler.opened().includes(url));

    await main.evaluate(`(() => {
      const link = document.createElement("a");
      link.href = "mailto:someone@example.com";
      link.target = "_blank";
      link.textContent = "mail";
      document.body.appendChild(link);
      link.click();
    })()`);
    await wait_for("the clicked link", () => handler.opened().includes("mailto:someone@example.com"));

    await main.evaluate(`window.location.href = "https://example.com/elsewhere"`);
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(await main.evaluate("window.location.href"), "orvo://localhost/index.html");
    main.close();
  } finally {
    await program.stop();
  }
});

for (const [button, name] of [["3", "right"], ["1", "left"]]) {
  test(`Quit from the tray menu, opened by a ${name} click, ends the process with exit code 0`, async () => {
    const tray = await start_tray_host();
    const program = await Program.start();
    try {
      await program.page("/index.html");
      await open_tray_menu(button);
      // Up from no active item selects the last one, "Quit Orvo Framlet".
      xdotool("key", "Up", "Return");
      await wait_for("the program to end", () => program.child.exitCode !== null || program.child.signalCode !== null);
      assert.deepEqual(await program.exited, { code: 0, signal: null });
    } finally {
      await program.stop();
      tray.stop();
    }
  });
}
