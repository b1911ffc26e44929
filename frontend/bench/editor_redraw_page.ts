import type { Annotation, MarkType, Point } from "../src/editor/annotation";
import { EditorStore } from "../src/editor/editor_store";

const width = 3840;
const height = 2160;

/** Deterministic, so every run draws the same scene. */
function random_source(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

/** A busy screen-like picture: panels, gradients and fine noise, so scaling and blur have real work. */
function capture_base64(): string {
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const ctx = canvas.getContext("2d")!;
  const gradient = ctx.createLinearGradient(0, 0, width, height);
  gradient.addColorStop(0, "#1d2b53");
  gradient.addColorStop(1, "#ff77a8");
  ctx.fillStyle = gradient;
  ctx.fillRect(0, 0, width, height);
  const random = random_source(7);
  for (let i = 0; i < 400; i++) {
    ctx.fillStyle = `hsl(${Math.floor(random() * 360)} 40% ${20 + Math.floor(random() * 60)}%)`;
    ctx.fillRect(random() * width, random() * height, 40 + random() * 600, 20 + random() * 300);
  }
  const noise = ctx.getImageData(0, 0, width, height);
  for (let i = 0; i < noise.data.length; i += 4) noise.data[i] = (noise.data[i] + random() * 40) & 255;
  ctx.putImageData(noise, 0, 0);
  return canvas.toDataURL("image/png").slice("data:image/png;base64,".length);
}

/** 20 blur boxes and 180 marks spread over the other eight kinds. */
function bench_marks(): Annotation[] {
  const random = random_source(42);
  const at = (): Point => ({ x: random() * width, y: random() * height });
  const near = (p: Point, reach: number): Point => ({ x: p.x + (random() - 0.5) * reach, y: p.y + (random() - 0.5) * reach });
  const others: MarkType[] = ["arrow", "rect", "ellipse", "highlight", "pen", "text", "callout", "number"];
  const marks: Annotation[] = [];
  for (let i = 0; i < 200; i++) {
    const type: MarkType = i % 10 === 0 ? "blur" : others[i % others.length];
    const start = at();
    const base = { type, color: "#ef4444", thickness: [2, 3.5, 5.5][i % 3] };
    if (type === "pen") {
      const points = [start];
      for (let k = 0; k < 60; k++) points.push(near(points[points.length - 1], 30));
      marks.push({ ...base, points });
    } else if (type === "text") marks.push({ ...base, start, text: "Check this value" });
    else if (type === "callout") marks.push({ ...base, start, end: near(start, 400), text: "Click here" });
    else if (type === "number") marks.push({ ...base, start, num: i });
    else marks.push({ ...base, start, end: near(start, type === "blur" ? 500 : 800) });
  }
  return marks;
}

function percentile(sorted: number[], p: number): number {
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

function summary(samples: number[]) {
  const sorted = [...samples].sort((a, b) => a - b);
  return { median: percentile(sorted, 50), p95: percentile(sorted, 95) };
}

/** Redraws per scene, as during a drag: every pointer move moves the dragged arrow's end. */
function time_redraws(store: EditorStore, canvas: HTMLCanvasElement, iterations: number) {
  const state = store.canvas_state;
  const dragged: Annotation = { type: "arrow", color: "#ef4444", thickness: 3, start: { x: 100, y: 100 }, end: { x: 100, y: 100 } };
  state.mark_in_progress = dragged;
  const ctx = canvas.getContext("2d")!;
  const call: number[] = [];
  const drawn: number[] = [];
  const warm_up = 10;
  for (let i = 0; i < iterations + warm_up; i++) {
    dragged.end = { x: 100 + i * 7, y: 100 + i * 3 };
    const begin = performance.now();
    store.render_editor_canvas();
    const returned = performance.now();
    // Chromium records canvas commands and rasterises lazily; reading a pixel forces the raster.
    ctx.getImageData(0, 0, 1, 1);
    const flushed = performance.now();
    if (i >= warm_up) {
      call.push(returned - begin);
      drawn.push(flushed - begin);
    }
  }
  return { call: summary(call), drawn: summary(drawn) };
}

async function run(iterations: number) {
  const canvas = document.createElement("canvas");
  canvas.style.cssText = "max-width:100%;max-height:100%";
  document.body.append(canvas);
  const store = new EditorStore();
  store.attach_canvas(canvas);
  const shown = new Promise<void>((resolve) => store.subscribe(resolve));
  store.load_new_capture(capture_base64());
  await shown;
  const state = store.canvas_state;
  const marks = bench_marks();
  const scenes: Array<{ name: string; marks: Annotation[] }> = [
    { name: "capture alone", marks: [] },
    { name: "capture + 180 marks, no blur", marks: marks.filter((mark) => mark.type !== "blur") },
    { name: "capture + 20 blur boxes", marks: marks.filter((mark) => mark.type === "blur") },
    { name: "capture + all 200 marks", marks },
  ];
  return scenes.map((scene) => {
    state.mark_list = scene.marks;
    state.selected_mark = scene.marks[5] ?? null;
    return { name: scene.name, ...time_redraws(store, canvas, iterations) };
  });
}

(window as unknown as { editor_bench: { run: typeof run } }).editor_bench = { run };
