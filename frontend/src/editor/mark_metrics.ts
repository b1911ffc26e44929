import type { Annotation } from "./annotation";

/** Text marks scale with the line width: 22, 28, 31 and 43 px for 2, 3, 3.5 and 5.5. */
export function text_font_size(thickness: number): number {
  return 6 * thickness + 10;
}

/** UTF-16 length of a label, counted as 4 when there is none, for the estimated outline widths. */
export function label_length(mark: Annotation): number {
  return mark.text ? mark.text.length : 4;
}

export const callout_box_height = 40;
export const callout_min_box_width = 80;
/** Where a new callout's box starts, relative to its pin, until the drag moves it. */
export const callout_box_offset = { x: 90, y: -30 };
export const step_circle_radius = 16;
