import type { Annotation } from "../annotation";
import { box_between } from "../geometry";

/** Below this length an arrow has no room for its head and draws nothing. */
const arrow_min_length = 4;
const arrow_head_half_angle = Math.PI / 6;
const rect_corner_radius = 4;
const highlight_color = "#ffee00";
const highlight_alpha = 0.35;

export function paint_arrow(ctx: CanvasRenderingContext2D, mark: Annotation): void {
  const { start, end } = mark;
  if (!start || !end) return;
  const dx = end.x - start.x;
  const dy = end.y - start.y;
  if (Math.hypot(dx, dy) < arrow_min_length) return;
  const angle = Math.atan2(dy, dx);
  const head = Math.max(4.5 * mark.thickness, 18);
  // The shaft stops inside the head so its round cap does not poke through the tip.
  ctx.beginPath();
  ctx.moveTo(start.x, start.y);
  ctx.lineTo(end.x - 0.6 * head * Math.cos(angle), end.y - 0.6 * head * Math.sin(angle));
  ctx.stroke();
  ctx.beginPath();
  ctx.moveTo(end.x, end.y);
  ctx.lineTo(end.x - head * Math.cos(angle - arrow_head_half_angle), end.y - head * Math.sin(angle - arrow_head_half_angle));
  ctx.lineTo(end.x - head * Math.cos(angle + arrow_head_half_angle), end.y - head * Math.sin(angle + arrow_head_half_angle));
  ctx.closePath();
  ctx.fill();
}

export function paint_rect(ctx: CanvasRenderingContext2D, mark: Annotation): void {
  if (!mark.start || !mark.end) return;
  const box = box_between(mark.start, mark.end);
  ctx.beginPath();
  ctx.roundRect(box.x, box.y, box.w, box.h, rect_corner_radius);
  ctx.stroke();
}

export function paint_ellipse(ctx: CanvasRenderingContext2D, mark: Annotation): void {
  const { start, end } = mark;
  if (!start || !end) return;
  ctx.beginPath();
  ctx.ellipse((start.x + end.x) / 2, (start.y + end.y) / 2, Math.abs(end.x - start.x) / 2, Math.abs(end.y - start.y) / 2, 0, 0, 2 * Math.PI);
  ctx.stroke();
}

/** Always translucent yellow: the mark's colour is not used. */
export function paint_highlight(ctx: CanvasRenderingContext2D, mark: Annotation): void {
  if (!mark.start || !mark.end) return;
  const box = box_between(mark.start, mark.end);
  ctx.fillStyle = highlight_color;
  ctx.globalAlpha = highlight_alpha;
  ctx.fillRect(box.x, box.y, box.w, box.h);
  ctx.globalAlpha = 1;
}

/**
 * Quadratic curves through the midpoints smooth the raw pointer path; the path ends at the
 * midpoint of the last two points, so two points alone stroke nothing.
 */
export function paint_pen(ctx: CanvasRenderingContext2D, mark: Annotation): void {
  const points = mark.points;
  if (!points || points.length < 2) return;
  ctx.beginPath();
  ctx.moveTo(points[0].x, points[0].y);
  for (let i = 1; i < points.length - 1; i++) {
    const next = points[i + 1];
    ctx.quadraticCurveTo(points[i].x, points[i].y, (points[i].x + next.x) / 2, (points[i].y + next.y) / 2);
  }
  ctx.stroke();
}
