import type { CSSProperties } from "react";
import { accent_color, card_background, card_border_color, status_background } from "../../styles";

export const status_page_style: CSSProperties = {
  background: status_background,
  height: "100vh",
  width: "100vw",
  display: "flex",
  flexDirection: "column",
  alignItems: "center",
  justifyContent: "center",
  padding: 28,
  boxSizing: "border-box",
  fontFamily: "-apple-system, BlinkMacSystemFont, 'Segoe UI', sans-serif",
  color: "#fff",
};

export const status_card_style: CSSProperties = {
  background: card_background,
  border: `1px solid ${card_border_color}`,
  borderRadius: 12,
  padding: 16,
  width: "100%",
  textAlign: "center",
};

export const update_banner_style: CSSProperties = {
  position: "fixed",
  top: 0,
  left: 0,
  right: 0,
  zIndex: 10,
  padding: "8px 12px",
  background: accent_color,
  color: "#fff",
  fontSize: 12,
  fontWeight: 700,
  textAlign: "center",
  cursor: "pointer",
};
