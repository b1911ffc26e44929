import type { Annotation, Box, MarkType, Point } from "../annotation";
import { box_contains } from "../geometry";

/** The colour and line width new marks take at the moment they are made. */
export interface MarkStyle {
  color: string;
  thickness: number;
}

/** What a tool may ask of the page while it acts. */
export interface ToolContext {
  /** The web view's modal prompt; a cancelled prompt answers "". */
  ask(message: string): string;
  /** The next step number; the counter only ever grows. */
  take_step_number(): number;
}

/**
 * A press either starts a mark that follows the pointer until the release, or finishes at
 * once, placing a mark or (a cancelled prompt) nothing.
 */
export type ToolStart = { in_progress: Annotation } | { placed: Annotation | null };

/**
 * The lifecycle of one kind of mark: how a press starts it, how a pointer move changes it,
 * whether the release keeps it, and its own hit geometry. Drawing lives apart, in drawing/.
 */
export interface MarkTool {
  readonly type: MarkType;
  start(p: Point, style: MarkStyle, context: ToolContext): ToolStart;
  move(mark: Annotation, p: Point): void;
  /** Called at the release; false drops the mark. */
  end(mark: Annotation, context: ToolContext): boolean;
  /** The kind's own outline box, or null to fall back on the rules shared by every kind. */
  own_bounds(mark: Annotation): Box | null;
  /** `box` is the mark's `annotation_bounds`. */
  hit(mark: Annotation, p: Point, box: Box | null): boolean;
}

/** The hit rule of most kinds: anywhere in the outline box, not only on the drawn lines. */
export function hit_inside(_mark: Annotation, p: Point, box: Box | null): boolean {
  return box !== null && box_contains(box, p);
}
