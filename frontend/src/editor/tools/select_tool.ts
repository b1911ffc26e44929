import { translate_annotation, type Point } from "../annotation";
import { push_undo_copy, type CanvasState } from "../canvas_state";
import { distance } from "../geometry";
import { no_effects, redraw_only, type GestureEffects } from "../gesture_effects";
import { hit_test_annotation } from "../hit_test";

/** Closer than this to a selected callout's pin, a drag moves the pin instead of the box. */
const pin_grab_distance = 18;

/** Picks the topmost mark under the pointer; a hit saves an undo step before anything moves. */
export function select_press(state: CanvasState, p: Point): GestureEffects {
  state.selected_mark = null;
  for (let i = state.mark_list.length - 1; i >= 0; i--) {
    if (hit_test_annotation(state.mark_list[i], p)) {
      state.selected_mark = state.mark_list[i];
      break;
    }
  }
  const picked = state.selected_mark;
  if (picked) {
    if (picked.type === "callout" && picked.start) state.drag_part = distance(p, picked.start) < pin_grab_distance ? "pin" : "box";
    push_undo_copy(state);
  }
  return redraw_only;
}

/** Moves the picked record in place, so every list holding it sees the move. */
export function select_move(state: CanvasState, p: Point): GestureEffects {
  const mark = state.selected_mark;
  if (!mark) return no_effects;
  const dx = p.x - state.last_point.x;
  const dy = p.y - state.last_point.y;
  if (mark.type === "callout" && mark.start && mark.end) {
    if (state.drag_part === "pin") mark.start = { ...p };
    else mark.end = { x: mark.end.x + dx, y: mark.end.y + dy };
  } else {
    translate_annotation(mark, dx, dy);
  }
  state.last_point = { ...p };
  return redraw_only;
}

/** Commits even after a mere click: the outline then shows in the thumbnail. */
export function select_release(state: CanvasState): GestureEffects {
  state.pointer_down = false;
  return { redraw: false, commit: state.selected_mark !== null };
}
