import { useEffect, useState, useSyncExternalStore, type CSSProperties } from "react";
import { ActionBar } from "./ActionBar";
import { CanvasArea } from "./CanvasArea";
import { start_capture_intake } from "./capture_intake";
import { prepare_capture_decoding } from "./decode/decode_capture";
import { on_editor_key_down } from "./editor_keys";
import { EditorStore } from "./editor_store";
import { HistoryStrip } from "./HistoryStrip";
import { NotesColumn } from "./NotesColumn";
import { Toolbar } from "./Toolbar";

const root_style: CSSProperties = {
  display: "flex",
  flexDirection: "column",
  height: "100vh",
  background: "var(--bg)",
  color: "#fff",
};

const middle_row_style: CSSProperties = { display: "flex", flex: 1, minHeight: 0 };

/** `open`: whether the page's window is open; a page kept loaded while it is closed takes no captures. */
export function EditorPage({ open = true }: { open?: boolean }) {
  const [store] = useState(() => new EditorStore());
  const view = useSyncExternalStore(store.subscribe, store.get_view);

  useEffect(prepare_capture_decoding, []);
  useEffect(() => (open ? start_capture_intake(store) : undefined), [store, open]);

  useEffect(() => {
    const handler = (event: KeyboardEvent) => on_editor_key_down(store, event);
    window.addEventListener("keydown", handler);
    return () => window.removeEventListener("keydown", handler);
  }, [store]);

  return (
    <div style={root_style}>
      <Toolbar store={store} view={view} />
      <div style={middle_row_style}>
        <CanvasArea store={store} tool={view.current_tool} preview={view.capture_preview} />
        <NotesColumn store={store} notes_text={view.notes_text} />
      </div>
      <ActionBar store={store} notes_text={view.notes_text} />
      <HistoryStrip
        history={view.capture_history}
        active_id={view.active_capture_id}
        on_select={(entry) => store.switch_capture(entry)}
        on_delete={(id) => store.delete_capture(id)}
      />
    </div>
  );
}
