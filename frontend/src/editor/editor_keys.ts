import type { EditorStore } from "./editor_store";

// Inputs of these types take no typed text, so the editor's keys still apply while they have the focus.
const inputs_without_text = new Set(["button", "checkbox", "color", "file", "hidden", "image", "radio", "range", "reset", "submit"]);

function takes_typing(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target instanceof HTMLTextAreaElement || target.isContentEditable) return true;
  return target instanceof HTMLInputElement && !inputs_without_text.has(target.type);
}

function dialog_open(): boolean {
  return document.querySelector('[aria-modal="true"]') !== null;
}

/**
 * Window-wide, except while a field takes the typing or a dialog is open: there Backspace
 * deletes a character and Ctrl+Z undoes the typing, never the marks. Lower-case "z" only,
 * so Caps Lock or Shift (there is no redo) leave the key alone.
 */
export function on_editor_key_down(store: EditorStore, event: KeyboardEvent): void {
  if (takes_typing(event.target) || dialog_open()) return;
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
