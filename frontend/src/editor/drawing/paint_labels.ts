import type { Annotation } from "../annotation";
import { callout_box_height, callout_min_box_width, step_circle_radius, text_font_size } from "../mark_metrics";

const text_plate_color = "#000000bb";
const callout_tail_half_width = 10;

function reset_text_alignment(ctx: CanvasRenderingContext2D): void {
  ctx.textAlign = "left";
  ctx.textBaseline = "alphabetic";
}

export function paint_text(ctx: CanvasRenderingContext2D, mark: Annotation): void {
  const { start, text } = mark;
  if (!start || !text) return;
  const size = text_font_size(mark.thickness);
  ctx.font = `600 ${size}px -apple-system, sans-serif`;
  const width = ctx.measureText(text).width;
  ctx.fillStyle = text_plate_color;
  ctx.beginPath();
  ctx.roundRect(start.x - 6, start.y - size - 6, width + 12, size + 12, 6);
  ctx.fill();
  ctx.fillStyle = mark.color;
  reset_text_alignment(ctx);
  ctx.fillText(text, start.x, start.y);
}

/** Distance from the box centre to its outline along `angle`, corners taken as square. */
function distance_to_box_edge(angle: number, half_width: number, half_height: number): number {
  const cos = Math.abs(Math.cos(angle));
  const sin = Math.abs(Math.sin(angle));
  return Math.min(cos === 0 ? Infinity : half_width / cos, sin === 0 ? Infinity : half_height / sin);
}

export function paint_callout(ctx: CanvasRenderingContext2D, mark: Annotation): void {
  const { start: pin, end: centre } = mark;
  if (!pin || !centre) return;
  ctx.font = "700 14px -apple-system, sans-serif";
  const label = mark.text ?? "";
  const label_width = label ? ctx.measureText(label).width : 80;
  const box_width = Math.max(label_width + 24, callout_min_box_width);
  const angle = Math.atan2(pin.y - centre.y, pin.x - centre.x);
  const reach = distance_to_box_edge(angle, box_width / 2, callout_box_height / 2);
  const base = { x: centre.x + reach * Math.cos(angle), y: centre.y + reach * Math.sin(angle) };
  const across = { x: callout_tail_half_width * Math.cos(angle + Math.PI / 2), y: callout_tail_half_width * Math.sin(angle + Math.PI / 2) };
  ctx.beginPath();
  ctx.moveTo(base.x + across.x, base.y + across.y);
  ctx.lineTo(pin.x, pin.y);
  ctx.lineTo(base.x - across.x, base.y - across.y);
  ctx.closePath();
  ctx.fill();
  ctx.beginPath();
  ctx.roundRect(centre.x - box_width / 2, centre.y - callout_box_height / 2, box_width, callout_box_height, 10);
  ctx.fill();
  if (label) {
    ctx.fillStyle = "#ffffff";
    ctx.textAlign = "center";
    ctx.textBaseline = "middle";
    ctx.fillText(label, centre.x, centre.y);
    reset_text_alignment(ctx);
  }
}

export function paint_step_number(ctx: CanvasRenderingContext2D, mark: Annotation): void {
  const centre = mark.start;
  if (!centre) return;
  ctx.beginPath();
  ctx.arc(centre.x, centre.y, step_circle_radius, 0, 2 * Math.PI);
  ctx.fill();
  ctx.strokeStyle = "#fff";
  ctx.lineWidth = 2;
  ctx.stroke();
  ctx.fillStyle = "#fff";
  ctx.font = "700 17px -apple-system, sans-serif";
  ctx.textAlign = "center";
  ctx.textBaseline = "middle";
  ctx.fillText(String(mark.num ?? 1), centre.x, centre.y);
  reset_text_alignment(ctx);
}
