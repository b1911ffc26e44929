import { translate_annotation, type Annotation } from "../../../src/editor/annotation";
import { make_thumbnail } from "../../../src/editor/drawing/make_thumbnail";
import { paint_canvas } from "../../../src/editor/drawing/render_canvas";
import type { CaptureImage } from "../../../src/editor/decode/capture_image";

export interface ProbeScene {
  width: number;
  height: number;
  /** "grey": flat 128; "stripes": one-pixel black and white columns; "halves": black left, white right; null: no capture. */
  base: BaseKind | null;
  /** Rows where the capture is cut into strips decoded apart, as a large capture is; none: one image. */
  seams?: number[];
  marks: Annotation[];
  /** Index into `marks` of the selected record; -1 selects a copy that is not in the list. */
  selected?: number;
  in_progress?: Annotation;
}

type Rgba = [number, number, number, number];
type BaseKind = "grey" | "stripes" | "halves";

function base_image(width: number, height: number, kind: BaseKind): Promise<HTMLImageElement> {
  const source = document.createElement("canvas");
  source.width = width;
  source.height = height;
  const ctx = source.getContext("2d")!;
  ctx.fillStyle = kind === "grey" ? "#808080" : "#000";
  ctx.fillRect(0, 0, width, height);
  if (kind === "stripes") {
    ctx.fillStyle = "#fff";
    for (let x = 1; x < width; x += 2) ctx.fillRect(x, 0, 1, height);
  }
  if (kind === "halves") {
    ctx.fillStyle = "#fff";
    ctx.fillRect(width / 2, 0, width / 2, height);
  }
  const image = new Image();
  image.src = source.toDataURL("image/png");
  return image.decode().then(() => image);
}

async function capture_of(scene: ProbeScene): Promise<CaptureImage | null> {
  if (!scene.base) return null;
  const image = await base_image(scene.width, scene.height, scene.base);
  if (!scene.seams) return image;
  const edges = [0, ...scene.seams, scene.height];
  const strips = await Promise.all(
    edges.slice(1).map(async (bottom, i) => ({ bitmap: await createImageBitmap(image, 0, edges[i], scene.width, bottom - edges[i]), y: edges[i] })),
  );
  return { width: scene.width, height: scene.height, strips };
}

const canvas = document.createElement("canvas");
document.body.append(canvas);
/** The records of the last scene, kept so a redraw sees the same objects, as the page does. */
let kept: { marks: Annotation[]; base: CaptureImage | null } = { marks: [], base: null };

function paint(selected: Annotation | null, in_progress: Annotation | null): void {
  paint_canvas(canvas, { base_image: kept.base, mark_list: kept.marks, mark_in_progress: in_progress, selected_mark: selected });
}

// Hands the real drawing code to the test's page.evaluate calls.
(window as unknown as { drawing_probe: unknown }).drawing_probe = {
  async render(scene: ProbeScene): Promise<void> {
    canvas.width = scene.width;
    canvas.height = scene.height;
    kept = { marks: scene.marks, base: await capture_of(scene) };
    const selected = scene.selected === undefined ? null : scene.selected < 0 ? structuredClone(scene.marks[0]) : scene.marks[scene.selected];
    paint(selected, scene.in_progress ?? null);
  },
  /** Repaints the kept records, after moving one in place or putting another capture under them. */
  async redraw(change: { move?: { index: number; dx: number; dy: number }; base?: BaseKind }): Promise<void> {
    if (change.move) translate_annotation(kept.marks[change.move.index], change.move.dx, change.move.dy);
    if (change.base) kept.base = await base_image(canvas.width, canvas.height, change.base);
    paint(null, null);
  },
  pixel(x: number, y: number): Rgba {
    return Array.from(canvas.getContext("2d")!.getImageData(x, y, 1, 1).data) as Rgba;
  },
  /** The most colour changes between neighbouring pixels along any one row of the box. */
  most_changes_in_a_row(x: number, y: number, w: number, h: number): number {
    const data = canvas.getContext("2d")!.getImageData(x, y, w, h).data;
    let most = 0;
    for (let row = 0; row < h; row++) {
      let changes = 0;
      for (let col = 1; col < w; col++) {
        const a = (row * w + col - 1) * 4;
        const b = a + 4;
        if ([0, 1, 2, 3].some((c) => data[a + c] !== data[b + c])) changes++;
      }
      most = Math.max(most, changes);
    }
    return most;
  },
  /** How many pixels of the box are within `tolerance` of `color` on every channel. */
  count(x: number, y: number, w: number, h: number, color: Rgba, tolerance: number): number {
    const data = canvas.getContext("2d")!.getImageData(x, y, w, h).data;
    let n = 0;
    for (let i = 0; i < data.length; i += 4) {
      if ([0, 1, 2, 3].every((c) => Math.abs(data[i + c] - color[c]) <= tolerance)) n++;
    }
    return n;
  },
  thumbnail_pixels(points: Array<[number, number]>): Promise<Rgba[]> {
    const url = make_thumbnail(canvas);
    const image = new Image();
    image.src = url;
    return image.decode().then(() => {
      const thumb = document.createElement("canvas");
      thumb.width = image.naturalWidth;
      thumb.height = image.naturalHeight;
      const ctx = thumb.getContext("2d")!;
      ctx.drawImage(image, 0, 0);
      return points.map(([x, y]) => Array.from(ctx.getImageData(x, y, 1, 1).data) as Rgba);
    });
  },
};
