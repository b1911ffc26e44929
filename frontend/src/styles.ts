import type { CSSProperties } from "react";

export const accent_color = "#FF6015";
export const dialog_accent_color = "#FF5F15";
export const status_background = "#121212";
export const card_background = "#1a1a1a";
export const card_border_color = "#262626";

export const action_button_style: CSSProperties = {
  padding: "7px 14px",
  border: "none",
  borderRadius: 8,
  cursor: "pointer",
  background: "var(--surface)",
  color: "#fff",
  fontSize: 13,
  fontWeight: 500,
};

export const action_button_done_style: CSSProperties = {
  ...action_button_style,
  color: accent_color,
};

export const link_button_style: CSSProperties = {
  background: "none",
  border: "none",
  color: "var(--muted)",
  cursor: "pointer",
  fontSize: 12,
  padding: "2px 4px",
};

export const primary_button_style: CSSProperties = {
  ...action_button_style,
  background: accent_color,
  fontWeight: 600,
  padding: "7px 16px",
};
