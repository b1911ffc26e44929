/** A small picture of a capture that is still being decoded, and the capture's own size. */
export interface CapturePreview {
  image: ImageBitmap;
  width: number;
  height: number;
}

export interface Size {
  width: number;
  height: number;
}

/**
 * Where the canvas area shows a capture of this size: its own size in CSS pixels, shrunk to
 * fit the area as the canvas's max-width and max-height of 100 % shrink it, and centred.
 */
export function shown_box(capture: Size, area: Size): { left: number; top: number; width: number; height: number } {
  const scale = Math.min(1, area.width / capture.width, area.height / capture.height);
  const width = capture.width * scale;
  const height = capture.height * scale;
  return { left: Math.max(0, (area.width - width) / 2), top: Math.max(0, (area.height - height) / 2), width, height };
}
