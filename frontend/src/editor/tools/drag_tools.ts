import type { MarkType } from "../annotation";
import { distance_to_segment } from "../geometry";
import { hit_inside, type MarkTool } from "./mark_tool";

/** Press-drag-release tools whose mark is spanned by the press point and the last pointer point. */
function drag_tool(type: MarkType, hit: MarkTool["hit"] = hit_inside): MarkTool {
  return {
    type,
    start: (p, style) => ({ in_progress: { type, color: style.color, thickness: style.thickness, start: { ...p }, end: { ...p } } }),
    move: (mark, p) => {
      mark.end = { ...p };
    },
    end: () => true,
    own_bounds: () => null,
    hit,
  };
}

const arrow_hit_distance = 14;

/** Near the line counts, however short: an arrow too short to draw is still picked near its point. */
export const arrow_tool = drag_tool("arrow", (mark, p, box) =>
  mark.start && mark.end ? distance_to_segment(p, mark.start, mark.end) < arrow_hit_distance : hit_inside(mark, p, box),
);
export const rect_tool = drag_tool("rect");
export const ellipse_tool = drag_tool("ellipse");
export const highlight_tool = drag_tool("highlight");
export const blur_tool = drag_tool("blur");
