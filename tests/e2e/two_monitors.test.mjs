// Two monitors of different sizes side by side: LEFT 1920x1080 at 0,0 and RIGHT 1280x1024
// at 1920,0, so the union is 3200x1080 with a strip under RIGHT that no monitor shows.
import { test } from "node:test";
import assert from "node:assert/strict";
import { Program, wait_for } from "./support/program.mjs";
import { colour_at, paint_root_stripes } from "./support/screen_pattern.mjs";
import { capture_pixels, capture_row } from "./support/capture_image.mjs";
import { mouse_drag } from "./support/cdp.mjs";
import { capture_by_drag, open_overlay, overlay_gone } from "./support/overlay.mjs";

async function captured_size(page, size) {
  await wait_for(`a ${size.join(" x ")} capture`, async () => {
    const { width, height } = await capture_pixels(page, []);
    return width === size[0] && height === size[1];
  });
}

test("the overlay spans both monitors and captures across the seam and beside the shorter one", async () => {
  paint_root_stripes(3200, 1080);
  const program = await Program.start();
  try {
    const main = await program.page("/index.html");
    const overlay = await open_overlay(program);
    assert.deepEqual(await overlay.evaluate("[window.innerWidth, window.innerHeight]"), [3200, 1080]);
    // Desktop x 1870..1969 at y 120: every column is the stripe that was painted there,
    // with no seam, shift or gap at x 1920.
    await mouse_drag(overlay, [1870, 100], [1970, 140]);
    await overlay_gone(program);
    overlay.close();
    const editor = await program.page("#editor");
    await captured_size(editor, [100, 40]);
    const row = await capture_row(editor, 20, 100);
    assert.deepEqual(row, row.map((_, x) => [...colour_at(1870 + x), 255]));

    // Desktop 1820..2019 x 1000..1069: below y 1024 only LEFT shows anything.
    await capture_by_drag(program, [1820, 1000], [2020, 1070]);
    await captured_size(editor, [200, 70]);
    const probes = [
      [[50, 40], [...colour_at(1870), 255]],
      [[99, 40], [...colour_at(1919), 255]],
      [[150, 23], [...colour_at(1970), 255]],
      [[199, 0], [...colour_at(2019), 255]],
    ];
    const { pixels } = await capture_pixels(editor, probes.map(([point]) => point));
    assert.deepEqual(pixels, probes.map(([, colour]) => colour));
    const uncovered = [[100, 24], [150, 24], [199, 69], [120, 40]];
    const alphas = (await capture_pixels(editor, uncovered)).pixels.map((pixel) => pixel[3]);
    assert.deepEqual(alphas, [0, 0, 0, 0]);
    editor.close();
    main.close();
  } finally {
    await program.stop();
  }
});
