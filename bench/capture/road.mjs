// The whole capture road in the real program, timed in its pages: from the overlay page's
// `capture_region` call to the editor page holding the decoded image on its canvas, up to
// the first read of its pixels (the history thumbnail), so that no decoding or drawing left
// for later goes uncounted. The editor is already open, so "capture-ready" goes to it at
// once. Both pages read the same machine clock (performance.timeOrigin + performance.now()).
// Run through run-road.sh: it starts the X screen and paints a realistic desktop on it.
import { Program, start_tray_host, wait_for } from "../../tests/e2e/support/program.mjs";
import { overlay_gone } from "../../tests/e2e/support/overlay.mjs";
import { pick_tray_item } from "../../tests/e2e/support/tray.mjs";
import { PageClosed } from "../../tests/e2e/support/cdp.mjs";

const runs = Number(process.env.ORVO_ROAD_RUNS ?? 20);
const warm_up_runs = 2;
const now = "(performance.timeOrigin + performance.now())";
// Through the tray menu: after a few captures in quick succession the global shortcut stops
// opening the overlay (its key release lands outside the root window's grab).
async function open_overlay(program) {
  await pick_tray_item("region");
  return program.page("#overlay");
}

const ignore_closed = (error) => {
  if (!(error instanceof PageClosed)) throw error;
};

// Marks each step of the editor's own intake, without adding a listener of its own (another
// subscription would make the native side write and serve the payload twice).
const editor_marks = `(async () => {
  const transport = await window.__orvoTransport;
  window.__road = {};
  const start_id = await new Promise((resolve) => {
    transport.onMessage((text) => { const m = JSON.parse(text); if (m.id === 990000003 && m.event === undefined) resolve(m.value); });
    transport.send(JSON.stringify({ id: 990000003, cmd: "plugin:event|listen", args: { event: "road-start" } }));
  });
  transport.onMessage((text) => {
    if (text.length < 4096 && text.includes('"event":"road-start"')) { const m = JSON.parse(text); if (m.id === start_id) window.__road.start = m.payload; }
    if (text.startsWith('{"event":"capture-ready"')) window.__road.event ??= ${now};
  });
  const open = XMLHttpRequest.prototype.open;
  XMLHttpRequest.prototype.open = function (method, url, ...rest) {
    this.__payload = String(url).includes("/__payload/");
    return open.call(this, method, url, ...rest);
  };
  const send = XMLHttpRequest.prototype.send;
  XMLHttpRequest.prototype.send = function (...args) {
    if (this.__payload) {
      this.addEventListener("readystatechange", () => { if (this.readyState === 4) window.__road.body = ${now}; });
    }
    return send.apply(this, args);
  };
  // The strips come back decoded and are drawn onto the editor's canvas, and that canvas
  // onto the history thumbnail, which is where its pixels are rastered at last.
  const draw = CanvasRenderingContext2D.prototype.drawImage;
  CanvasRenderingContext2D.prototype.drawImage = function (image, ...rest) {
    const editor_canvas = document.querySelector("canvas");
    const onto_editor = this.canvas === editor_canvas && image !== editor_canvas && !window.__road.thumb;
    if (onto_editor) window.__road.decoded ??= ${now};
    const result = draw.call(this, image, ...rest);
    if (onto_editor) window.__road.drawn = ${now};
    if (image === editor_canvas && window.__road.drawn) window.__road.thumb ??= ${now};
    return result;
  };
})()`;

async function capture_once(program, editor, region) {
  await editor.evaluate("window.__road = {}");
  const overlay = await open_overlay(program);
  // Timed and sent in the overlay page, which closes once the capture is taken: the start
  // travels to the editor ahead of the call, as a small event of its own.
  await overlay.evaluate(`void window.__orvoTransport.then((transport) => {
    const send = (id, cmd, args) => transport.send(JSON.stringify({ id, cmd, args }));
    send(990000002, "plugin:event|emit", { event: "road-start", payload: ${now} });
    send(990000001, "capture_region", ${JSON.stringify(region)});
  })`).catch(ignore_closed);
  const marks = await wait_for("the editor to show the capture", () => editor.evaluate("window.__road.thumb && window.__road"), 30000);
  await overlay_gone(program);
  overlay.close();
  return marks;
}

const stages = [
  ["call to \"capture-ready\" in the editor (native capture, encode, payload)", "start", "event"],
  ["event to payload body (XHR on our scheme)", "event", "body"],
  ["body to the capture decoded (strip PNGs decoded on workers)", "body", "decoded"],
  ["decoded to drawn on the editor canvas", "decoded", "drawn"],
  ["drawn to the history thumbnail made (the canvas rastered)", "drawn", "thumb"],
  ["whole road: call to the decoded capture on the canvas, rastered", "start", "thumb"],
];

const sorted = (values) => [...values].sort((a, b) => a - b);
const median = (values) => sorted(values)[Math.floor(values.length / 2)];
const p95 = (values) => sorted(values)[Math.ceil(values.length * 0.95) - 1];

const tray = await start_tray_host();
const program = await Program.start();
try {
  await program.page("/index.html");
  const first = await open_overlay(program);
  const [width, height] = await first.evaluate("[Math.round(innerWidth * devicePixelRatio), Math.round(innerHeight * devicePixelRatio)]");
  const region = { x: 0, y: 0, w: width, h: height };
  // The first capture opens the editor; the runs after it find it open.
  await first.evaluate(`void window.__orvoTransport.then((t) => t.send(JSON.stringify({ id: 990000000, cmd: "capture_region", args: ${JSON.stringify(region)} })))`).catch(ignore_closed);
  await overlay_gone(program);
  first.close();
  const editor = await program.page("#editor");
  // Past the delayed "capture-ready" of a new editor.
  await new Promise((resolve) => setTimeout(resolve, 1500));
  await editor.evaluate(editor_marks);

  const samples = [];
  for (let i = 0; i < warm_up_runs + runs; i++) {
    const marks = await capture_once(program, editor, region);
    if (i >= warm_up_runs) samples.push(marks);
  }
  console.log(`\nWhole capture road, ${width} x ${height} region of ${width} x ${height}, ${runs} runs (ms):`);
  console.log(`  ${"stage".padEnd(72)} ${"median".padStart(8)} ${"p95".padStart(8)}`);
  for (const [name, from, to] of stages) {
    // A payload small enough to travel inline has no request, body or parse.
    const times = samples.map((marks) => marks[to] - marks[from]).filter(Number.isFinite);
    const shown = (value) => (times.length ? value.toFixed(1) : "-").padStart(8);
    console.log(`  ${name.padEnd(72)} ${shown(median(times))} ${shown(p95(times))}`);
  }
  editor.close();
} catch (error) {
  console.error(program.stderr.slice(-3000));
  throw error;
} finally {
  await program.stop();
  tray.stop();
}
