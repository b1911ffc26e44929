import { hit_inside, type MarkTool } from "./mark_tool";

export const number_tool: MarkTool = {
  type: "number",
  start: (p, style, context) => ({
    placed: { type: "number", color: style.color, thickness: style.thickness, start: { ...p }, num: context.take_step_number() },
  }),
  move: () => undefined,
  end: () => true,
  own_bounds: (mark) => (mark.start ? { x: mark.start.x - 20, y: mark.start.y - 20, w: 40, h: 40 } : null),
  hit: hit_inside,
};
