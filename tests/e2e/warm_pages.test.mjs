// The overlay and the editor open on pages the program keeps loaded: what a user sees of
// each opening is a fresh window, and a page kept loaded is no window at all.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { Program, wait_for, xdotool } from "./support/program.mjs";
import { connect_page } from "./support/cdp.mjs";
import { capture_by_drag, overlay_gone } from "./support/overlay.mjs";
import { paint_root_dark_squares } from "./support/screen_pattern.mjs";
import { watch_until_veiled } from "./support/screen_watch.mjs";
import { record_events } from "./support/page_events.mjs";

const screen = [3200, 1080];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const history_thumbnails = (editor) =>
  editor.evaluate(`[...document.querySelectorAll("img")].map((img) => img.src).filter((src) => src.startsWith("data:image/jpeg"))`);

// The kept pages, once loaded and with their windows closed.
async function warm_page(program, suffix) {
  const target = await wait_for(`a kept page ending in ${suffix}`, async () => {
    for (const candidate of (await program.targets()).filter((t) => t.url.endsWith(suffix))) {
      const page = await connect_page(candidate.webSocketDebuggerUrl);
      if (await page.evaluate("window.__orvoWindowOpen === false && document.visibilityState === 'hidden' && document.title === 'Orvo Framlet'")) return page;
      page.close();
    }
    return null;
  });
  return target;
}

function press_partway(from, to) {
  xdotool("mousemove", String(from[0]), String(from[1]), "mousedown", "1", "mousemove", String(to[0]), String(to[1]));
}

// The manager is up once it owns the screen's window-manager selection.
async function with_window_manager(name, body) {
  if (!name) return body();
  const manager = spawn(name, [], { stdio: "ignore" });
  try {
    await wait_for(`${name} to manage the screen`, () => {
      try {
        return execFileSync("xprop", ["-root", "_NET_SUPPORTING_WM_CHECK"], { encoding: "utf8" }).includes("window id");
      } catch {
        return false;
      }
    });
    return await body();
  } finally {
    manager.kill("SIGTERM");
  }
}

for (const manager of [null, "openbox"]) {
  const under = manager ? ` under ${manager}` : "";

  test(`each opening of the overlay starts afresh, veiled over the frozen screen, never white${under}`, async () => {
    paint_root_dark_squares(...screen);
    await with_window_manager(manager, async () => {
      const program = await Program.start();
      try {
        await program.page("/index.html");
        (await warm_page(program, "#overlay")).close();
        // Inside and outside the selection left behind, on the same rows, and far corners.
        const points = [[500, 400], [150, 400], [3100, 60], [60, 1000]];
        // The second closing is not waited for: the third opening may come while the page is
        // still drawing itself closed.
        for (const [opening, leave, put_away] of [[1, "Escape", true], [2, "Escape", false], [3, null]]) {
          // Watched on after the veil came: it must not lift again, not even for one frame.
          const seen = await watch_until_veiled(points, () => xdotool("key", "ctrl+shift+p"), { hold_ms: 600 });
          assert.equal(seen.white, false, `opening ${opening}: no white frame`);
          assert.deepEqual(seen.states.at(-1), "1111", `opening ${opening}: veiled everywhere`);
          assert.equal(seen.states.indexOf("1111"), seen.states.length - 1, `opening ${opening}: the veil stays once it came (${seen.states} at ${seen.times} ms)`);
          // A selection showing would leave its inside clear while the veil is up around it.
          assert.ok(!seen.states.some((state) => state[0] === "0" && state[1] === "1"), `opening ${opening}: no earlier selection (${seen.states})`);
          if (!leave) break;
          // Left in the middle of a drag, by a key that reaches the page without a click first:
          // the page was dragging when its window closed.
          press_partway([300, 250], [700, 550]);
          await wait_for("the selection to show", async () => {
            const page = await program.page("#overlay");
            try {
              return await page.evaluate(`(() => { const c = document.querySelector("canvas"); return c.getContext("2d").getImageData(500, 400, 1, 1).data[3] === 0; })()`);
            } finally {
              page.close();
            }
          });
          xdotool("key", leave);
          await overlay_gone(program);
          xdotool("mouseup", "1");
          // Put away: the window has left the screen and the page is kept, hidden.
          if (put_away) (await warm_page(program, "#overlay")).close();
        }
      } finally {
        await program.stop();
      }
    });
  });
}

test("a kept page is no window: no look-up finds it and no event reaches it", async () => {
  const program = await Program.start();
  try {
    const main = await program.page("/index.html");
    const kept_editor = await warm_page(program, "#editor");
    const main_events = await record_events(main, ["probe-event"]);
    const kept_events = await record_events(kept_editor, ["probe-event"]);
    await main.call("plugin:event|emit", { event: "probe-event", payload: 1 });
    await wait_for("the main page's event", async () => (await main_events.list()).length === 1);
    assert.deepEqual(await kept_events.list(), [], "nothing for the kept page");

    // Its own close finds no window to close.
    assert.equal((await kept_editor.call("plugin:window|close")).ok, true);
    // No editor window is found, so a capture builds one, on the kept page: one editor view.
    const capture = await main.call("capture_region", { x: 10, y: 10, w: 50, h: 40 });
    assert.equal(capture.ok, true);
    const editor = await program.page("#editor");
    assert.equal(await editor.evaluate("document.visibilityState"), "visible");
    assert.equal((await program.targets()).filter((t) => t.url.endsWith("#editor")).length, 1);
    assert.deepEqual(await kept_events.list(), [], "the page's subscriptions from before its opening are gone");
    kept_editor.close();
    editor.close();
    main.close();
  } finally {
    await program.stop();
  }
});

test("the editor closed and a capture again: a new editor with only the new capture", async () => {
  const program = await Program.start();
  try {
    const main = await program.page("/index.html");
    for (const [round, size] of [[1, [200, 100]], [2, [120, 90]]]) {
      await capture_by_drag(program, [100, 100], [100 + size[0], 100 + size[1]]);
      const editor = await program.page("#editor");
      await wait_for(`round ${round}: the capture in the history`, async () => (await history_thumbnails(editor)).length > 0);
      // Past the repeated delivery of a new editor's first capture: still one entry, so
      // nothing of the editor's earlier opening came back.
      await sleep(1000);
      assert.equal((await history_thumbnails(editor)).length, 1, `round ${round}`);
      await editor.call("plugin:window|close");
      await wait_for("the editor to close", async () => (await program.open_targets("#editor")).length === 0);
      editor.close();
    }
    main.close();
  } finally {
    await program.stop();
  }
});

test("the loop ends when the last window closes; kept pages keep nothing running", async () => {
  const program = await Program.start();
  const main = await program.page("/index.html");
  (await warm_page(program, "#overlay")).close();
  (await warm_page(program, "#editor")).close();
  await capture_by_drag(program, [100, 100], [300, 250]);
  const editor = await program.page("#editor");
  // The hidden main window goes first: the open editor still keeps the loop.
  await main.call("plugin:window|close").catch(() => undefined);
  await wait_for("the main window to close", async () => (await program.open_targets("/index.html")).length === 0);
  const running = await Promise.race([program.exited, new Promise((resolve) => setTimeout(() => resolve("running"), 1000))]);
  assert.equal(running, "running");
  await editor.call("plugin:window|close").catch(() => undefined);
  const exit = await Promise.race([program.exited, new Promise((resolve) => setTimeout(() => resolve("running"), 20000))]);
  assert.deepEqual(exit, { code: 0, signal: null });
});
