import type { MarkType } from "../annotation";
import { callout_tool } from "./callout_tool";
import { arrow_tool, blur_tool, ellipse_tool, highlight_tool, rect_tool } from "./drag_tools";
import type { MarkTool } from "./mark_tool";
import { number_tool } from "./number_tool";
import { pen_tool } from "./pen_tool";
import { text_tool } from "./text_tool";

const mark_tools: Record<MarkType, MarkTool> = {
  arrow: arrow_tool,
  rect: rect_tool,
  ellipse: ellipse_tool,
  highlight: highlight_tool,
  blur: blur_tool,
  pen: pen_tool,
  text: text_tool,
  callout: callout_tool,
  number: number_tool,
};

/** Undefined for a type no tool makes. */
export function mark_tool_for(type: string): MarkTool | undefined {
  return Object.hasOwn(mark_tools, type) ? mark_tools[type as MarkType] : undefined;
}
