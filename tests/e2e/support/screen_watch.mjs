// Watches points of the screen while something is done, until a veil covers them all: see
// screen_watch.cpp. Resolves with { white, states, times }; with hold_ms, the points are
// watched that much longer once veiled.
import { spawn } from "node:child_process";

export async function watch_until_veiled(points, action, { hold_ms = 0 } = {}) {
  const child = spawn(process.env.ORVO_SCREEN_WATCH, points.map(([x, y]) => `${x},${y}`), {
    stdio: ["ignore", "pipe", "inherit"],
    env: { ...process.env, SCREEN_WATCH_HOLD_MS: String(hold_ms) },
  });
  let output = "";
  // "close", not "exit": the process may be gone before its last line has been read.
  const done = new Promise((resolve) => child.on("close", resolve));
  await new Promise((resolve) => {
    child.stdout.on("data", (chunk) => {
      output += chunk;
      if (output.startsWith("watching\n")) resolve();
    });
  });
  action();
  const code = await done;
  if (code !== 0) throw new Error(`the screen watch ended with exit code ${code}`);
  return JSON.parse(output.slice("watching\n".length));
}
