import type { Annotation, MarkType } from "../annotation";
import type { CaptureImage } from "../decode/capture_image";
import { paint_blur } from "./paint_blur";
import { paint_callout, paint_step_number, paint_text } from "./paint_labels";
import { paint_arrow, paint_ellipse, paint_highlight, paint_pen, paint_rect } from "./paint_lines";

type Painter = (ctx: CanvasRenderingContext2D, mark: Annotation, base_image: CaptureImage | null) => void;

const painters: Record<MarkType, Painter> = {
  arrow: paint_arrow,
  rect: paint_rect,
  ellipse: paint_ellipse,
  highlight: paint_highlight,
  blur: paint_blur,
  pen: paint_pen,
  text: paint_text,
  callout: paint_callout,
  number: paint_step_number,
};

/** A mark lacking a key its type needs, or of a type no tool makes, draws nothing. */
export function draw_annotation(ctx: CanvasRenderingContext2D, mark: Annotation, base_image: CaptureImage | null): void {
  const painter = Object.hasOwn(painters, mark.type) ? painters[mark.type] : undefined;
  if (!painter) return;
  ctx.save();
  try {
    ctx.strokeStyle = mark.color;
    ctx.fillStyle = mark.color;
    ctx.lineWidth = mark.thickness;
    ctx.lineCap = "round";
    ctx.lineJoin = "round";
    painter(ctx, mark, base_image);
  } finally {
    ctx.restore();
  }
}
