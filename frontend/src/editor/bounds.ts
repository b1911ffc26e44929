import type { Annotation, Box } from "./annotation";
import { box_around, box_between, grow_box } from "./geometry";
import { mark_tool_for } from "./tools/mark_tools";

const outline_margin = 8;

/** The mark's outline box, grown by a margin, or null when the mark has nothing to box. */
export function annotation_bounds(mark: Annotation): Box | null {
  return mark_tool_for(mark.type)?.own_bounds(mark) ?? shared_bounds(mark);
}

function shared_bounds(mark: Annotation): Box | null {
  if (mark.points && mark.points.length > 0) return grow_box(box_around(mark.points), outline_margin);
  if (mark.start && mark.end) return grow_box(box_between(mark.start, mark.end), outline_margin);
  return null;
}
