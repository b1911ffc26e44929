import type { CSSProperties } from "react";
import { bare_button_style, field_style, filled_button_style } from "../dialog_styles";

const feedback_field_style: CSSProperties = { ...field_style, fontSize: 13 };

export const kind_select_style: CSSProperties = { ...feedback_field_style, padding: "7px 8px" };

export const subject_field_style: CSSProperties = { ...feedback_field_style, padding: "7px 8px" };

export const message_field_style: CSSProperties = {
  ...feedback_field_style,
  minHeight: 110,
  resize: "none",
  padding: 8,
  fontFamily: "inherit",
};

export const button_row_style: CSSProperties = { display: "flex", alignItems: "center", gap: 8 };

export const cancel_button_style: CSSProperties = {
  ...bare_button_style,
  marginLeft: "auto",
  color: "var(--muted)",
  fontSize: 13,
  padding: "6px 10px",
};

export function send_button_style(sending: boolean): CSSProperties {
  return filled_button_style({ padding: "7px 16px", fontSize: 13 }, sending);
}
