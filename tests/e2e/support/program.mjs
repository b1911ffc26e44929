// Starts the real program on the session's display with the web engine's remote debugging
// port open, and ends it (by PID) when a test is done.
import { spawn, execFileSync } from "node:child_process";
import { createServer } from "node:net";
import { setTimeout as sleep } from "node:timers/promises";
import { connect_page } from "./cdp.mjs";

export async function free_port() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on("error", reject);
  });
}

// How long a test waits for any one thing before calling it a hang; a busy two-core machine
// needs a small part of it even to start the program or to read text in its web engine.
export const hang_limit_ms = 120000;

export async function wait_for(what, check, timeout_ms = hang_limit_ms) {
  const deadline = Date.now() + timeout_ms;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

export function xdotool(...args) {
  return execFileSync("xdotool", args, { encoding: "utf8" }).trim();
}

export class Program {
  constructor(child, port) {
    this.child = child;
    this.port = port;
    this.stderr = "";
    child.stderr.on("data", (chunk) => (this.stderr += chunk));
    this.exited = new Promise((resolve) => child.on("exit", (code, signal) => resolve({ code, signal })));
  }

  static async start({ env = {}, program = process.env.ORVO_PROGRAM } = {}) {
    const port = await free_port();
    const child = spawn(program, [], {
      env: { ...process.env, QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}`, ...env },
      stdio: ["ignore", "ignore", "pipe"],
    });
    return new Program(child, port);
  }

  async targets() {
    try {
      const response = await fetch(`http://127.0.0.1:${this.port}/json`);
      return (await response.json()).filter((t) => t.type === "page");
    } catch {
      return [];
    }
  }

  // The page whose address ends with the given suffix ("index.html", "#editor", "#overlay").
  async page(suffix, timeout_ms = hang_limit_ms) {
    const target = await wait_for(`a page ending in ${suffix}`, async () =>
      (await this.targets()).find((t) => t.url.endsWith(suffix)), timeout_ms);
    const page = await connect_page(target.webSocketDebuggerUrl);
    await wait_for(`${suffix} to mount`, () => page.evaluate("document.title === 'Orvo Framlet'"), timeout_ms);
    return page;
  }

  async stop() {
    if (this.child.exitCode === null && this.child.signalCode === null) this.child.kill("SIGTERM");
    return this.exited;
  }
}

// Starts the session's tray host, in the bottom right corner where no window of the
// program covers it; the program's icon docks into it.
export async function start_tray_host() {
  const tray = spawn("trayer", ["--widthtype", "request", "--heighttype", "request", "--edge", "bottom", "--align", "right"], { stdio: "ignore" });
  await wait_for("the tray host's window", () => windows_of_class("trayer").length > 0);
  return { stop: () => tray.kill("SIGTERM") };
}

// The windows of a class name; `visible` only those mapped.
export function windows_of_class(name, { visible = false } = {}) {
  try {
    return xdotool("search", ...(visible ? ["--onlyvisible"] : []), "--classname", name).split("\n");
  } catch {
    return [];
  }
}
