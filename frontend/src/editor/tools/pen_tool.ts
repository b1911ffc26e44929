import { distance_to_segment } from "../geometry";
import { hit_inside, type MarkTool } from "./mark_tool";

const pen_hit_distance = 12;

export const pen_tool: MarkTool = {
  type: "pen",
  start: (p, style) => ({ in_progress: { type: "pen", color: style.color, thickness: style.thickness, points: [{ ...p }] } }),
  // One point per move event, no thinning.
  move: (mark, p) => {
    mark.points = [...(mark.points ?? []), { ...p }];
  },
  end: () => true,
  own_bounds: () => null,
  hit: (mark, p, box) => {
    const points = mark.points;
    if (!points) return hit_inside(mark, p, box);
    for (let i = 1; i < points.length; i++) {
      if (distance_to_segment(p, points[i - 1], points[i]) < pen_hit_distance) return true;
    }
    return false;
  },
};
