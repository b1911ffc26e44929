/** A position in canvas pixels: one pixel of the capture, y growing downwards. */
export interface Point {
  x: number;
  y: number;
}

/** Left, top, width and height in canvas pixels. */
export interface Box {
  x: number;
  y: number;
  w: number;
  h: number;
}

export type MarkType = "arrow" | "rect" | "ellipse" | "highlight" | "blur" | "pen" | "text" | "callout" | "number";

export type ToolId = "select" | MarkType;

/**
 * One mark on the canvas. Marks have no identity beyond the record itself: selection and
 * deletion compare records, never contents.
 */
export interface Annotation {
  type: MarkType;
  color: string;
  thickness: number;
  start?: Point;
  end?: Point;
  points?: Point[];
  text?: string;
  num?: number;
}

/** A new record with fresh point objects, so moving the original later leaves the copy as it was. */
export function clone_annotation(mark: Annotation): Annotation {
  const copy: Annotation = { ...mark };
  if (mark.start) copy.start = { ...mark.start };
  if (mark.end) copy.end = { ...mark.end };
  if (mark.points) copy.points = mark.points.map((point) => ({ ...point }));
  return copy;
}

/** Moves the mark in place: every holder of the record sees the move. */
export function translate_annotation(mark: Annotation, dx: number, dy: number): void {
  if (mark.start) mark.start = { x: mark.start.x + dx, y: mark.start.y + dy };
  if (mark.end) mark.end = { x: mark.end.x + dx, y: mark.end.y + dy };
  if (mark.points) mark.points = mark.points.map((point) => ({ x: point.x + dx, y: point.y + dy }));
}
