import { accent_color } from "../../styles";
import type { Annotation } from "../annotation";
import { annotation_bounds } from "../bounds";
import { draw_annotation } from "./draw_annotation";
import { draw_capture, type CaptureImage } from "../decode/capture_image";

/** What one redraw shows. */
export interface CanvasScene {
  base_image: CaptureImage | null;
  mark_list: readonly Annotation[];
  mark_in_progress: Annotation | null;
  selected_mark: Annotation | null;
}

const selection_dash = [5, 4];
const pin_disc_radius = 6;

/**
 * Repaints everything: the capture, every committed mark, the mark in progress on top, then
 * the selection outline. Whatever leaves the page is read from this canvas as drawn.
 */
export function paint_canvas(canvas: HTMLCanvasElement | null, scene: CanvasScene): void {
  const ctx = canvas?.getContext("2d");
  if (!canvas || !ctx) return;
  ctx.clearRect(0, 0, canvas.width, canvas.height);
  if (scene.base_image) draw_capture(ctx, scene.base_image);
  for (const mark of scene.mark_list) draw_annotation(ctx, mark, scene.base_image);
  if (scene.mark_in_progress) draw_annotation(ctx, scene.mark_in_progress, scene.base_image);
  paint_selection_outline(ctx, scene);
}

/** Only for a record still in the list: undo restores copies, and the old record shows nothing. */
function paint_selection_outline(ctx: CanvasRenderingContext2D, scene: CanvasScene): void {
  const selected = scene.selected_mark;
  if (!selected || !scene.mark_list.includes(selected)) return;
  const box = annotation_bounds(selected);
  if (!box) return;
  ctx.save();
  ctx.lineWidth = 1;
  ctx.setLineDash(selection_dash);
  ctx.strokeStyle = "#fff";
  ctx.lineDashOffset = 0;
  ctx.strokeRect(box.x, box.y, box.w, box.h);
  ctx.strokeStyle = accent_color;
  ctx.lineDashOffset = 4;
  ctx.strokeRect(box.x, box.y, box.w, box.h);
  ctx.setLineDash([]);
  if (selected.type === "callout" && selected.start) {
    ctx.beginPath();
    ctx.arc(selected.start.x, selected.start.y, pin_disc_radius, 0, 2 * Math.PI);
    ctx.fillStyle = accent_color;
    ctx.fill();
    ctx.strokeStyle = "#fff";
    ctx.lineWidth = 2;
    ctx.stroke();
  }
  ctx.restore();
}
