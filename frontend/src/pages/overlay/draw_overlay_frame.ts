import { accent_color } from "../../styles";
import { selection_rect, shows_frame, size_pill_box, size_pill_text, type Point, type Rect } from "./selection_geometry";

export interface OverlayDrawState {
  dragging: boolean;
  start: Point;
  end: Point;
}

export const veil_fill = "rgba(0,0,0,0.45)";
const hint_text = "Click and drag to capture   \u2022   Esc to cancel";
const hint_font = "600 15px -apple-system, BlinkMacSystemFont, sans-serif";
const hint_color = "rgba(255,255,255,0.85)";
const frame_width = 1.5;
const frame_dash = [8, 6];
const tick_length = 12;
const tick_width = 2.5;
const pill_font = "600 12px 'SF Mono', monospace";

/** Draws one whole frame from scratch: the veil, then the hint or the selection. */
export function draw_overlay_frame(ctx: CanvasRenderingContext2D, state: OverlayDrawState): void {
  const { width, height } = ctx.canvas;
  ctx.clearRect(0, 0, width, height);
  ctx.fillStyle = veil_fill;
  ctx.fillRect(0, 0, width, height);

  if (!state.dragging) {
    ctx.font = hint_font;
    ctx.fillStyle = hint_color;
    ctx.textAlign = "center";
    ctx.fillText(hint_text, width / 2, height / 2);
    return;
  }

  const rect = selection_rect(state.start, state.end);
  if (!shows_frame(rect)) return;

  ctx.clearRect(rect.left, rect.top, rect.width, rect.height);
  draw_frame(ctx, rect);
  draw_corner_ticks(ctx, rect);
  draw_size_pill(ctx, rect, height);
}

function draw_frame(ctx: CanvasRenderingContext2D, rect: Rect): void {
  ctx.lineWidth = frame_width;
  ctx.strokeStyle = "#ffffff";
  ctx.strokeRect(rect.left, rect.top, rect.width, rect.height);
  ctx.setLineDash(frame_dash);
  ctx.strokeStyle = accent_color;
  ctx.strokeRect(rect.left, rect.top, rect.width, rect.height);
  ctx.setLineDash([]);
}

function draw_corner_ticks(ctx: CanvasRenderingContext2D, rect: Rect): void {
  const right = rect.left + rect.width;
  const bottom = rect.top + rect.height;
  // Each corner: [corner x, corner y, inward x step, inward y step].
  const corners = [
    [rect.left, rect.top, 1, 1],
    [right, rect.top, -1, 1],
    [rect.left, bottom, 1, -1],
    [right, bottom, -1, -1],
  ] as const;
  ctx.strokeStyle = "#ffffff";
  ctx.lineWidth = tick_width;
  ctx.lineCap = "round";
  for (const [x, y, dx, dy] of corners) {
    stroke_line(ctx, x, y, x + dx * tick_length, y);
    stroke_line(ctx, x, y, x, y + dy * tick_length);
  }
  ctx.lineCap = "butt";
}

function stroke_line(ctx: CanvasRenderingContext2D, x0: number, y0: number, x1: number, y1: number): void {
  ctx.beginPath();
  ctx.moveTo(x0, y0);
  ctx.lineTo(x1, y1);
  ctx.stroke();
}

function draw_size_pill(ctx: CanvasRenderingContext2D, rect: Rect, canvas_height: number): void {
  const text = size_pill_text(rect);
  ctx.font = pill_font;
  const pill = size_pill_box(rect, ctx.measureText(text).width, canvas_height);
  ctx.fillStyle = accent_color;
  ctx.beginPath();
  ctx.roundRect(pill.left, pill.top, pill.width, pill.height, pill.height / 2);
  ctx.fill();
  ctx.fillStyle = "#fff";
  ctx.textAlign = "left";
  ctx.fillText(text, pill.text_x, pill.text_baseline);
}
