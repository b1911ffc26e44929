// The overlay and the editor as windows on a desktop with two monitors of different sizes
// (LEFT 1920x1080 at 0,0, RIGHT 1280x1024 at 1920,0), run with no window manager and under
// real ones (the session's ORVO_WINDOW_MANAGER). Every input goes through the X server, as
// a user's does; one program serves the whole file.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { Program, wait_for, xdotool } from "./support/program.mjs";
import { coordinate_colour, paint_root_coordinates } from "./support/screen_pattern.mjs";
import { overlay_gone } from "./support/overlay.mjs";
import { editor_window, focused_window, overlay_window, root_info, window_info, window_manager } from "./support/x11_windows.mjs";

const union = { x: 0, y: 0, width: 3200, height: 1080 };
let program;
let main;

before(async () => {
  paint_root_coordinates(3200, 1080);
  program = await Program.start();
  main = await program.page("/index.html");
});
after(async () => {
  main.close();
  await program.stop();
});

function drag(from, to) {
  xdotool("mousemove", String(from[0]), String(from[1]), "mousedown", "1", "sleep", "0.1",
    "mousemove", String((from[0] + to[0]) >> 1), String((from[1] + to[1]) >> 1), "sleep", "0.1",
    "mousemove", String(to[0]), String(to[1]), "sleep", "0.1", "mouseup", "1");
}

async function open_overlay() {
  xdotool("key", "ctrl+shift+p");
  const page = await program.page("#overlay");
  page.close();
  return overlay_window();
}

// The pending capture against the desktop it was cut from: its size, and every pixel whose
// colour is not that of the desktop pixel at its place (a veil, a frame, a shifted picture).
// Decoded in the editor's page: the hidden main window's page decodes no images.
async function capture_against_desktop([left, top]) {
  const value = (await main.command("get_pending_capture")).value;
  const editor = await program.page("#editor");
  const result = await editor.evaluate(`(async () => {
    const image = new Image();
    image.src = "data:image/png;base64," + ${JSON.stringify(value)};
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width; canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, image.width, image.height).data;
    const colour = ${coordinate_colour.toString()};
    let wrong = 0, first = null;
    for (let y = 0; y < image.height; y++) {
      for (let x = 0; x < image.width; x++) {
        const i = (y * image.width + x) * 4;
        const want = colour(${left} + x, ${top} + y);
        if (data[i] !== want[0] || data[i + 1] !== want[1] || data[i + 2] !== want[2] || data[i + 3] !== 255) {
          if (!first) first = { at: [x, y], got: Array.from(data.slice(i, i + 4)), want };
          wrong++;
        }
      }
    }
    return { size: [image.width, image.height], wrong, first };
  })()`);
  editor.close();
  return result;
}

// The rectangle must differ from the last one's: an unchanged screen gives the same text.
async function capture_by_drag(from, to) {
  const before = (await main.command("get_pending_capture")).value;
  await open_overlay();
  drag(from, to);
  await overlay_gone(program);
  await wait_for("the new capture", async () => (await main.command("get_pending_capture")).value !== before);
}

async function assert_captured(from, to) {
  const result = await capture_against_desktop(from);
  assert.deepEqual(result.size, [to[0] - from[0], to[1] - from[1]]);
  assert.equal(result.wrong, 0, `pixels unlike the desktop, first ${JSON.stringify(result.first)}`);
}

function assert_overlay_window(overlay) {
  assert.deepEqual([overlay.x, overlay.y, overlay.width, overlay.height], [union.x, union.y, union.width, union.height]);
  for (const state of ["_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"]) {
    assert.ok(overlay.net_wm_state.includes(state), `${state} in ${overlay.net_wm_state}`);
  }
  assert.ok(!root_info().clients.includes(overlay.id), "the overlay is in no task list");
}

// Waits until the check holds or the time is up; the assertions after it say what is wrong.
const settle = (what, check) => wait_for(what, check, 10000).catch(() => {});

test("the overlay covers the monitor union, out of the task list, with the keyboard", async () => {
  const overlay = await open_overlay();
  // Where a window manager moved it when mapping it, the overlay must come back.
  await settle("the overlay over the union", () => {
    const now = window_info(String(overlay.id));
    return now && now.x === union.x && now.y === union.y && now.width === union.width && now.height === union.height;
  });
  assert_overlay_window(window_info(String(overlay.id)));
  await settle("the overlay focused", () => focused_window() === overlay.id);
  assert.equal(focused_window(), overlay.id);
  xdotool("key", "Escape");
  await overlay_gone(program);
  // Closed, it leaves the screen and the keyboard, whether it is unmapped or kept mapped
  // beside the screens for the next opening.
  const on_screen = () => {
    const now = window_info(String(overlay.id));
    return Boolean(now?.viewable && now.x < union.x + union.width && now.x + now.width > union.x &&
      now.y < union.y + union.height && now.y + now.height > union.y);
  };
  await settle("the overlay off the screen", () => !on_screen() && focused_window() !== overlay.id);
  assert.equal(on_screen(), false, "the closed overlay covers no screen");
  assert.notEqual(focused_window(), overlay.id, "the closed overlay keeps no keyboard");
});

test("a drag on either monitor captures the desktop under it; the editor, then the overlay, has the keyboard", async () => {
  await capture_by_drag([300, 300], [800, 600]);
  await assert_captured([300, 300], [800, 600]);
  const editor = await editor_window();
  await wait_for("the editor focused", () => focused_window() === editor.id, 10000);
  // From the focused editor, the overlay takes the keyboard (Escape reaches it).
  const overlay = await open_overlay();
  await wait_for("the overlay focused", () => focused_window() === overlay.id, 10000);
  xdotool("key", "Escape");
  await overlay_gone(program);
  // Out of the way of the next captures, which are compared with the desktop beneath.
  xdotool("windowmove", String(editor.id), "0", "0");

  await capture_by_drag([2100, 50], [2700, 1000]);
  await assert_captured([2100, 50], [2700, 1000]);
});

// Reopened within a quarter second of the capture that closed it, while that closing is
// still under way, the overlay must freeze the desktop anew and not its own last frame,
// whether its kept window or a window of its own serves the opening. The attempt is
// repeated when the machine is too slow to press the shortcut within that time.
test("an overlay reopened at once keeps its own frozen frame: the next capture holds no overlay", async (t) => {
  for (let attempt = 0; attempt < 3; attempt++) {
    const before = (await main.command("get_pending_capture")).value;
    await open_overlay();
    drag([2200, 100], [2400, 200]);
    // Without pause: the capture closes the overlay in the same step that stores it.
    while ((await main.command("get_pending_capture")).value === before);
    const closed_at = Date.now();
    xdotool("key", "ctrl+shift+p");
    const reopened_at_once = Date.now() - closed_at < 250;
    (await program.page("#overlay")).close();
    drag([2300, 400], [2700, 700]);
    await overlay_gone(program);
    if (!reopened_at_once) continue;
    await wait_for("the second capture", async () => (await capture_against_desktop([2300, 400])).size[0] === 400);
    await assert_captured([2300, 400], [2700, 700]);
    return;
  }
  t.skip("the shortcut never came within a quarter second of the closing");
});

test("a capture brings the minimised editor back, focused", { skip: !window_manager && "no window manager" }, async () => {
  const editor = await editor_window();
  xdotool("windowminimize", String(editor.id));
  await wait_for("the editor iconic", () => window_info(String(editor.id)).wm_state === "Iconic");

  await capture_by_drag([2000, 500], [2100, 600]);
  await wait_for("the editor normal and focused", () => {
    const now = window_info(String(editor.id));
    return now.wm_state === "Normal" && now.viewable && focused_window() === editor.id && root_info().active === editor.id;
  }, 10000);
});

test("a capture brings the editor from another workspace to this one, focused", { skip: !window_manager && "no window manager" }, async () => {
  const editor = await editor_window();
  xdotool("set_desktop_for_window", String(editor.id), "2");
  await wait_for("the editor on workspace 2", () => {
    const now = window_info(String(editor.id));
    return now.desktop === 2 && !now.viewable;
  });

  await capture_by_drag([2000, 500], [2150, 650]);
  await wait_for("the editor on the current workspace and focused", () => {
    const now = window_info(String(editor.id));
    return now.desktop === root_info().desktop && now.viewable && focused_window() === editor.id &&
      root_info().active === editor.id;
  }, 10000);
});
