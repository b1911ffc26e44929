/** A point in CSS pixels of the viewport (a mouse event's client coordinates). */
export interface Point {
  x: number;
  y: number;
}

export interface Rect {
  left: number;
  top: number;
  width: number;
  height: number;
}

/** What `capture_region` takes: physical pixels from the overlay window's top-left corner. */
export type PhysicalRegion = { x: number; y: number; w: number; h: number };

/** Below this, in CSS pixels on either side, a release is a click: the overlay closes. */
export const least_capture_size = 10;

/** At this size or less, on either side, only the veil is drawn. */
const least_frame_size = 2;

export const pill_height = 24;
export const pill_gap = 8;
const pill_padding = 8;

/** The same rectangle whichever way the drag went. */
export function selection_rect(start: Point, end: Point): Rect {
  return {
    left: Math.min(start.x, end.x),
    top: Math.min(start.y, end.y),
    width: Math.abs(end.x - start.x),
    height: Math.abs(end.y - start.y),
  };
}

export function is_large_enough_to_capture(rect: Rect): boolean {
  return rect.width >= least_capture_size && rect.height >= least_capture_size;
}

export function shows_frame(rect: Rect): boolean {
  return rect.width > least_frame_size && rect.height > least_frame_size;
}

/** A web view that reports no ratio, or zero, is taken as unscaled. */
export function device_scale(device_pixel_ratio: number | undefined): number {
  return device_pixel_ratio || 1;
}

/** Each value scaled and rounded on its own, halves towards +∞ (31.5 → 32, −2.5 → −2). */
export function physical_region(rect: Rect, scale: number): PhysicalRegion {
  return {
    x: Math.round(rect.left * scale),
    y: Math.round(rect.top * scale),
    w: Math.round(rect.width * scale),
    h: Math.round(rect.height * scale),
  };
}

export function size_pill_text(rect: Rect): string {
  return `${Math.round(rect.width)} \u00d7 ${Math.round(rect.height)}`;
}

export interface PillBox {
  left: number;
  top: number;
  width: number;
  height: number;
  text_x: number;
  text_baseline: number;
}

/**
 * Centred under the rectangle, or above it when it would not start inside the canvas.
 * Deliberately not clamped: near an edge the pill runs off the canvas.
 */
export function size_pill_box(rect: Rect, text_width: number, canvas_height: number): PillBox {
  const width = text_width + 2 * pill_padding;
  const left = rect.left + rect.width / 2 - width / 2;
  const bottom = rect.top + rect.height;
  const top = bottom + pill_gap < canvas_height ? bottom + pill_gap : rect.top - pill_height - pill_gap;
  return { left, top, width, height: pill_height, text_x: left + pill_padding, text_baseline: top + 16 };
}
