import { test } from "node:test";
import assert from "node:assert/strict";
import { Program, wait_for, xdotool } from "./support/program.mjs";
import { colour_at, paint_root_stripes } from "./support/screen_pattern.mjs";
import { capture_pixels } from "./support/capture_image.mjs";
import { overlay_gone } from "./support/overlay.mjs";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function drag(from, to) {
  xdotool("mousemove", String(from[0]), String(from[1]), "mousedown", "1", "sleep", "0.2",
    "mousemove", String((from[0] + to[0]) >> 1), String((from[1] + to[1]) >> 1), "sleep", "0.2",
    "mousemove", String(to[0]), String(to[1]), "sleep", "0.2", "mouseup", "1");
}

test("Ctrl+Shift+P, a drag, and the editor holds what was under the veil", async () => {
  paint_root_stripes(3200, 1080);
  const program = await Program.start();
  try {
    await program.page("/index.html");
    xdotool("key", "ctrl+shift+p");
    const overlay = await program.page("#overlay");
    // A second press while it is open makes no second overlay.
    xdotool("key", "ctrl+shift+p");
    await sleep(300);
    assert.equal((await program.open_targets("#overlay")).length, 1);

    drag([105, 100], [305, 250]);
    const editor = await program.page("#editor");
    await overlay_gone(program);
    const { width, height, pixels } = await capture_pixels(editor, [[0, 0], [44, 10], [45, 10], [199, 149]]);
    assert.deepEqual([width, height], [200, 150]);
    // Desktop x 105, 149, 150, 304: the stripes as painted, fully opaque, no veil over them.
    assert.deepEqual(pixels, [[...colour_at(105), 255], [...colour_at(149), 255], [...colour_at(150), 255], [...colour_at(304), 255]]);
    overlay.close();
    editor.close();
  } finally {
    await program.stop();
  }
});

test("Escape closes the overlay and an empty region keeps it open", async () => {
  const program = await Program.start();
  try {
    const main = await program.page("/index.html");
    xdotool("key", "ctrl+shift+p");
    const overlay = await program.page("#overlay");
    const empty = await overlay.call("capture_region", { x: 3200, y: 0, w: 10, h: 10 });
    assert.deepEqual([empty.ok, empty.value], [false, "Empty region"]);
    await sleep(300);
    assert.equal((await program.open_targets("#overlay")).length, 1, "the overlay stays open");
    xdotool("key", "Escape");
    await overlay_gone(program);
    assert.equal((await main.call("get_pending_capture")).value, null);
    main.close();
  } finally {
    await program.stop();
  }
});
