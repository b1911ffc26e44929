import { useEffect, useState, type CSSProperties } from "react";
import { accent_color, action_button_done_style, action_button_style, primary_button_style } from "../styles";
import { ocr_labels, type OcrState } from "./actions/action_texts";
import {
  copy_image_to_clipboard,
  download_png,
  extract_canvas_text,
  save_and_copy_path,
  send_to_assistant,
  type BarContext,
} from "./actions/bar_actions";
import { TimedValue } from "./actions/timed_value";
import type { EditorStore } from "./editor_store";

const bar_style: CSSProperties = {
  display: "flex",
  alignItems: "center",
  height: 50,
  background: "var(--toolbar)",
  borderTop: "1px solid var(--border)",
  flexShrink: 0,
  padding: "0 14px",
  gap: 8,
};

const saved_note_style: CSSProperties = { fontSize: 11, color: "var(--muted)" };
const spacer_style: CSSProperties = { flex: 1 };
const assistant_button_style: CSSProperties = { ...action_button_style, background: `${accent_color}33` };

/** The bar's four timed states, each re-rendering the bar when it changes. */
function use_bar_states(): Pick<BarContext, "image_copied" | "path_copied" | "ocr_state" | "saved_file_name"> {
  const [, rerender] = useState(0);
  const [states] = useState(() => {
    const changed = () => rerender((n) => n + 1);
    return {
      image_copied: new TimedValue<boolean>(false, changed),
      path_copied: new TimedValue<boolean>(false, changed),
      ocr_state: new TimedValue<OcrState>("idle", changed),
      saved_file_name: new TimedValue<string | null>(null, changed),
    };
  });
  useEffect(
    () => () => Object.values(states).forEach((state) => state.cancel()),
    [states],
  );
  return states;
}

/** The bar that hands the capture as drawn on to the clipboard, a file or the assistant. */
export function ActionBar({ store, notes_text }: { store: EditorStore; notes_text: string }) {
  const states = use_bar_states();
  const bar: BarContext = { canvas: store.canvas_element, capture_drawn: store.capture_drawn, notes_text: () => notes_text, ...states };
  // Refreshed at every render, so the save key and "auto-claude" run what the buttons run.
  store.page_actions = { download_png: () => void download_png(bar), send_to_assistant: () => void send_to_assistant(bar) };

  const ocr_state = states.ocr_state.value;
  const saved_file_name = states.saved_file_name.value;
  return (
    <div style={bar_style}>
      {saved_file_name !== null && <span style={saved_note_style}>{`✓ ${saved_file_name}`}</span>}
      <div style={spacer_style} />
      <button
        style={ocr_state === "done" ? action_button_done_style : action_button_style}
        title="Pull the text out of this capture and copy it"
        onClick={() => extract_canvas_text(bar)}
      >
        {ocr_labels[ocr_state]}
      </button>
      <button style={assistant_button_style} title="Copy this snap and open Claude, ready to paste" onClick={() => void send_to_assistant(bar)}>
        ✨ Send to Claude
      </button>
      <button
        style={assistant_button_style}
        title="Save this snap and copy its file path — paste into a claude terminal session"
        onClick={() => void save_and_copy_path(bar)}
      >
        {states.path_copied.value ? "✓ Path copied!" : "⌘ Claude Code"}
      </button>
      <button style={states.image_copied.value ? action_button_done_style : action_button_style} onClick={() => void copy_image_to_clipboard(bar)}>
        {states.image_copied.value ? "✓ Copied!" : "Copy"}
      </button>
      <button style={primary_button_style} onClick={() => void download_png(bar)}>
        Save PNG
      </button>
    </div>
  );
}
