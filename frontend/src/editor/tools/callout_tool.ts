import { distance } from "../geometry";
import { callout_box_offset, callout_min_box_width, label_length } from "../mark_metrics";
import { hit_inside, type MarkTool } from "./mark_tool";

const pin_hit_distance = 14;

/** The press sets the pin, the drag places the label box, the release asks for the label. */
export const callout_tool: MarkTool = {
  type: "callout",
  start: (p, style) => ({
    in_progress: {
      type: "callout",
      color: style.color,
      thickness: style.thickness,
      start: { ...p },
      end: { x: p.x + callout_box_offset.x, y: p.y + callout_box_offset.y },
      text: "",
    },
  }),
  move: (mark, p) => {
    mark.end = { ...p };
  },
  end: (mark, context) => {
    mark.text = context.ask("Callout label:");
    return mark.text !== "";
  },
  // Estimated from the character count; the pin lies outside this box.
  own_bounds: (mark) => {
    if (!mark.end) return null;
    const width = Math.max(9 * label_length(mark) + 24, callout_min_box_width);
    return { x: mark.end.x - width / 2 - 6, y: mark.end.y - 26, w: width + 12, h: 52 };
  },
  hit: (mark, p, box) => hit_inside(mark, p, box) || (mark.start !== undefined && distance(p, mark.start) < pin_hit_distance),
};
