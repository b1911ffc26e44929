// The desktop assistant's road: the program writes the connector's entry into the assistant's
// configuration, the entry is started exactly as written, and the SDK's client reads through
// it the snaps that the program saves.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, realpathSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, dirname, join } from "node:path";
import { Program } from "./support/program.mjs";
import { image_of, start_connector } from "../../mcp/tests/support/connector_client.mjs";
import { make_png } from "../../mcp/tests/support/png.mjs";

// Where each kind of tree keeps the program and the connector script.
const trees = [
  ["the build tree", () => ({ program: process.env.ORVO_PROGRAM, script: join(dirname(process.env.ORVO_PROGRAM), "mcp", "server.cjs") })],
  ["an installed tree", () => {
    const prefix = mkdtempSync(join(tmpdir(), "orvo-install-"));
    execFileSync(process.env.ORVO_CMAKE, ["--install", process.env.ORVO_BUILD_DIR, "--prefix", prefix], { stdio: "ignore" });
    return { program: join(prefix, "bin", "orvo-framlet"), script: join(prefix, "share", "orvo-framlet", "mcp", "server.cjs"), prefix };
  }],
];

const b64 = (bytes) => bytes.toString("base64");

for (const [tree, lay_out] of trees) {
  test(`from ${tree}, the entry that connect_claude_desktop writes serves the program's saved snaps`, async () => {
    const { program: program_path, script, prefix } = lay_out();
    const program = await Program.start({ program: program_path });
    try {
      const main = await program.page("/index.html");
      const connected = await main.call("connect_claude_desktop");
      assert.equal(connected.value, "Connected. Fully quit and reopen Claude Desktop to load it.");
      assert.equal(connected.ok, true);

      const config = JSON.parse(readFileSync(join(process.env.XDG_CONFIG_HOME, "Claude", "claude_desktop_config.json"), "utf8"));
      const entry = config.mcpServers["orvo-framlet"];
      assert.deepEqual(entry.args, [realpathSync(script)]);
      assert.deepEqual(entry.env, { ORVO_FRAMLET_DIR: join(tmpdir(), "OrvoFramlet") });

      const first = make_png(3, 2, [200, 10, 10, 255]);
      const saved = await main.call("save_png_to_file", { b64: b64(first) });
      assert.equal(saved.ok, true);
      const connector = await start_connector({ command: entry.command, args: entry.args, env: entry.env });
      try {
        const { tools } = await connector.client.listTools();
        assert.deepEqual(tools.map((tool) => tool.name).sort(), ["get_latest_snap", "get_snap", "list_snaps", "wait_for_next_snap"]);

        const listed = await connector.call("list_snaps", { limit: 1 });
        assert.deepEqual(listed.structuredContent.snaps.map(({ name, bytes, width, height }) => [name, bytes, width, height]),
          [[basename(saved.value), first.length, 3, 2]]);
        assert.deepEqual(image_of(await connector.call("get_snap", { name: basename(saved.value) })).bytes, first);
        assert.deepEqual(image_of(await connector.call("get_latest_snap")).bytes, first);

        let begun;
        const wait_begun = new Promise((resolve) => (begun = resolve));
        const waiting = connector.call("wait_for_next_snap", { timeout_seconds: 120 }, { onprogress: begun, resetTimeoutOnProgress: true });
        await wait_begun;
        const next = make_png(4, 4, [10, 10, 200, 255]);
        const saved_next = await main.call("save_png_to_file", { b64: b64(next) });
        const shown = image_of(await waiting);
        assert.deepEqual(shown.bytes, next);
        assert.ok(shown.text.startsWith(`${basename(saved_next.value)}, taken `), shown.text);
        assert.deepEqual(connector.protocol_errors, []);
      } finally {
        await connector.close();
      }
      main.close();
    } finally {
      await program.stop();
      if (prefix) rmSync(prefix, { recursive: true, force: true });
    }
  });
}
