#!/usr/bin/env bash
# Runs a command in a private headless desktop session: a temporary HOME, XDG folders and
# TMPDIR, an Xvfb display of its own, a private D-Bus session bus and an unlocked
# gnome-keyring, and optionally a window manager. Everything started here is ended here, by PID.
#   headless-session.sh [--screen WxH] [--two-monitors] [--wm openbox|fluxbox] -- command...
set -euo pipefail
screen=3200x1080
two_monitors=0
wm=""
while [ $# -gt 0 ]; do
  case "$1" in
    --screen) screen=$2; shift 2 ;;
    --two-monitors) two_monitors=1; shift ;;
    --wm) wm=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done

session=$(mktemp -d "${TMPDIR:-/tmp}/orvo-session.XXXXXX")
mkdir -p "$session/home" "$session/config" "$session/data" "$session/cache" "$session/runtime" "$session/tmp"
chmod 700 "$session/runtime"
export HOME="$session/home" XDG_CONFIG_HOME="$session/config" XDG_DATA_HOME="$session/data" \
  XDG_CACHE_HOME="$session/cache" XDG_RUNTIME_DIR="$session/runtime" TMPDIR="$session/tmp"
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---no-sandbox --disable-gpu}"
unset WAYLAND_DISPLAY

xvfb_pid=""
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$session"
}
trap cleanup EXIT

# A free display number: Xvfb refuses one that is taken, so try until one starts.
for display in $(seq 20 400 | shuf); do
  [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] && continue
  Xvfb ":$display" -screen 0 "${screen}x24" -noreset -nolisten tcp >"$session/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$display" ]; then
    export DISPLAY=":$display"
    break
  fi
  xvfb_pid=""
done
[ -n "$xvfb_pid" ] || { echo "headless-session: no X display could be started" >&2; exit 1; }

if [ "$two_monitors" = 1 ]; then
  xrandr --setmonitor LEFT 1920/508x1080/286+0+0 screen >/dev/null
  xrandr --setmonitor RIGHT 1280/338x1024/270+1920+0 none >/dev/null
fi

if [ -n "$wm" ]; then
  case "$wm" in
    openbox|fluxbox) ;;
    *) echo "headless-session: unknown window manager $wm" >&2; exit 2 ;;
  esac
  if [ "$wm" = fluxbox ]; then
    # Its style would set a wallpaper over the test pattern (and report a failure in a window).
    mkdir -p "$HOME/.fluxbox"
    echo "background: none" >"$HOME/.fluxbox/overlay"
  fi
  "$wm" >"$session/wm.log" 2>&1 &
  wm_pid=$!
  # Ready once it names itself on the root window (EWMH), as clients look for it.
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.05
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
    { echo "headless-session: $wm did not start" >&2; cat "$session/wm.log" >&2; exit 1; }
  export ORVO_WINDOW_MANAGER="$wm"
fi

export ORVO_SESSION_DIR="$session"
dbus-run-session -- bash -c '
  printf %s orvo-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true" && break
    sleep 0.05
  done
  exec "$@"' headless-session "$@"
