// The program under a 1.5 scale: pages work in CSS pixels, captures in physical ones.
import { test } from "node:test";
import assert from "node:assert/strict";
import { Program } from "./support/program.mjs";
import { mouse_drag } from "./support/cdp.mjs";
import { paint_root_coordinates, position_of } from "./support/screen_pattern.mjs";
import { capture_pixels } from "./support/capture_image.mjs";
import { open_overlay, overlay_gone } from "./support/overlay.mjs";

test("at scale 1.5 the overlay covers the screen and a CSS selection captures its physical pixels", async () => {
  paint_root_coordinates(3200, 1080);
  const program = await Program.start({ env: { QT_SCALE_FACTOR: "1.5" } });
  try {
    await program.page("/index.html");
    const overlay = await open_overlay(program);
    const [width, height, ratio] = await overlay.evaluate("[window.innerWidth, window.innerHeight, window.devicePixelRatio]");
    assert.equal(ratio, 1.5);
    assert.ok(Math.abs(width * ratio - 3200) <= 1.5 && Math.abs(height * ratio - 1080) <= 1.5, `${width} x ${height} CSS px`);

    // CSS (10, 21) to (210, 121) is physical 15, 31.5 → 32, 300 x 150.
    await mouse_drag(overlay, [10, 21], [210, 121]);
    await overlay_gone(program);
    const editor = await program.page("#editor");
    const corners = [[0, 0], [299, 0], [0, 149], [299, 149], [150, 75]];
    const capture = await capture_pixels(editor, corners);
    assert.deepEqual([capture.width, capture.height], [300, 150]);
    assert.deepEqual(capture.pixels.map((pixel) => pixel[3]), [255, 255, 255, 255, 255]);
    assert.deepEqual(capture.pixels.map(position_of), [[15, 32], [314, 32], [15, 181], [314, 181], [165, 107]]);
    overlay.close();
    editor.close();
  } finally {
    await program.stop();
  }
});
