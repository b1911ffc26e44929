import { useState, useSyncExternalStore, type CSSProperties } from "react";
import { invoke_command } from "../platform";
import { accent_color, action_button_style, link_button_style } from "../styles";
import { FeedbackDialog } from "./dialogs/FeedbackDialog";
import { KeyManagerDialog } from "./dialogs/KeyManagerDialog";
import type { EditorStore } from "./editor_store";
import { ConnectKeyPanel } from "./notes/ConnectKeyPanel";
import { is_blank } from "../blank_text";
import { SummaryFlow } from "./notes/summary_flow";

const column_style: CSSProperties = {
  width: 280,
  flexShrink: 0,
  background: "var(--toolbar)",
  borderLeft: "1px solid var(--border)",
  padding: 12,
  display: "flex",
  flexDirection: "column",
  gap: 8,
};
const header_style: CSSProperties = { display: "flex", alignItems: "center", gap: 6 };
const header_icon_style: CSSProperties = { color: accent_color, fontSize: 12 };
const header_title_style: CSSProperties = { fontSize: 12, fontWeight: 700 };
const spacer_style: CSSProperties = { flex: 1 };
const notes_field_style: CSSProperties = {
  flex: 1,
  minHeight: 120,
  resize: "none",
  background: "#000",
  color: "#fff",
  border: "1px solid var(--border)",
  borderRadius: 8,
  padding: 8,
  fontSize: 13,
  fontFamily: "inherit",
  outline: "none",
};
const summarize_style: CSSProperties = { ...action_button_style, background: `${accent_color}33` };
const connector_style: CSSProperties = { ...action_button_style, fontSize: 12 };
const summary_row_style: CSSProperties = { display: "flex", alignItems: "flex-start", gap: 8, fontSize: 11 };
// A long error (often a URL, with nowhere to break) must wrap rather than push Retry out of the window.
const wrapping_text: CSSProperties = { minWidth: 0, overflowWrap: "anywhere" };
const retry_style: CSSProperties = { ...link_button_style, color: accent_color, fontWeight: 600, flexShrink: 0 };

const notes_placeholder = "Type a write-up. “AI Summarize” cleans it up; “Claude Code” copies the image path + your notes in one paste.";

/** A done status in the accent colour, anything else (errors, "Connecting…") in red. */
function status_color(text: string): string {
  return text.startsWith("✓") ? accent_color : "#ff6b6b";
}

function use_summary_flow(store: EditorStore): SummaryFlow {
  const [flow] = useState(
    () =>
      new SummaryFlow(
        {
          notes_text: () => store.get_view().notes_text,
          set_notes_text: (text) => store.set_notes_text(text),
          active_capture_id: () => store.get_view().active_capture_id,
          set_entry_notes: (id, notes) => store.set_entry_notes(id, notes),
        },
        (cmd, args) => invoke_command(cmd, args),
      ),
  );
  return flow;
}

/** The right-hand column beside the canvas, for the notes of the capture on it. */
export function NotesColumn({ store, notes_text }: { store: EditorStore; notes_text: string }) {
  const flow = use_summary_flow(store);
  const panel = useSyncExternalStore(flow.subscribe, flow.get_panel);
  const [key_manager_open, set_key_manager_open] = useState(false);
  const [feedback_open, set_feedback_open] = useState(false);
  const summarize_disabled = panel.summarizing || is_blank(notes_text);

  return (
    <div style={column_style}>
      <div style={header_style}>
        <span style={header_icon_style}>💬</span>
        <span style={header_title_style}>AI Notes</span>
        <span style={spacer_style} />
        <button style={link_button_style} title="Manage Anthropic API keys / accounts" onClick={() => set_key_manager_open(true)}>
          🔑 Keys
        </button>
        {notes_text !== "" && (
          <button style={link_button_style} title="Clear notes — start over" onClick={() => flow.clear_notes()}>
            Clear
          </button>
        )}
      </div>
      <textarea style={notes_field_style} placeholder={notes_placeholder} value={notes_text} onChange={(event) => store.set_notes_text(event.target.value)} />
      {panel.key_panel_open && <ConnectKeyPanel flow={flow} key_input={panel.key_input} />}
      <button
        style={{ ...summarize_style, opacity: summarize_disabled ? 0.5 : 1 }}
        title="Clean your notes into a prompt-ready blurb (uses your Anthropic API key)"
        disabled={summarize_disabled}
        onClick={() => void flow.request_summary()}
      >
        {panel.summarizing ? "Summarizing…" : "✨ AI Summarize"}
      </button>
      <button
        style={connector_style}
        title="Add Orvo Framlet as a connector in Claude Desktop so Claude can capture and read your snaps. Needs Node.js installed."
        onClick={() => void flow.connect_desktop_app()}
      >
        🔌 Connect to Claude Desktop
      </button>
      {panel.connector_status !== null && <div style={{ ...wrapping_text, fontSize: 11, color: status_color(panel.connector_status) }}>{panel.connector_status}</div>}
      <button
        style={link_button_style}
        title="Send feedback, a feature request, or report an issue — it reaches the Orvo team"
        onClick={() => set_feedback_open(true)}
      >
        💬 Send Feedback / Report Issue
      </button>
      {panel.summary_status !== null && (
        <div style={summary_row_style}>
          <span style={{ ...wrapping_text, flex: 1, color: status_color(panel.summary_status) }}>{panel.summary_status}</span>
          {panel.show_retry && (
            <button style={retry_style} title="Run AI Summarize again (e.g. after topping up credits)" onClick={() => void flow.run_summary()}>
              Retry
            </button>
          )}
        </div>
      )}
      {key_manager_open && <KeyManagerDialog on_close={() => set_key_manager_open(false)} />}
      {feedback_open && <FeedbackDialog on_close={() => set_feedback_open(false)} />}
    </div>
  );
}
