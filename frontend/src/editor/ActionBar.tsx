import type { CSSProperties } from "react";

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

/** The bar that hands the capture as drawn on to the clipboard, a file or the assistant. */
export function ActionBar() {
  return <div style={bar_style} />;
}
