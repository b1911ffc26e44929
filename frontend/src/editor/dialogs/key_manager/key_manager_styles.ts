import type { CSSProperties } from "react";
import { dialog_accent_color } from "../../../styles";
import { bare_button_style, field_style, filled_button_style } from "../dialog_styles";

export const no_keys_style: CSSProperties = { fontSize: 12, color: "var(--muted)", margin: "6px 0" };

export const key_row_style: CSSProperties = { display: "flex", alignItems: "center", gap: 8 };

export function activate_button_style(active: boolean): CSSProperties {
  return { ...bare_button_style, fontSize: 14, color: active ? dialog_accent_color : "var(--muted)" };
}

export const key_text_block_style: CSSProperties = { flex: 1, minWidth: 0, overflowWrap: "anywhere" };

export function key_label_style(active: boolean): CSSProperties {
  return { fontSize: 12, fontWeight: active ? 700 : 400 };
}

export const masked_key_style: CSSProperties = { fontSize: 10, color: "var(--muted)" };
export const active_badge_style: CSSProperties = { fontSize: 10, fontWeight: 600, color: dialog_accent_color };
export const remove_button_style: CSSProperties = { ...bare_button_style, fontSize: 13, color: "var(--muted)" };

export const divider_style: CSSProperties = { height: 1, background: "var(--border)", margin: "4px 0" };

export const key_manager_field_style: CSSProperties = { ...field_style, padding: "7px 8px", fontSize: 12 };

export const add_row_style: CSSProperties = { display: "flex", alignItems: "center", gap: 8 };
export const key_field_style: CSSProperties = { ...key_manager_field_style, flex: 1, minWidth: 0 };

export function add_button_style(enabled: boolean): CSSProperties {
  return filled_button_style({ padding: "7px 14px", fontSize: 12 }, !enabled);
}

export const get_key_link_style: CSSProperties = {
  ...bare_button_style,
  alignSelf: "flex-start",
  fontSize: 11,
  color: dialog_accent_color,
};
