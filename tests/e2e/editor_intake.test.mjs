// Captures reaching the editor through the tray, as a user makes them.
import { execFileSync } from "node:child_process";
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { Program, start_tray_host, wait_for } from "./support/program.mjs";
import { pick_tray_item } from "./support/tray.mjs";
import { mouse_drag } from "./support/cdp.mjs";
import { capture_by_drag, overlay_gone } from "./support/overlay.mjs";
import { paint_root_coordinates, paint_root_stripes } from "./support/screen_pattern.mjs";

// The editor page's own bound for the first capture's delayed event (frontend/src/editor/delivery_gate.ts).
const twin_window_ms = 5000;
let tray;
before(async () => (tray = await start_tray_host()));
after(() => tray.stop());

const history_size = (editor) => editor.evaluate(`document.querySelectorAll("img").length`);

test("Repeat Last Capture of an unchanged screen makes a second history entry", async () => {
  paint_root_stripes(3200, 1080);
  const program = await Program.start();
  try {
    const main = await program.page("/index.html");
    // Top right: away from the editor window and from the tray menu at the bottom right.
    await capture_by_drag(program, [2600, 100], [2800, 250]);
    const editor = await program.page("#editor");
    await wait_for("the first entry", async () => (await history_size(editor)) === 1);
    // Past the first capture's delayed event, whether it reached the page or was lost. The
    // page's bound counts from its mount, which came before the first entry showed.
    const first_seen = await editor.evaluate(`performance.now()`);
    await wait_for("the delayed event's time", () => editor.evaluate(`performance.now() > ${first_seen + twin_window_ms}`));
    assert.equal(await history_size(editor), 1);
    const first = (await main.command("get_pending_capture")).value;

    await pick_tray_item("repeatlast");
    await wait_for("the second entry", async () => (await history_size(editor)) === 2);
    assert.equal((await main.command("get_pending_capture")).value, first, "the screen did not change, nor did the capture");
    editor.close();
    main.close();
  } finally {
    await program.stop();
  }
});

// The image on the system clipboard as width and height; null while it holds none.
function clipboard_image_size() {
  try {
    const png = execFileSync("xclip", ["-o", "-selection", "clipboard", "-t", "image/png"], { timeout: 5000 });
    return png.length > 24 ? [png.readUInt32BE(16), png.readUInt32BE(20)] : null;
  } catch {
    return null;
  }
}

test("Snap to Claude puts the large capture it just took on the clipboard, not the one shown before", async () => {
  paint_root_coordinates(3200, 1080);
  const program = await Program.start();
  try {
    await program.page("/index.html");
    await capture_by_drag(program, [2600, 100], [2800, 200]);
    const editor = await program.page("#editor");
    await wait_for("the first capture on the canvas", () => editor.evaluate(`document.querySelector("canvas").width === 200`));

    await pick_tray_item("snapclaude");
    const overlay = await program.page("#overlay");
    await mouse_drag(overlay, [0, 0], [3000, 1000]);
    await overlay_gone(program);
    const size = await wait_for("an image on the clipboard", () => clipboard_image_size(), 120000);
    assert.deepEqual(size, [3000, 1000]);
    editor.close();
  } finally {
    await program.stop();
  }
});
