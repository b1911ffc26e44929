// The program's windows as the X server and the window manager see them: place, map state,
// ICCCM/EWMH properties and the keyboard focus, read with xwininfo, xprop and xdotool.
import { execFileSync } from "node:child_process";
import { wait_for, xdotool } from "./program.mjs";

// The session's window manager ("openbox", "fluxbox"), or none.
export const window_manager = process.env.ORVO_WINDOW_MANAGER || null;

function run(tool, args) {
  try {
    return execFileSync(tool, args, { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
  } catch {
    return null;
  }
}

function atoms_of(text, name) {
  const line = new RegExp(`^${name}\\(ATOM\\) = (.*)$`, "m").exec(text ?? "");
  return line ? line[1].split(", ") : [];
}

function number_of(text, name) {
  const line = new RegExp(`^${name}\\([A-Z_]+\\)(?: = |: window id # )([0-9a-fx]+)`, "m").exec(text ?? "");
  return line ? Number(line[1]) : null;
}

// One window, or null once it has been destroyed.
export function window_info(id) {
  const geometry = run("xwininfo", ["-id", id]);
  if (geometry === null) return null;
  const field = (name) => new RegExp(`${name}:\\s+(.*)`).exec(geometry)?.[1];
  const props = run("xprop", ["-id", id, "WM_NAME", "WM_STATE", "_NET_WM_STATE", "_NET_WM_DESKTOP"]) ?? "";
  const state = /window state: (\w+)/.exec(props);
  return {
    id: Number(id),
    x: Number(field("Absolute upper-left X")),
    y: Number(field("Absolute upper-left Y")),
    width: Number(field("Width")),
    height: Number(field("Height")),
    viewable: field("Map State") === "IsViewable",
    override_redirect: field("Override Redirect State") === "yes",
    name: /^WM_NAME\([A-Z0-9_]+\) = "(.*)"$/m.exec(props)?.[1] ?? "",
    wm_state: state ? state[1] : null,
    net_wm_state: atoms_of(props, "_NET_WM_STATE"),
    desktop: number_of(props, "_NET_WM_DESKTOP"),
  };
}

export function program_windows() {
  const ids = run("xdotool", ["search", "--classname", "orvo-framlet"]);
  if (!ids) return [];
  return ids.trim().split("\n").map(window_info).filter((info) => info && info.width > 64);
}

// The region-select window on screen (it has no title).
export function overlay_window() {
  return wait_for("the overlay window on screen", () =>
    program_windows().find((info) => info.viewable && info.name === ""));
}

// The editor (titled like the hidden main window, which is never mapped).
export function editor_window() {
  return wait_for("the editor window", () =>
    program_windows().find((info) => info.name === "Orvo Framlet" && (info.viewable || info.wm_state)));
}

export function root_info() {
  const props = run("xprop", ["-root", "_NET_ACTIVE_WINDOW", "_NET_CURRENT_DESKTOP", "_NET_CLIENT_LIST"]) ?? "";
  const clients = /^_NET_CLIENT_LIST\(WINDOW\): window id # (.*)$/m.exec(props);
  return {
    active: number_of(props, "_NET_ACTIVE_WINDOW"),
    desktop: number_of(props, "_NET_CURRENT_DESKTOP"),
    clients: clients ? clients[1].split(", ").map(Number) : [],
  };
}

export function focused_window() {
  return Number(xdotool("getwindowfocus"));
}
