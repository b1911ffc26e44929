// What a user waits for, measured as a user meets it: keys and the mouse go through XTEST
// and every result is read back from the root window's pixels (screen_probe.cpp), beside
// `flameshot gui` on the same screen; the memory of the whole process tree beside a bare Qt
// WebEngine window; text extraction beside native tesseract. Every pair is interleaved in
// one run, so a machine busy with other work weighs on both alike.
// Run through run.sh: it builds the tools and starts a private X screen for each size.
import { execFileSync, spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, writeFileSync, mkdirSync, readdirSync } from "node:fs";
import { tmpdir, loadavg, cpus } from "node:os";
import { join } from "node:path";
import { gunzipSync } from "node:zlib";
import { setTimeout as sleep } from "node:timers/promises";
import { Program, start_tray_host, wait_for } from "../../tests/e2e/support/program.mjs";
import { tray_icon_window } from "../../tests/e2e/support/tray.mjs";

const env = process.env;
const probe_path = env.ORVO_PROBE;
const counts = {
  first: Number(env.ORVO_USER_FIRST ?? 4),
  openings: Number(env.ORVO_USER_OPENINGS ?? 16),
  new_editor: Number(env.ORVO_USER_NEW_EDITOR ?? 8),
  captures: Number(env.ORVO_USER_CAPTURES ?? 40),
  ocr: Number(env.ORVO_USER_OCR ?? 8),
};
const parts = new Set((env.ORVO_USER_PARTS ?? "veil,capture,memory,ocr").split(","));

const desktop = "5a7894";
// A colour of its own for each of 40 captures in a row, so that no earlier capture (on the
// canvas, or in a history thumbnail seen through the overlay) is taken for the new one.
const hex = (value) => value.toString(16).padStart(2, "0");
const marker = (i) => "00" + hex(20 + 45 * (i % 5)) + hex(255 - 20 * (Math.floor(i / 5) % 8));
const probe = (...args) => execFileSync(probe_path, args.map(String), { encoding: "utf8" }).trim();
const [width, height] = probe_dimensions();

function probe_dimensions() {
  return execFileSync("xdotool", ["getdisplaygeometry"], { encoding: "utf8" }).trim().split(" ").map(Number);
}

// Where the veil is looked for: off the centre, where a peer may put a help text, and off
// the bottom right, where the tray host sits.
const veil_points = [
  [0.1, 0.1], [0.9, 0.1], [0.1, 0.9], [0.3, 0.6],
].map(([x, y]) => `${Math.round(width * x)},${Math.round(height * y)}`);

// The dragged rectangle, and in it a block of a colour found nowhere else on the desktop:
// the capture is on screen once that colour shows outside the block (in the editor).
const drag = { x0: Math.round(width * 0.02), y0: Math.round(height * 0.02), x1: Math.round(width * 0.98), y1: Math.round(height * 0.96) };
const block = { x: Math.round(width * 0.72), y: Math.round(height * 0.7), w: Math.round(width * 0.22), h: Math.round(height * 0.22) };

// The captures show the capture benchmark's realistic desktop, so that their PNG text is as
// large as a real screen's; it has none of the markers' colours.
const busy_desktop = join(mkdtempSync(join(tmpdir(), "orvo-user-desktop-")), "desktop.ppm");
execFileSync(env.ORVO_DESKTOP_PICTURE, [width, height, busy_desktop].map(String), { stdio: "ignore" });

function paint_desktop(marker) {
  if (marker) probe("paint", busy_desktop, block.x, block.y, block.w, block.h, marker);
  else probe("paint", desktop);
}

const sorted = (values) => [...values].sort((a, b) => a - b);
const median = (values) => (values.length ? sorted(values)[Math.floor((values.length - 1) / 2)] : NaN);
const fmt = (value, digits = 0) => (Number.isFinite(value) ? value.toFixed(digits) : "-");
const load = () => loadavg().map((v) => v.toFixed(1)).join(" ");

const progress = (what) => process.stderr.write(`  [${new Date().toISOString().slice(11, 19)}] ${what}\n`);


async function start_program() {
  const program = await Program.start();
  await program.page("/index.html", 60000);
  await tray_icon_window();
  return program;
}

// A window of the page is open; a page kept loaded while its window is closed does not count.
async function targets_with(program, suffix) {
  return (await program.open_targets(suffix)).length > 0;
}

// The veil from the key; the probe reports a near-white frame seen before it.
function veil_by_key() {
  const [ms, white] = probe("veil", "ctrl+shift+p", ";", ...veil_points).split(" ").map(Number);
  return { ms, white };
}

// Escape until the desktop shows again: a key sent before the window has the keyboard is lost.
function escape_until_clear() {
  for (let attempt = 0; ; attempt++) {
    probe("key", "Escape");
    try {
      execFileSync(probe_path, ["clear", desktop, ...veil_points], { env: { ...env, SCREEN_PROBE_BOUND_MS: "1500" }, stdio: "ignore" });
      return;
    } catch (error) {
      if (attempt >= 10) throw error;
    }
  }
}

async function close_overlay(program) {
  escape_until_clear();
  await wait_for("the overlay to close", async () => !(await targets_with(program, "#overlay")), 20000);
}

async function flameshot_veil() {
  const [ms, white, pid] = probe("veil", "--", "flameshot", "gui", ";", ...veil_points).split(" ").map(Number);
  escape_until_clear();
  // Each `flameshot gui` is a whole new process that ends once its capture is cancelled.
  await wait_for("flameshot to end", () => !existsSync(`/proc/${pid}`) || readFileSync(`/proc/${pid}/stat`, "utf8").includes(") Z "), 20000);
  return { ms, white };
}

function flameshot_settings() {
  const folder = join(env.XDG_CONFIG_HOME ?? join(env.HOME, ".config"), "flameshot");
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, "flameshot.ini"), [
    "[General]", "showHelp=false", "showStartupLaunchMessage=false", "disabledTrayIcon=true",
    "showDesktopNotification=false", "showSidePanelButton=false", "startupLaunch=false", "",
  ].join("\n"));
}

function summary(samples) {
  return { median: median(samples.map((s) => s.ms)), n: samples.length, white: samples.filter((s) => s.white).length };
}

async function measure_openings() {
  flameshot_settings();
  paint_desktop(null);
  const first = [], first_peer = [], warm = [], warm_peer = [];
  progress("openings");
  for (let i = 0; i < counts.first; i++) {
    const program = await start_program();
    try {
      first.push(veil_by_key());
      await close_overlay(program);
    } finally {
      await program.stop();
    }
    first_peer.push(await flameshot_veil());
  }
  const program = await start_program();
  try {
    for (let i = 0; i < counts.openings; i++) {
      warm.push(veil_by_key());
      await close_overlay(program);
      warm_peer.push(await flameshot_veil());
    }
  } finally {
    await program.stop();
  }
  return { first: summary(first), first_peer: summary(first_peer), warm: summary(warm), warm_peer: summary(warm_peer) };
}

// One capture as a user takes it: the key, the veil, a drag over most of the screen; timed
// from the mouse release to the capture's marker colour shown outside its block.
// A capture that does not show is counted as failed; the overlay is closed if it is still up.
let failed_captures = 0;
async function capture_by_hand(program, marker) {
  paint_desktop(marker);
  try {
    veil_by_key();
    return Number(probe("drag", drag.x0, drag.y0, drag.x1, drag.y1, marker, block.x, block.y, block.w, block.h));
  } catch (error) {
    failed_captures++;
    console.error(`capture with marker ${marker} failed: ${String(error.stderr ?? error).trim()}`);
    for (let i = 0; i < 5 && (await targets_with(program, "#overlay")); i++) {
      probe("key", "Escape");
      await sleep(500);
    }
    return NaN;
  }
}
const taken = (times) => times.filter(Number.isFinite);

async function close_editor(program) {
  const editor = await program.page("#editor");
  await editor.evaluate(`void window.__orvoTransport.then((t) => t.send(JSON.stringify({ id: 990000100, cmd: "plugin:window|close", args: {} })))`).catch(() => {});
  await wait_for("the editor to close", async () => !(await targets_with(program, "#editor")), 20000);
}

// As a user looks at a capture before taking the next: the editor has drawn it in full (its
// small picture is gone). Taken at once, the next capture's veil would be timed against a
// screen still changing under it, and never found where the full image lit up what the small
// one had shown dark.
async function capture_drawn_in_full(program) {
  const editor = await program.page("#editor");
  try {
    await wait_for("the capture drawn in full", () => editor.evaluate(`document.querySelectorAll("canvas").length === 1`), 20000);
  } finally {
    editor.close();
  }
}

// Past a new editor's delayed second delivery of its first capture.
const past_delayed_delivery = () => sleep(1500);

async function measure_new_editor() {
  progress("captures into a new editor");
  const program = await start_program();
  const times = [];
  try {
    for (let i = 0; i < counts.new_editor; i++) {
      times.push(await capture_by_hand(program, marker(i)));
      await past_delayed_delivery();
      if (await targets_with(program, "#editor")) await close_editor(program);
    }
  } finally {
    await program.stop();
  }
  return taken(times);
}

function process_tree(root) {
  const parents = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch {}
  }
  const tree = [root];
  for (let i = 0; i < tree.length; i++) for (const [pid, parent] of parents) if (parent === tree[i]) tree.push(pid);
  return tree;
}

// What a process of the tree is: the program, or the web engine's process type. A renderer
// forked by the zygote keeps the zygote's command line.
// Renderers are numbered in the order they started (the main page's first, then the kept pages').
function process_kinds(tree) {
  const stat = (pid) => readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
  const types = new Map();
  for (const pid of tree) {
    try {
      const args = readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0");
      const type = args.find((arg) => arg.startsWith("--type="))?.slice(7);
      const sub = args.find((arg) => arg.startsWith("--utility-sub-type="))?.slice(19).split(".").pop();
      types.set(pid, { type, name: type ? (sub ? `${type} ${sub}` : type) : args[0].split("/").pop(), parent: Number(stat(pid)[1]), started: Number(stat(pid)[19]) });
    } catch {}
  }
  const zygote = (pid) => types.get(pid)?.type === "zygote";
  const renderers = [...types].filter(([pid, t]) => t.type === "renderer" || (zygote(pid) && zygote(t.parent)));
  const kinds = new Map([...types].map(([pid, t]) => [pid, t.name]));
  renderers.sort((a, b) => a[1].started - b[1].started).forEach(([pid], i) => kinds.set(pid, `renderer ${i + 1}`));
  // Two of a kind (the zygote and its child) each get a row of their own.
  const seen = new Map();
  for (const [pid, kind] of kinds) {
    const n = (seen.get(kind) ?? 0) + 1;
    seen.set(kind, n);
    if (n > 1) kinds.set(pid, `${kind} ${n}`);
  }
  return kinds;
}

// PSS shares each shared page among its users; RSS counts a shared page in every process.
function tree_memory(root) {
  let pss = 0, rss = 0;
  const tree = process_tree(root);
  const kinds = process_kinds(tree);
  const each = [];
  for (const pid of tree) {
    try {
      const text = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
      const one = { kind: kinds.get(pid) ?? String(pid), pss: Number(/^Pss:\s+(\d+)/m.exec(text)[1]) / 1024, rss: Number(/^Rss:\s+(\d+)/m.exec(text)[1]) / 1024 };
      pss += one.pss;
      rss += one.rss;
      each.push(one);
    } catch {}
  }
  return { pss, rss, processes: tree.length, each };
}

// The memory once it has settled: the smallest PSS of a few looks a second apart.
async function settled_memory(root) {
  let best;
  for (let i = 0; i < 5; i++) {
    await sleep(1000);
    const now = tree_memory(root);
    if (!best || now.pss < best.pss) best = now;
  }
  return best;
}

async function blank_webengine_memory() {
  const child = spawn(env.ORVO_BLANK, [], { stdio: "ignore" });
  try {
    await wait_for("the blank page's renderer", () => process_tree(child.pid).length >= 3, 30000);
    await sleep(2000);
    return await settled_memory(child.pid);
  } finally {
    child.kill("SIGTERM");
    await new Promise((resolve) => child.once("exit", resolve));
  }
}

async function measure_captures_and_memory() {
  progress("captures into an open editor, and memory");
  // Each tree alone on the machine's web engine, so that neither shares its libraries' pages
  // with the other: before ours starts and after it ends.
  const memory = { blank_before: await blank_webengine_memory() };
  const program = await start_program();
  const times = [];
  try {
    memory.idle = await settled_memory(program.child.pid);
    await capture_by_hand(program, marker(0));
    await past_delayed_delivery();
    memory.one = await settled_memory(program.child.pid);
    for (let i = 1; i < counts.captures; i++) {
      times.push(await capture_by_hand(program, marker(i)));
      await capture_drawn_in_full(program);
    }
    memory.forty = await settled_memory(program.child.pid);
  } finally {
    await program.stop();
  }
  memory.blank_after = await blank_webengine_memory();
  return { memory, times: taken(times) };
}

// Printed text, 1200 x 400, painted as the desktop's top-left corner; captured by hand.
function text_image(folder) {
  const png = join(folder, "text.png");
  const lines = [
    "The quick brown fox jumps over the lazy dog.",
    "Invoice 2041: 12 boxes of screws, 3 hammers",
    "and 40 metres of cable, due on 14 March.",
    "Please call 0118 999 881 before noon.",
  ];
  execFileSync("convert", ["-size", "1200x400", "xc:white", "-fill", "black", "-font", "DejaVu-Sans", "-pointsize", "34",
    ...lines.flatMap((text, i) => ["-annotate", `+40+${80 + i * 80}`, text]), png]);
  execFileSync("convert", [png, join(folder, "text.ppm")]);
  return png;
}

async function measure_text_extraction() {
  progress("text extraction");
  const folder = mkdtempSync(join(tmpdir(), "orvo-user-ocr-"));
  const png = text_image(folder);
  execFileSync(env.ORVO_PAINT_ROOT, [join(folder, "text.ppm")]);
  // The very model the pages ship, unpacked for native tesseract.
  const tessdata = join(folder, "tessdata");
  mkdirSync(tessdata);
  writeFileSync(join(tessdata, "eng.traineddata"), gunzipSync(readFileSync(env.ORVO_OCR_MODEL)));

  const program = await start_program();
  const ours = [], native = [];
  let ours_text = "", native_text = "";
  try {
    probe("veil", "ctrl+shift+p", ";", "1300,500");
    progress("overlay up");
    probe("drag", 0, 0, 1200, 400, "-", 0, 0, 0, 0);
    const editor = await program.page("#editor");
    await wait_for("the text capture on the canvas", () => editor.evaluate("document.querySelector('canvas')?.width === 1200"), 30000);
    await past_delayed_delivery();
    progress("text captured");
    const extract = `(async () => {
      const find = (label) => [...document.querySelectorAll("button")].find((b) => b.textContent === label);
      const button = find("Extract Text");
      const start = performance.now();
      button.click();
      await new Promise((resolve) => {
        const check = () => (button.textContent === "✓ Text Copied!" || button.textContent === "No Text" ? resolve() : setTimeout(check, 2));
        check();
      });
      const ms = performance.now() - start;
      const label = button.textContent;
      await new Promise((resolve) => { const back = () => (find("Extract Text") ? resolve() : setTimeout(back, 20)); back(); });
      return { ms, label };
    })()`;
    for (let i = 0; i < counts.ocr + 1; i++) {
      progress(`recognition ${i + 1}`);
      const run = await Promise.race([editor.evaluate(extract), sleep(120000).then(() => ({ label: "nothing within 120 s" }))]);
      if (run.label !== "✓ Text Copied!") throw new Error(`text extraction failed: ${run.label}`);
      ours.push(run.ms);
      // Read while the program runs: it owns the clipboard.
      ours_text = execFileSync("xclip", ["-o", "-selection", "clipboard"], { encoding: "utf8", timeout: 5000 });
      const start = performance.now();
      native_text = execFileSync("tesseract", [png, "-", "--oem", "1", "-l", "eng", "--tessdata-dir", tessdata], {
        encoding: "utf8",
        stdio: ["ignore", "pipe", "ignore"],
        // One thread, as our one engine worker: OpenMP's spinning threads starve one another
        // on a machine busy with other work and make a run take minutes.
        env: { ...env, OMP_THREAD_LIMIT: "1" },
      });
      native.push(performance.now() - start);
    }
    editor.close();
  } finally {
    await program.stop();
  }
  const words = (text) => text.split(/\s+/).filter(Boolean);
  return { first: ours[0], ours: ours.slice(1), native: native.slice(1), ours_words: words(ours_text).join(" "), native_words: words(native_text).join(" ") };
}

function print_row({ what, ours, peer, peer_name }) {
  const peer_part = peer ? `${fmt(peer.median).padStart(8)} ${String(peer.n).padStart(3)} ${String(peer.white).padStart(5)}  ${fmt(ours.median / peer.median, 2)}x ${peer_name}` : "";
  console.log(`  ${what.padEnd(66)} ${fmt(ours.median).padStart(8)} ${String(ours.n).padStart(3)} ${String(ours.white ?? "").padStart(5)}   ${peer_part}`);
}

function print_memory(m) {
  const line = (what, value) => console.log(`  ${what.padEnd(60)} PSS ${fmt(value.pss).padStart(5)} MiB   RSS ${fmt(value.rss).padStart(5)} MiB   (${value.processes} processes)`);
  console.log(`\nMemory of the whole process tree (/proc/*/smaps_rollup, settled: least PSS of 5 looks 1 s apart; RSS counts shared pages in every process):`);
  line("ours, idle", m.idle);
  line("ours, after 1 capture", m.one);
  line(`ours, after ${counts.captures} captures (history 30)`, m.forty);
  line("bare Qt WebEngine window, blank page, alone before ours", m.blank_before);
  line("bare Qt WebEngine window, blank page, alone after ours", m.blank_after);
  console.log(`  ours after ${counts.captures} captures / bare window: PSS ${fmt(m.forty.pss / m.blank_after.pss, 2)}x`);
  console.log(`\nOurs by process, PSS / RSS in MiB (at the same settled looks):`);
  const stages = [["idle", m.idle], ["after 1", m.one], [`after ${counts.captures}`, m.forty]];
  console.log(`  ${"process".padEnd(24)}${stages.map(([name]) => name.padStart(16)).join("")}`);
  const kinds = [...new Set(stages.flatMap(([, value]) => value.each.map((one) => one.kind)))];
  for (const kind of kinds) {
    const cells = stages.map(([, value]) => {
      const one = value.each.find((candidate) => candidate.kind === kind);
      return (one ? `${fmt(one.pss)} / ${fmt(one.rss)}` : "-").padStart(16);
    });
    console.log(`  ${kind.padEnd(24)}${cells.join("")}`);
  }
}

function print_ocr(o) {
  console.log(`\nText extraction of a 1200 x 400 capture of printed text (ours: click to "✓ Text Copied!" in the running editor,`);
  console.log(`a new engine worker each time; native: the whole \`tesseract --oem 1\` process on one thread, same eng LSTM model; interleaved):`);
  console.log(`  ours, first after start (compiles the core, unpacks the data)   ${fmt(o.first).padStart(6)} ms`);
  console.log(`  ours, later                                                     ${fmt(median(o.ours)).padStart(6)} ms   n = ${o.ours.length}`);
  console.log(`  native tesseract                                                ${fmt(median(o.native)).padStart(6)} ms   n = ${o.native.length}`);
  const same = o.ours_words === o.native_words;
  console.log(`  ratio ours / native                                             ${fmt(median(o.ours) / median(o.native), 2)}x   same words: ${same ? "yes" : "no"}`);
  if (!same) console.log(`    ours:   ${o.ours_words}\n    native: ${o.native_words}`);
}

console.log(`\nScreen ${width} x ${height}; ${cpus().length} cores; load average ${load()} at the start; program ${env.ORVO_PROGRAM}`);
console.log(`What the user waits for (medians; n = samples; white = openings that showed a near-white frame first):`);
console.log(`(a capture counts as shown once its marker colour is seen on every 8th row of the root window: reading all of a 4K root at each look kept the X server too busy to draw)`);
console.log(`  ${"".padEnd(66)} ${"ours".padStart(8)} ${"n".padStart(3)} ${"white".padStart(5)}   ${"peer".padStart(8)} ${"n".padStart(3)} ${"white".padStart(5)}  ratio`);
const tray = await start_tray_host();
try {
  if (parts.has("veil")) {
    const v = await measure_openings();
    print_row({ what: "Ctrl+Shift+P -> veil on screen, first opening after start (ms)", ours: v.first, peer: v.first_peer, peer_name: "flameshot gui" });
    print_row({ what: "Ctrl+Shift+P -> veil on screen, later openings (ms)", ours: v.warm, peer: v.warm_peer, peer_name: "flameshot gui" });
  }
  if (parts.has("capture")) {
    const times = await measure_new_editor();
    print_row({ what: "mouse release -> capture on screen, new editor (ms)", ours: { median: median(times), n: times.length } });
  }
  if (parts.has("memory") || parts.has("capture")) {
    const { memory, times } = await measure_captures_and_memory();
    print_row({ what: "mouse release -> capture on screen, editor open (ms)", ours: { median: median(times), n: times.length } });
    print_memory(memory);
  }
  if (parts.has("ocr")) print_ocr(await measure_text_extraction());
} finally {
  tray.stop();
}
if (failed_captures) console.log(`\n${failed_captures} capture(s) did not show within 30 s and are left out.`);
console.log(`\nload average ${load()} at the end`);
