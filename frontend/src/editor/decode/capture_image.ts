/** A capture's pixels as the editor draws them: a decoded PNG, or its strips decoded apart. */
export interface StripImage {
  width: number;
  height: number;
  strips: ReadonlyArray<{ bitmap: ImageBitmap; y: number }>;
}

export type CaptureImage = HTMLImageElement | StripImage;

export interface Box {
  x: number;
  y: number;
  w: number;
  h: number;
}

export function capture_size(image: CaptureImage): { width: number; height: number } {
  return image instanceof HTMLImageElement ? { width: image.naturalWidth, height: image.naturalHeight } : { width: image.width, height: image.height };
}

/** Whole source rows onto whole target rows at one to one: each strip's slice fills its target pixels exactly. */
function one_to_one(source: Box, target: Box): boolean {
  return source.w === target.w && source.h === target.h && [source.x, source.y, target.x, target.y].every(Number.isInteger);
}

function overlapping_strips(image: StripImage, source: Box): StripImage["strips"] {
  return image.strips.filter(({ bitmap, y }) => Math.min(source.y + source.h, y + bitmap.height) > Math.max(source.y, y));
}

function draw_slices(ctx: CanvasRenderingContext2D, strips: StripImage["strips"], source: Box, target: Box): void {
  const scale_y = target.h / source.h;
  for (const { bitmap, y } of strips) {
    const top = Math.max(source.y, y);
    const bottom = Math.min(source.y + source.h, y + bitmap.height);
    ctx.drawImage(bitmap, source.x, top - y, source.w, bottom - top, target.x, target.y + (top - source.y) * scale_y, target.w, (bottom - top) * scale_y);
  }
}

/** The whole pixels around `source`, within the capture, joined from its strips onto one canvas. */
function join_strips(image: StripImage, source: Box): { canvas: HTMLCanvasElement; x: number; y: number } | null {
  const x = Math.max(0, Math.floor(source.x));
  const y = Math.max(0, Math.floor(source.y));
  const w = Math.min(image.width, Math.ceil(source.x + source.w)) - x;
  const h = Math.min(image.height, Math.ceil(source.y + source.h)) - y;
  if (w <= 0 || h <= 0) return null;
  const canvas = document.createElement("canvas");
  canvas.width = w;
  canvas.height = h;
  const ctx = canvas.getContext("2d");
  if (!ctx) return null;
  const whole = { x, y, w, h };
  draw_slices(ctx, overlapping_strips(image, whole), whole, { x: 0, y: 0, w, h });
  return { canvas, x, y };
}

/** Draws the `from` part of the capture (all of it when left out) into `to` (at its own size at 0, 0 when left out). */
export function draw_capture(ctx: CanvasRenderingContext2D, image: CaptureImage, from?: Box, to?: Box): void {
  const { width, height } = capture_size(image);
  const source = from ?? { x: 0, y: 0, w: width, h: height };
  const target = to ?? { x: 0, y: 0, w: source.w, h: source.h };
  if (image instanceof HTMLImageElement) {
    ctx.drawImage(image, source.x, source.y, source.w, source.h, target.x, target.y, target.w, target.h);
    return;
  }
  const strips = overlapping_strips(image, source);
  if (strips.length <= 1 || one_to_one(source, target)) {
    draw_slices(ctx, strips, source, target);
    return;
  }
  // Scaled or shifted by a fraction, each slice covers part of the target pixels at a seam,
  // leaving them partly transparent: a redaction would let the pixels beneath show through.
  // The rows are joined first and drawn as one.
  const joined = join_strips(image, source);
  if (!joined) return;
  ctx.drawImage(joined.canvas, source.x - joined.x, source.y - joined.y, source.w, source.h, target.x, target.y, target.w, target.h);
}

/** Frees a capture's decoded pixels once nothing draws it any more. */
export function release_capture(image: CaptureImage | null): void {
  if (image && !(image instanceof HTMLImageElement)) for (const { bitmap } of image.strips) bitmap.close();
}
