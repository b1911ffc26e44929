import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { Program, start_tray_host, wait_for, xdotool } from "./support/program.mjs";
import { pick_tray_item } from "./support/tray.mjs";
import { record_events } from "./support/page_events.mjs";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
let tray;
before(async () => (tray = await start_tray_host()));
after(() => tray.stop());

function drag(from, to) {
  xdotool("mousemove", String(from[0]), String(from[1]), "mousedown", "1", "sleep", "0.2",
    "mousemove", String(to[0]), String(to[1]), "sleep", "0.2", "mouseup", "1");
}

async function capture_size(page) {
  const png = Buffer.from((await page.command("get_pending_capture")).value, "base64");
  return [png.readUInt32BE(16), png.readUInt32BE(20)];
}

async function overlay_gone(program) {
  await wait_for("the overlay to close", async () => !(await program.targets()).some((t) => t.url.endsWith("#overlay")));
}

test("Snap to Claude: the capture is followed by auto-claude, after capture-ready", async () => {
  const program = await Program.start();
  try {
    await program.page("/index.html");
    // An editor first, so its page is listening before the capture arrives.
    await pick_tray_item("full");
    const editor = await program.page("#editor");
    await sleep(1000);
    const events = await record_events(editor, ["capture-ready", "auto-claude"]);

    await pick_tray_item("snapclaude");
    await program.page("#overlay");
    drag([40, 40], [240, 140]);
    await overlay_gone(program);
    await wait_for("auto-claude", async () => (await events.list()).includes("auto-claude"));
    assert.deepEqual(await events.list(), ["capture-ready", "auto-claude"]);
    assert.deepEqual(await capture_size(editor), [200, 100]);

    // "Capture Region" clears the flag: no auto-claude this time.
    await pick_tray_item("region");
    await program.page("#overlay");
    drag([40, 40], [140, 90]);
    await overlay_gone(program);
    await sleep(2500);
    assert.deepEqual(await events.list(), ["capture-ready", "auto-claude", "capture-ready"]);
    editor.close();
  } finally {
    await program.stop();
  }
});

test("Repeat Last Capture opens the overlay first, then repeats the rectangle without it", async () => {
  const program = await Program.start();
  try {
    await program.page("/index.html");
    await pick_tray_item("repeatlast");
    await program.page("#overlay");
    drag([300, 300], [420, 380]);
    const editor = await program.page("#editor");
    await overlay_gone(program);
    await sleep(1000);
    const events = await record_events(editor, ["capture-ready"]);

    await pick_tray_item("repeatlast");
    await wait_for("the repeated capture", async () => (await events.list()).length === 1);
    assert.ok(!(await program.targets()).some((t) => t.url.endsWith("#overlay")), "no overlay for a repeat");
    assert.deepEqual(await capture_size(editor), [120, 80]);
    editor.close();
  } finally {
    await program.stop();
  }
});

test("Capture Fullscreen takes the whole first monitor", async () => {
  const program = await Program.start();
  try {
    await program.page("/index.html");
    await pick_tray_item("full");
    const editor = await program.page("#editor");
    assert.deepEqual(await capture_size(editor), [3200, 1080]);
    editor.close();
  } finally {
    await program.stop();
  }
});
