import { clone_annotation, type Annotation, type Point } from "./annotation";
import type { CaptureImage } from "./decode/capture_image";

/**
 * What the drawing and the pointer use. It lives outside the page's render cycle: changing
 * it re-renders nothing, and the canvas is redrawn only by an explicit render call.
 */
export interface CanvasState {
  base_image: CaptureImage | null;
  /** Committed marks, drawn first to last (last on top). */
  mark_list: Annotation[];
  mark_in_progress: Annotation | null;
  selected_mark: Annotation | null;
  drag_part: "pin" | "box";
  last_point: Point;
  pointer_down: boolean;
  /** Saved copies of `mark_list`; no depth limit, no redo. */
  undo_stack: Annotation[][];
  /** The next step number; nothing resets or lowers it. */
  step_counter: number;
}

export function new_canvas_state(): CanvasState {
  return {
    base_image: null,
    mark_list: [],
    mark_in_progress: null,
    selected_mark: null,
    drag_part: "box",
    last_point: { x: 0, y: 0 },
    pointer_down: false,
    undo_stack: [],
    step_counter: 1,
  };
}

/** Copies of every mark, so moving a mark later cannot change a saved step. */
export function push_undo_copy(state: CanvasState): void {
  state.undo_stack.push(state.mark_list.map(clone_annotation));
}
