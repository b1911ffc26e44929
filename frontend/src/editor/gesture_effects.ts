/** What the page must do after a change of the canvas state, in this order: redraw, then commit. */
export interface GestureEffects {
  redraw: boolean;
  commit: boolean;
}

export const no_effects: GestureEffects = { redraw: false, commit: false };
export const redraw_only: GestureEffects = { redraw: true, commit: false };
export const redraw_and_commit: GestureEffects = { redraw: true, commit: true };
