import { label_length, text_font_size } from "../mark_metrics";
import { hit_inside, type MarkTool } from "./mark_tool";

/** Places a text at the press; the answer is taken exactly as typed, so blanks alone make a mark. */
export const text_tool: MarkTool = {
  type: "text",
  start: (p, style, context) => {
    const text = context.ask("Enter text:");
    return { placed: text === "" ? null : { type: "text", color: style.color, thickness: style.thickness, start: { ...p }, text } };
  },
  move: () => undefined,
  end: () => true,
  // An estimate from the character count, not the measured width.
  own_bounds: (mark) => {
    if (!mark.start) return null;
    const size = text_font_size(mark.thickness);
    const width = label_length(mark) * size * 0.6;
    return { x: mark.start.x - 6, y: mark.start.y - size - 6, w: width + 12, h: size + 12 };
  },
  hit: hit_inside,
};
