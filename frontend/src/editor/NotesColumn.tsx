import type { CSSProperties } from "react";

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

/** The right-hand column beside the canvas, for the notes of the capture on it. */
export function NotesColumn() {
  return <div style={column_style} />;
}
