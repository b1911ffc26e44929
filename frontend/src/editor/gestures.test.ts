import { describe, expect, it } from "vitest";
import type { Annotation, Point, ToolId } from "./annotation";
import { new_canvas_state, type CanvasState } from "./canvas_state";
import { delete_selected_mark, move, press, release, undo_annotation, type AskUser } from "./gestures";

const choose = (tool: ToolId) => ({ tool, color: "#ef4444", thickness: 3 });
const never_asked: AskUser = () => {
  throw new Error("no prompt expected");
};
const answering = (...answers: string[]): AskUser => () => answers.shift() ?? "";

function drag(state: CanvasState, tool: ToolId, from: Point, to: Point, ask: AskUser = never_asked) {
  press(state, from, choose(tool), ask);
  move(state, to, tool);
  return release(state, tool, ask);
}

function with_rect(): { state: CanvasState; rect: Annotation } {
  const state = new_canvas_state();
  drag(state, "rect", { x: 10, y: 10 }, { x: 60, y: 40 });
  return { state, rect: state.mark_list[0] };
}

describe("undo steps", () => {
  // Each row starts from one committed rectangle with one undo step and acts once.
  it.each([
    { name: "select press on a mark", act: (s: CanvasState) => press(s, { x: 30, y: 20 }, choose("select"), never_asked), steps: 2, marks: 1, effects: { redraw: true, commit: false } },
    { name: "select press on empty space", act: (s: CanvasState) => press(s, { x: 200, y: 200 }, choose("select"), never_asked), steps: 1, marks: 1, effects: { redraw: true, commit: false } },
    { name: "arrow press", act: (s: CanvasState) => press(s, { x: 200, y: 200 }, choose("arrow"), never_asked), steps: 2, marks: 1, effects: { redraw: true, commit: false } },
    { name: "cancelled text prompt", act: (s: CanvasState) => press(s, { x: 200, y: 200 }, choose("text"), answering("")), steps: 2, marks: 1, effects: { redraw: false, commit: false } },
    { name: "callout dropped for an empty label", act: (s: CanvasState) => drag(s, "callout", { x: 200, y: 200 }, { x: 300, y: 150 }, answering("")), steps: 2, marks: 1, effects: { redraw: true, commit: true } },
    { name: "undo", act: (s: CanvasState) => undo_annotation(s), steps: 0, marks: 0, effects: { redraw: true, commit: true } },
  ])("$name", ({ act, steps, marks, effects }) => {
    const { state } = with_rect();
    expect(act(state)).toEqual(effects);
    expect(state.undo_stack).toHaveLength(steps);
    expect(state.mark_list).toHaveLength(marks);
  });

  it("a cancelled prompt leaves a step that changes nothing when undone", () => {
    const { state } = with_rect();
    press(state, { x: 100, y: 100 }, choose("text"), answering(""));
    expect(state.pointer_down).toBe(false);
    undo_annotation(state);
    expect(state.mark_list).toHaveLength(1);
    undo_annotation(state);
    expect(state.mark_list).toHaveLength(0);
    expect(undo_annotation(state)).toEqual({ redraw: false, commit: false });
  });

  it("restores copies: a mark moved after the step was saved comes back where it was", () => {
    const { state, rect } = with_rect();
    drag(state, "select", { x: 30, y: 20 }, { x: 130, y: 70 });
    expect(rect.start).toEqual({ x: 110, y: 60 });
    undo_annotation(state);
    expect(state.mark_list[0]).not.toBe(rect);
    expect(state.mark_list[0].start).toEqual({ x: 10, y: 10 });
  });

  it("after an undo the old selection still takes Delete: a step is saved, nothing removed, the selection cleared", () => {
    const { state } = with_rect();
    press(state, { x: 30, y: 20 }, choose("select"), never_asked);
    release(state, "select", never_asked);
    undo_annotation(state);
    const steps = state.undo_stack.length;
    expect(delete_selected_mark(state)).toEqual({ redraw: true, commit: true });
    expect(state.undo_stack).toHaveLength(steps + 1);
    expect(state.mark_list).toHaveLength(1);
    expect(state.selected_mark).toBeNull();
  });

  it("Delete removes the selected record, not an equal one", () => {
    const state = new_canvas_state();
    drag(state, "rect", { x: 10, y: 10 }, { x: 60, y: 40 });
    drag(state, "rect", { x: 10, y: 10 }, { x: 60, y: 40 });
    const [first, second] = state.mark_list;
    press(state, { x: 30, y: 20 }, choose("select"), never_asked);
    expect(state.selected_mark).toBe(second);
    delete_selected_mark(state);
    expect(state.mark_list).toEqual([first]);
    expect(state.mark_list[0]).toBe(first);
  });
});

describe("step numbers", () => {
  it("keep counting after an undo", () => {
    const state = new_canvas_state();
    press(state, { x: 10, y: 10 }, choose("number"), never_asked);
    press(state, { x: 50, y: 10 }, choose("number"), never_asked);
    undo_annotation(state);
    press(state, { x: 90, y: 10 }, choose("number"), never_asked);
    expect(state.mark_list.map((mark) => mark.num)).toEqual([1, 3]);
    expect(state.pointer_down).toBe(false);
  });
});

describe("prompts", () => {
  it("take the answer exactly as typed, so blanks alone make a mark", () => {
    const state = new_canvas_state();
    press(state, { x: 10, y: 40 }, choose("text"), answering("  "));
    drag(state, "callout", { x: 100, y: 100 }, { x: 200, y: 60 }, answering(" label "));
    expect(state.mark_list.map((mark) => [mark.type, mark.text])).toEqual([
      ["text", "  "],
      ["callout", " label "],
    ]);
    expect(state.mark_list[1].end).toEqual({ x: 200, y: 60 });
  });
});

describe("select tool", () => {
  it("picks the topmost of overlapping marks", () => {
    const state = new_canvas_state();
    drag(state, "rect", { x: 0, y: 0 }, { x: 100, y: 100 });
    drag(state, "ellipse", { x: 20, y: 20 }, { x: 80, y: 80 });
    press(state, { x: 50, y: 50 }, choose("select"), never_asked);
    expect(state.selected_mark).toBe(state.mark_list[1]);
  });

  it("drags a callout's pin when grabbed near it, else only its box", () => {
    const state = new_canvas_state();
    drag(state, "callout", { x: 100, y: 100 }, { x: 300, y: 100 }, answering("note"));
    const callout = state.mark_list[0];

    drag(state, "select", { x: 110, y: 105 }, { x: 150, y: 160 });
    expect(callout.start).toEqual({ x: 150, y: 160 });
    expect(callout.end).toEqual({ x: 300, y: 100 });

    drag(state, "select", { x: 300, y: 110 }, { x: 320, y: 90 });
    expect(callout.start).toEqual({ x: 150, y: 160 });
    expect(callout.end).toEqual({ x: 320, y: 80 });
  });

  it("commits after a click without a move, and keeps the selection", () => {
    const { state, rect } = with_rect();
    press(state, { x: 30, y: 20 }, choose("select"), never_asked);
    expect(release(state, "select", never_asked)).toEqual({ redraw: false, commit: true });
    expect(state.selected_mark).toBe(rect);
  });
});

describe("a release outside the canvas", () => {
  it("leaves the mark following the pointer; a new press starts afresh and the unfinished one is lost", () => {
    const state = new_canvas_state();
    press(state, { x: 10, y: 10 }, choose("arrow"), never_asked);
    move(state, { x: 50, y: 50 }, "arrow");
    move(state, { x: 70, y: 20 }, "arrow");
    expect(state.pointer_down).toBe(true);
    expect(state.mark_in_progress?.end).toEqual({ x: 70, y: 20 });

    press(state, { x: 200, y: 200 }, choose("arrow"), never_asked);
    release(state, "arrow", never_asked);
    expect(state.mark_list).toHaveLength(1);
    expect(state.mark_list[0].start).toEqual({ x: 200, y: 200 });
  });

  it("keeps a click without a move as a mark of zero size", () => {
    const state = new_canvas_state();
    press(state, { x: 10, y: 10 }, choose("pen"), never_asked);
    release(state, "pen", never_asked);
    press(state, { x: 30, y: 30 }, choose("blur"), never_asked);
    release(state, "blur", never_asked);
    expect(state.mark_list).toEqual([
      { type: "pen", color: "#ef4444", thickness: 3, points: [{ x: 10, y: 10 }] },
      { type: "blur", color: "#ef4444", thickness: 3, start: { x: 30, y: 30 }, end: { x: 30, y: 30 } },
    ]);
  });
});
