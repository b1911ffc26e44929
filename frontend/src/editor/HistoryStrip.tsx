import type { CSSProperties } from "react";
import type { CaptureEntry } from "./capture_history";
import { HistoryThumbnail } from "./HistoryThumbnail";

const strip_style: CSSProperties = {
  display: "flex",
  alignItems: "center",
  height: 104,
  background: "#0f0f0f",
  borderTop: "1px solid var(--border)",
  flexShrink: 0,
  overflowX: "auto",
  padding: "0 10px",
  gap: 6,
};

const empty_style: CSSProperties = { flex: 1, textAlign: "center", color: "#333", fontSize: 12 };

export function HistoryStrip(props: {
  history: readonly CaptureEntry[];
  active_id: string | null;
  on_select: (entry: CaptureEntry) => void;
  on_delete: (id: string) => void;
}) {
  return (
    <div style={strip_style}>
      {props.history.length === 0 ? (
        <div style={empty_style}>Captures will appear here</div>
      ) : (
        props.history.map((entry) => (
          <HistoryThumbnail
            key={entry.id}
            entry={entry}
            active={entry.id === props.active_id}
            on_select={() => props.on_select(entry)}
            on_delete={() => props.on_delete(entry.id)}
          />
        ))
      )}
    </div>
  );
}
