import type { CSSProperties } from "react";
import { dialog_accent_color } from "../../styles";

export const backdrop_style: CSSProperties = {
  position: "fixed",
  inset: 0,
  background: "rgba(0,0,0,0.6)",
  zIndex: 1000,
  display: "flex",
  alignItems: "center",
  justifyContent: "center",
  padding: 24,
};

export function panel_style(width: number): CSSProperties {
  return {
    width,
    maxWidth: "100%",
    background: "var(--toolbar)",
    color: "#fff",
    border: "1px solid var(--border)",
    borderRadius: 12,
    padding: 18,
    display: "flex",
    flexDirection: "column",
    gap: 10,
  };
}

export const header_row_style: CSSProperties = { display: "flex", alignItems: "center" };
export const title_style: CSSProperties = { fontSize: 14, fontWeight: 700 };
export const bare_button_style: CSSProperties = { background: "none", border: "none", cursor: "pointer" };
export const close_button_style: CSSProperties = { ...bare_button_style, marginLeft: "auto", color: "var(--muted)", fontSize: 16 };
export const error_line_style: CSSProperties = { fontSize: 11, color: "#ff6b6b" };
/** The muted line under a dialog's title, drawn a little closer to what it explains. */
export const explanation_style: CSSProperties = { fontSize: 11, color: "var(--muted)", marginTop: -4 };

export const field_style: CSSProperties = {
  background: "#111",
  color: "#fff",
  border: "1px solid var(--border)",
  borderRadius: 6,
  outline: "none",
};

/** The dialogs' filled button; a dimmed one shows the default cursor. */
export function filled_button_style(size: { padding: string; fontSize: number }, dimmed: boolean): CSSProperties {
  return {
    ...size,
    background: dialog_accent_color,
    color: "#fff",
    border: "none",
    borderRadius: 7,
    fontWeight: 600,
    cursor: dimmed ? "default" : "pointer",
    opacity: dimmed ? 0.6 : 1,
  };
}
