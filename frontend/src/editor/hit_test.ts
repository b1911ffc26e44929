import type { Annotation, Point } from "./annotation";
import { annotation_bounds } from "./bounds";
import { hit_inside } from "./tools/mark_tool";
import { mark_tool_for } from "./tools/mark_tools";

export function hit_test_annotation(mark: Annotation, p: Point): boolean {
  const box = annotation_bounds(mark);
  const tool = mark_tool_for(mark.type);
  return tool ? tool.hit(mark, p, box) : hit_inside(mark, p, box);
}
