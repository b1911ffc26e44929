// The whole road into the editor: a capture by drag, an arrow drawn on it, and the history.
import { execFileSync } from "node:child_process";
import { test } from "node:test";
import assert from "node:assert/strict";
import { Program, wait_for } from "./support/program.mjs";
import { mouse_click, mouse_drag } from "./support/cdp.mjs";
import { colour_at, paint_root_coordinates, paint_root_stripes, position_of } from "./support/screen_pattern.mjs";
import { capture_by_drag } from "./support/overlay.mjs";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const arrow_colour = [0xef, 0x44, 0x44];
const thumb_size = [228, 144];

const history_thumbnails = (editor) =>
  editor.evaluate(`[...document.querySelectorAll("img")].map((img) => img.src).filter((src) => src.startsWith("data:image/jpeg"))`);

// Where a canvas point lands in the thumbnail: the whole canvas scaled to fit, centred.
function thumb_point([width, height], [x, y]) {
  const scale = Math.min(thumb_size[0] / width, thumb_size[1] / height);
  return [Math.round((thumb_size[0] - width * scale) / 2 + x * scale), Math.round((thumb_size[1] - height * scale) / 2 + y * scale)];
}

function thumb_pixels(editor, thumb, points) {
  return editor.evaluate(`(async () => {
    const image = new Image();
    image.src = ${JSON.stringify(thumb)};
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width; canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    return ${JSON.stringify(points)}.map(([x, y]) => Array.from(context.getImageData(x, y, 1, 1).data.slice(0, 3)));
  })()`);
}

// The thumbnails are JPEGs: colours come back only near what was drawn.
function assert_near(actual, expected, what) {
  assert.ok(actual.every((value, i) => Math.abs(value - expected[i]) <= 40), `${what}: ${actual} is not near ${expected}`);
}

async function element_centre(editor, selector) {
  return editor.evaluate(`(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
}

// Starts the program, captures the dragged rectangle and hands over the editor showing it.
async function with_editor_after_drag(from, to, use) {
  const program = await Program.start();
  try {
    await program.page("/index.html");
    await capture_by_drag(program, from, to);
    const editor = await program.page("#editor");
    await use(editor);
    editor.close();
  } finally {
    await program.stop();
  }
}

test("a capture makes one history entry and its thumbnail shows the arrow drawn on it", async () => {
  paint_root_stripes(3200, 1080);
  // Desktop 55..94 x 100..139: all of it inside one green stripe.
  await with_editor_after_drag([55, 100], [95, 140], async (editor) => {
    const size = await wait_for("the capture on the canvas", () =>
      editor.evaluate(`(() => { const c = document.querySelector("canvas"); return c.width === 40 ? [c.width, c.height] : null; })()`));
    assert.deepEqual(size, [40, 40]);
    // Past the delayed "capture-ready" that repeats the pulled capture.
    await sleep(1500);
    const before = await history_thumbnails(editor);
    assert.equal(before.length, 1);
    const [first] = before;

    await mouse_click(editor, await element_centre(editor, 'button[title="Rectangle"]'));
    await mouse_click(editor, await element_centre(editor, 'button[title="Arrow"]'));
    const canvas_box = await editor.evaluate(`(() => { const r = document.querySelector("canvas").getBoundingClientRect(); return [r.left, r.top, r.width / 40]; })()`);
    const at = ([x, y]) => [canvas_box[0] + x * canvas_box[2], canvas_box[1] + y * canvas_box[2]];
    await mouse_drag(editor, at([5, 5]), at([35, 35]));

    const thumbnails = await wait_for("the thumbnail to change", async () => {
      const now = await history_thumbnails(editor);
      return now[0] !== first ? now : null;
    });
    assert.equal(thumbnails.length, 1);
    // On the shaft, inside the head, and a corner the arrow does not reach.
    const probes = [[15, 15], [29, 29], [32, 6]].map((point) => thumb_point(size, point));
    const [shaft, head, corner] = await thumb_pixels(editor, thumbnails[0], probes);
    assert_near(shaft, arrow_colour, "the shaft");
    assert_near(head, arrow_colour, "the head");
    assert_near(corner, colour_at(55), "beside the arrow");
    const [head_before] = await thumb_pixels(editor, first, [probes[1]]);
    assert_near(head_before, colour_at(55), "the first thumbnail");
  });
});

test("a screen-sized capture reaches the editor's canvas pixel for pixel, across its strip seams", async () => {
  // Large enough to be encoded, and decoded, in many strips; every pixel says where it is.
  paint_root_coordinates(3200, 1080);
  await with_editor_after_drag([0, 0], [3000, 1000], async (editor) => {
    await wait_for("the capture on the canvas", () =>
      editor.evaluate(`document.querySelector("canvas").width === 3000`));
    const columns = [0, 1501, 2999];
    const rows = await editor.evaluate(`(() => {
      const context = document.querySelector("canvas").getContext("2d");
      return ${JSON.stringify(columns)}.map((x) => Array.from(context.getImageData(x, 0, 1, 1000).data));
    })()`);
    columns.forEach((x, i) => {
      const wrong = [];
      for (let y = 0; y < 1000; y++) {
        const at = position_of(rows[i].slice(y * 4, y * 4 + 3));
        if (at[0] !== x || at[1] !== y || rows[i][y * 4 + 3] !== 255) wrong.push(`(${x}, ${y}) shows ${at}`);
      }
      assert.deepEqual(wrong.slice(0, 5), [], `column ${x}`);
    });
  });
});

test("text extraction runs in the program's own web engine and puts the text on the clipboard", async () => {
  paint_root_stripes(3200, 1080);
  await with_editor_after_drag([55, 100], [95, 140], async (editor) => {
    await sleep(1500);
    // A capture of printed words, drawn by the page and delivered as the program delivers one.
    await editor.evaluate(`(async () => {
      const canvas = document.createElement("canvas");
      canvas.width = 520; canvas.height = 120;
      const context = canvas.getContext("2d");
      context.fillStyle = "#fff"; context.fillRect(0, 0, 520, 120);
      context.fillStyle = "#000"; context.font = "48px sans-serif"; context.textBaseline = "middle";
      context.fillText("Hello World 42", 24, 60);
      const transport = await window.__orvoTransport;
      transport.send(JSON.stringify({ id: 700000001, cmd: "plugin:event|emit", args: { event: "capture-ready", payload: canvas.toDataURL("image/png").split(",")[1] } }));
    })()`);
    await wait_for("the words on the canvas", () => editor.evaluate(`document.querySelector("canvas").width === 520`));
    const extract = await editor.evaluate(`(() => { const b = [...document.querySelectorAll("button")].find((b) => b.textContent === "Extract Text"); const r = b.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
    await mouse_click(editor, extract);
    const clipboard = () => {
      try {
        return execFileSync("xclip", ["-o", "-selection", "clipboard"], { encoding: "utf8", timeout: 5000 }).trim();
      } catch {
        return "";
      }
    };
    const text = await wait_for("the recognised text on the clipboard", () => (clipboard() === "Hello World 42" ? clipboard() : null));
    assert.equal(text, "Hello World 42");
  });
});
