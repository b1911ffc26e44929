// The program's tray icon and its menu, used the way a user does: a click on the icon, then
// the keyboard (the menu opens with no item active; Down moves to the next item).
import { wait_for, windows_of_class, xdotool } from "./program.mjs";

const items = ["region", "full", "snapclaude", "repeatlast", "quit"];

// The program's windows share its class name; the icon is the small one the tray embeds.
export function tray_icon_window() {
  return wait_for("the tray icon", () =>
    program_windows().find((id) => {
      const size = /Geometry: (\d+)x(\d+)/.exec(xdotool("getwindowgeometry", id));
      return size && Number(size[1]) <= 64 && Number(size[2]) <= 64;
    }),
  );
}

const program_windows = () => windows_of_class("orvo-framlet", { visible: true });

export async function open_tray_menu(button = "3") {
  const icon = await tray_icon_window();
  const shown = program_windows().length;
  xdotool("mousemove", "--window", icon, "4", "4", "click", button);
  // The menu is one more of the program's windows on the screen.
  await wait_for("the tray menu", () => program_windows().length > shown);
}

export async function pick_tray_item(id) {
  await open_tray_menu();
  const downs = Array(items.indexOf(id) + 1).fill("Down");
  xdotool("key", "--delay", "80", ...downs, "Return");
}
