import type { EditorStore } from "./editor_store";

/**
 * Window-wide, whatever has the focus: with a mark selected, Backspace in the notes field
 * removes the mark rather than a character. Lower-case "z" only, so Caps Lock or Shift
 * (there is no redo) leave the key alone.
 */
export function on_editor_key_down(store: EditorStore, event: KeyboardEvent): void {
  const command_held = event.metaKey || event.ctrlKey;
  if (command_held && event.key === "z" && !event.shiftKey) {
    event.preventDefault();
    store.undo_annotation();
  }
  if (command_held && event.key === "s") {
    event.preventDefault();
    store.page_actions.download_png();
  }
  if ((event.key === "Delete" || event.key === "Backspace") && store.canvas_state.selected_mark) {
    event.preventDefault();
    store.delete_selected_mark();
  }
}
