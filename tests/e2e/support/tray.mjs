// The program's tray icon and its menu, used the way a user does: a click on the icon, then
// the keyboard (the menu opens with no item active; Down moves to the next item).
import { wait_for, xdotool } from "./program.mjs";

const items = ["region", "full", "snapclaude", "repeatlast", "quit"];

// The program's windows share its class name; the icon is the small one the tray embeds.
export function tray_icon_window() {
  return wait_for("the tray icon", () => {
    let ids;
    try {
      ids = xdotool("search", "--onlyvisible", "--classname", "orvo-framlet").split("\n");
    } catch {
      return null;
    }
    return ids.find((id) => {
      const size = /Geometry: (\d+)x(\d+)/.exec(xdotool("getwindowgeometry", id));
      return size && Number(size[1]) <= 64 && Number(size[2]) <= 64;
    });
  });
}

export async function open_tray_menu(button = "3") {
  const icon = await tray_icon_window();
  xdotool("mousemove", "--window", icon, "4", "4", "click", button);
  await new Promise((resolve) => setTimeout(resolve, 600));
}

export async function pick_tray_item(id) {
  await open_tray_menu();
  const downs = Array(items.indexOf(id) + 1).fill("Down");
  xdotool("key", "--delay", "80", ...downs, "Return");
}
