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

/** Draws the `from` part of the capture (all of it when left out) into `to` (at its own size at 0, 0 when left out). */
export function draw_capture(ctx: CanvasRenderingContext2D, image: CaptureImage, from?: Box, to?: Box): void {
  const { width, height } = capture_size(image);
  const source = from ?? { x: 0, y: 0, w: width, h: height };
  const target = to ?? { x: 0, y: 0, w: source.w, h: source.h };
  if (image instanceof HTMLImageElement) {
    ctx.drawImage(image, source.x, source.y, source.w, source.h, target.x, target.y, target.w, target.h);
    return;
  }
  const scale_y = target.h / source.h;
  for (const { bitmap, y } of image.strips) {
    const top = Math.max(source.y, y);
    const bottom = Math.min(source.y + source.h, y + bitmap.height);
    if (bottom <= top) continue;
    ctx.drawImage(bitmap, source.x, top - y, source.w, bottom - top, target.x, target.y + (top - source.y) * scale_y, target.w, (bottom - top) * scale_y);
  }
}

/** Frees a capture's decoded pixels once nothing draws it any more. */
export function release_capture(image: CaptureImage | null): void {
  if (image && !(image instanceof HTMLImageElement)) for (const { bitmap } of image.strips) bitmap.close();
}
