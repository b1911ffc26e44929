// The capture overlay, opened the way a user does (the global shortcut) and driven through
// its page.
import { wait_for, xdotool } from "./program.mjs";
import { mouse_drag } from "./cdp.mjs";

export async function overlay_gone(program) {
  await wait_for("the overlay to close", async () => (await program.open_targets("#overlay")).length === 0);
}

export async function open_overlay(program) {
  xdotool("key", "ctrl+shift+p");
  return program.page("#overlay");
}

// A drag on a fresh overlay, in its page's CSS pixels; resolves once the overlay is gone.
export async function capture_by_drag(program, from, to) {
  const overlay = await open_overlay(program);
  await mouse_drag(overlay, from, to);
  await overlay_gone(program);
  overlay.close();
}
