// The bundled connector script, run by node from a folder of its own (nothing beside it),
// spoken to by the SDK's client as the desktop assistant would.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, rmSync, statSync, symlinkSync, truncateSync, writeFileSync, appendFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { image_of, start_connector, text_of } from "./support/connector_client.mjs";
import { make_png } from "./support/png.mjs";

const bundled = process.env.ORVO_CONNECTOR_SCRIPT ?? join(dirname(fileURLToPath(import.meta.url)), "..", "server.cjs");
const work = mkdtempSync(join(tmpdir(), "orvo-connector-"));
const script_dir = join(work, "script");
const script = join(script_dir, "server.cjs");
const snaps = join(work, "OrvoFramlet");
const outside = join(work, "outside");

const png = {
  older: make_png(2, 3),
  middle: make_png(1, 1, [0, 0, 0, 255]),
  newest: make_png(5, 1, [10, 200, 30, 128]),
};

before(() => {
  mkdirSync(script_dir);
  copyFileSync(bundled, script);
  mkdirSync(snaps);
  mkdirSync(outside);
  writeFileSync(join(snaps, "orvofram-1000.png"), png.older);
  writeFileSync(join(snaps, "orvofram-1734350000000.png"), png.newest);
  writeFileSync(join(snaps, "orvofram-20000.png"), png.middle);
  // Nothing else in the folder is a snap, whatever it is called.
  writeFileSync(join(outside, "orvofram-9000000000000.png"), make_png(9, 9));
  symlinkSync(join(outside, "orvofram-9000000000000.png"), join(snaps, "orvofram-9000000000000.png"));
  mkdirSync(join(snaps, "orvofram-8000000000000.png"));
  execFileSync("mkfifo", [join(snaps, "orvofram-7000000000000.png")]);
  for (const name of ["notes.txt", "orvofram-abc.png", "Orvofram-6000000000000.png", "orvofram-6000000000001.png.bak", "orvofram-6000000000002.PNG"]) {
    writeFileSync(join(snaps, name), png.older);
  }
});

after(() => rmSync(work, { recursive: true, force: true }));

async function with_connector(env, use) {
  const cwd = mkdtempSync(join(work, "cwd-"));
  const connector = await start_connector({ command: process.execPath, args: [script], env, cwd });
  try {
    await use(connector);
    assert.deepEqual(connector.protocol_errors, [], "only protocol messages on standard output");
  } finally {
    await connector.close();
  }
  assert.deepEqual(readdirSync(cwd), [], "nothing written where it runs");
}

const in_snaps = { ORVO_FRAMLET_DIR: snaps };

test("offers its four tools with input schemas and descriptions", async () => {
  await with_connector(in_snaps, async ({ client }) => {
    assert.equal(client.getServerVersion().name, "orvo-framlet");
    const { tools } = await client.listTools();
    assert.deepEqual(tools.map((tool) => tool.name).sort(), ["get_latest_snap", "get_snap", "list_snaps", "wait_for_next_snap"]);
    for (const tool of tools) {
      assert.ok(tool.description.length > 40, tool.name);
      assert.equal(tool.inputSchema.type, "object", tool.name);
      assert.equal(tool.annotations.readOnlyHint, true, tool.name);
    }
    const schema = (name) => tools.find((tool) => tool.name === name).inputSchema;
    assert.deepEqual(schema("get_snap").required, ["name"]);
    assert.equal(schema("list_snaps").properties.limit.type, "integer");
    assert.equal(schema("wait_for_next_snap").properties.timeout_seconds.type, "number");
  });
});

test("lists only the saved snaps, newest first, with time, size and pixel size; limit takes the newest", async () => {
  const before_listing = readdirSync(snaps).map((name) => [name, statSync(join(snaps, name)).mtimeMs]);
  await with_connector(in_snaps, async ({ call }) => {
    const expected = [
      ["orvofram-1734350000000.png", png.newest, 5, 1],
      ["orvofram-20000.png", png.middle, 1, 1],
      ["orvofram-1000.png", png.older, 2, 3],
    ].map(([name, bytes, width, height]) => ({
      name, taken_at: new Date(Number(name.match(/\d+/)[0])).toISOString(), bytes: bytes.length, width, height,
    }));
    const all = await call("list_snaps");
    assert.equal(all.isError, undefined);
    assert.deepEqual(all.structuredContent.snaps, expected);
    const lines = text_of(all).split("\n");
    assert.equal(lines.length, 4);
    assert.match(lines[1], /^orvofram-1734350000000\.png, taken 2024-12-16T11:53:20\.000Z, \d+ bytes, 5×1 pixels$/);

    const two = await call("list_snaps", { limit: 2 });
    assert.deepEqual(two.structuredContent.snaps, expected.slice(0, 2));
  });
  assert.deepEqual(readdirSync(snaps).map((name) => [name, statSync(join(snaps, name)).mtimeMs]), before_listing);
});

test("shows a snap by name and the newest snap as PNG images of the files' exact bytes", async () => {
  await with_connector(in_snaps, async ({ call }) => {
    for (const [name, bytes] of [["orvofram-1000.png", png.older], ["orvofram-20000.png", png.middle]]) {
      const image = image_of(await call("get_snap", { name }));
      assert.equal(image.mime_type, "image/png");
      assert.deepEqual(image.bytes, bytes, name);
      assert.match(image.text, new RegExp(`^${name.replace(".", "\\.")}, taken `));
    }
    const newest = image_of(await call("get_latest_snap"));
    assert.deepEqual(newest.bytes, png.newest);
    assert.match(newest.text, /^orvofram-1734350000000\.png, taken 2024-12-16T11:53:20\.000Z, \d+ bytes, 5×1 pixels$/);
  });
});

test("refuses every name that is not a saved snap with a tool error", async () => {
  const big = join(snaps, "orvofram-5000000000000.png");
  writeFileSync(big, png.older);
  truncateSync(big, 40 * 1024 * 1024 + 1);
  writeFileSync(join(snaps, "orvofram-5000000000001.png"), "not a picture at all");
  writeFileSync(join(snaps, "orvofram-5000000000002.png"), png.older.subarray(0, png.older.length - 12));
  const cases = [
    ["../outside/orvofram-9000000000000.png", /is not the name of a snap/],
    ["orvofram-1000.png/..", /is not the name of a snap/],
    [join(snaps, "orvofram-1000.png"), /is not the name of a snap/],
    ["/etc/passwd", /is not the name of a snap/],
    ["notes.txt", /is not the name of a snap/],
    ["orvofram-1000.jpg", /is not the name of a snap/],
    ["orvofram-6000000000002.PNG", /is not the name of a snap/],
    ["orvofram-.png", /is not the name of a snap/],
    ["orvofram-9000000000000.png", /is a symbolic link, not a saved snap/],
    ["orvofram-8000000000000.png", /is not a regular file/],
    ["orvofram-7000000000000.png", /is not a regular file/],
    ["orvofram-4000000000000.png", /There is no snap named orvofram-4000000000000\.png/],
    ["orvofram-5000000000000.png", /is larger than 40 MB/],
    ["orvofram-5000000000001.png", /is not a PNG image/],
    ["orvofram-5000000000002.png", /is still being written/],
  ];
  try {
    await with_connector(in_snaps, async ({ call }) => {
      for (const [name, message] of cases) {
        const answer = await call("get_snap", { name });
        assert.equal(answer.isError, true, name);
        assert.match(text_of(answer), message, name);
      }
      // The refusals leave the server answering.
      assert.equal((await call("list_snaps", { limit: 1 })).structuredContent.snaps[0].name, "orvofram-5000000000002.png");
    });
  } finally {
    for (const suffix of ["0", "1", "2"]) rmSync(join(snaps, `orvofram-500000000000${suffix}.png`));
  }
});

test("a folder that is unset, missing, not a folder or a link: every tool says so, the server still starts", async () => {
  const file = join(work, "a-file");
  writeFileSync(file, "x");
  const link = join(work, "linked-folder");
  symlinkSync(snaps, link);
  const cases = [
    [{}, /ORVO_FRAMLET_DIR is not set/],
    [{ ORVO_FRAMLET_DIR: "" }, /ORVO_FRAMLET_DIR is not set/],
    [{ ORVO_FRAMLET_DIR: join(work, "missing") }, /No snap has been saved yet \(the snaps folder .*missing does not exist\)/],
    [{ ORVO_FRAMLET_DIR: file }, /is not a folder/],
    [{ ORVO_FRAMLET_DIR: link }, /is a symbolic link; only a real folder is read/],
  ];
  for (const [env, message] of cases) {
    await with_connector(env, async ({ client, call }) => {
      assert.equal((await client.listTools()).tools.length, 4);
      const calls = [["list_snaps", {}], ["get_latest_snap", {}], ["get_snap", { name: "orvofram-1000.png" }]];
      // Waiting for the first snap is fine before the folder exists: the program creates it then.
      if (!env.ORVO_FRAMLET_DIR?.endsWith("missing")) calls.push(["wait_for_next_snap", { timeout_seconds: 1 }]);
      for (const [tool, args] of calls) {
        const answer = await call(tool, args);
        assert.equal(answer.isError, true, `${tool} with ${JSON.stringify(env)}`);
        assert.match(text_of(answer), message, `${tool} with ${JSON.stringify(env)}`);
      }
    });
  }
});

test("waiting returns the snap saved meanwhile once it is written to its end", async () => {
  const name = "orvofram-1734350000001.png";
  const path = join(snaps, name);
  const fresh = make_png(7, 4, [1, 2, 3, 255]);
  try {
    await with_connector(in_snaps, async ({ call }) => {
      const { waiting, begun } = start_waiting(call);
      await begun;
      // Written in two steps, as a save is: the half-written file is not taken.
      writeFileSync(path, fresh.subarray(0, 20));
      await new Promise((resolve) => setTimeout(resolve, 600));
      appendFileSync(path, fresh.subarray(20));
      const image = image_of(await waiting);
      assert.deepEqual(image.bytes, fresh);
      assert.match(image.text, /^orvofram-1734350000001\.png, taken .*, 7×4 pixels$/);
    });
  } finally {
    rmSync(path, { force: true });
  }
});

test("waiting with nothing new ends after the timeout without an image; the snaps already there are not new", async () => {
  await with_connector(in_snaps, async ({ call }) => {
    const answer = await call("wait_for_next_snap", { timeout_seconds: 1 });
    assert.equal(answer.isError, undefined);
    assert.deepEqual(answer.content.map((item) => item.type), ["text"]);
    assert.equal(text_of(answer), "No new snap was saved within 1 seconds.");
  });
});

test("waiting before any snap was saved sees the folder appear with the first one", async () => {
  const later = join(work, "later", "OrvoFramlet");
  await with_connector({ ORVO_FRAMLET_DIR: later }, async ({ call }) => {
    const { waiting, begun } = start_waiting(call);
    await begun;
    mkdirSync(later, { recursive: true });
    writeFileSync(join(later, "orvofram-1.png"), png.middle);
    assert.deepEqual(image_of(await waiting).bytes, png.middle);
  });
});

// A long wait whose first progress report says that the snaps already there are known.
function start_waiting(call) {
  let begun;
  const begun_promise = new Promise((resolve) => (begun = resolve));
  const waiting = call("wait_for_next_snap", { timeout_seconds: 120 }, { onprogress: begun, resetTimeoutOnProgress: true });
  return { waiting, begun: begun_promise };
}
