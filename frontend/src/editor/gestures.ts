import type { Point, ToolId } from "./annotation";
import { push_undo_copy, type CanvasState } from "./canvas_state";
import { no_effects, redraw_and_commit, redraw_only, type GestureEffects } from "./gesture_effects";
import type { MarkStyle, ToolContext } from "./tools/mark_tool";
import { mark_tool_for } from "./tools/mark_tools";
import { select_move, select_press, select_release } from "./tools/select_tool";

/** The toolbar's choices at the moment of a press. */
export interface ToolChoice extends MarkStyle {
  tool: ToolId;
}

/** The web view's modal prompt, blocking; a cancelled prompt answers "". */
export type AskUser = (message: string) => string;

function tool_context(state: CanvasState, ask: AskUser): ToolContext {
  return { ask, take_step_number: () => state.step_counter++ };
}

export function press(state: CanvasState, p: Point, choice: ToolChoice, ask: AskUser): GestureEffects {
  state.pointer_down = true;
  state.last_point = { ...p };
  if (choice.tool === "select") return select_press(state, p);
  const tool = mark_tool_for(choice.tool);
  if (!tool) return no_effects;
  // Saved before the tool acts, so a cancelled prompt or a dropped callout still leaves a step.
  push_undo_copy(state);
  const started = tool.start(p, choice, tool_context(state, ask));
  if ("in_progress" in started) {
    state.mark_in_progress = started.in_progress;
    return redraw_only;
  }
  state.pointer_down = false;
  if (!started.placed) return no_effects;
  state.mark_list.push(started.placed);
  return redraw_and_commit;
}

/** A move is seen only over the canvas; after a release elsewhere the mark keeps following. */
export function move(state: CanvasState, p: Point, tool: ToolId): GestureEffects {
  if (!state.pointer_down) return no_effects;
  if (tool === "select") return select_move(state, p);
  const mark = state.mark_in_progress;
  if (!mark) return no_effects;
  mark_tool_for(mark.type)?.move(mark, p);
  return redraw_only;
}

export function release(state: CanvasState, tool: ToolId, ask: AskUser): GestureEffects {
  if (tool === "select") return select_release(state);
  const mark = state.mark_in_progress;
  if (!state.pointer_down || !mark) return no_effects;
  state.pointer_down = false;
  const keep = mark_tool_for(mark.type)?.end(mark, tool_context(state, ask)) ?? true;
  if (keep) state.mark_list.push(mark);
  state.mark_in_progress = null;
  return redraw_and_commit;
}

/**
 * Restores copies, so the selected record is no longer in the list: it shows no outline,
 * yet stays selected for a later Delete.
 */
export function undo_annotation(state: CanvasState): GestureEffects {
  const restored = state.undo_stack.pop();
  if (!restored) return no_effects;
  state.mark_list = restored;
  state.mark_in_progress = null;
  return redraw_and_commit;
}

export function delete_selected_mark(state: CanvasState): GestureEffects {
  const selected = state.selected_mark;
  if (!selected) return no_effects;
  push_undo_copy(state);
  state.mark_list = state.mark_list.filter((mark) => mark !== selected);
  state.selected_mark = null;
  return redraw_and_commit;
}
