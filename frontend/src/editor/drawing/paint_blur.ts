import type { Annotation, Box } from "../annotation";
import { draw_capture, type CaptureImage } from "../decode/capture_image";
import { box_between } from "../geometry";

/** The n × n cells of one blur mark, valid while its capture and its box stay as they were. */
interface BlurCells {
  image: CaptureImage;
  box: Box;
  cells: HTMLCanvasElement;
}

// Shrinking twenty boxes of a 4K capture at every pointer move costs several milliseconds a
// frame; the cells depend only on the capture and the box, so a mark that neither moved nor
// changed capture reuses them and draws the very same pixels. Keyed weakly by the record.
const cells_by_mark = new WeakMap<Annotation, BlurCells>();

function same_box(a: Box, b: Box): boolean {
  return a.x === b.x && a.y === b.y && a.w === b.w && a.h === b.h;
}

function shrink_to_cells(image: CaptureImage, box: Box): HTMLCanvasElement | null {
  const n = Math.max(6, Math.floor(Math.min(box.w, box.h) / 14));
  const cells = document.createElement("canvas");
  cells.width = n;
  cells.height = n;
  const ctx = cells.getContext("2d");
  if (!ctx) return null;
  draw_capture(ctx, image, box, { x: 0, y: 0, w: n, h: n });
  return cells;
}

/**
 * Pixelates the box from the capture's own pixels, so earlier marks under it are covered:
 * the area is shrunk to n × n with smoothing and drawn back without it.
 */
export function paint_blur(ctx: CanvasRenderingContext2D, mark: Annotation, base_image: CaptureImage | null): void {
  if (!mark.start || !mark.end || !base_image) return;
  const box = box_between(mark.start, mark.end);
  if (box.w <= 2 || box.h <= 2) return;
  let cached = cells_by_mark.get(mark);
  if (!cached || cached.image !== base_image || !same_box(cached.box, box)) {
    const cells = shrink_to_cells(base_image, box);
    if (!cells) return;
    cached = { image: base_image, box, cells };
    cells_by_mark.set(mark, cached);
  }
  ctx.imageSmoothingEnabled = false;
  ctx.drawImage(cached.cells, box.x, box.y, box.w, box.h);
  ctx.imageSmoothingEnabled = true;
}
