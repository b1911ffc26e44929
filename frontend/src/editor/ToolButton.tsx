import type { CSSProperties } from "react";
import { accent_color } from "../styles";

const base_style: CSSProperties = {
  width: 36,
  height: 36,
  border: "none",
  borderRadius: 7,
  cursor: "pointer",
  fontSize: 15,
};

const active_style: CSSProperties = { ...base_style, color: accent_color, background: accent_color + "22", fontWeight: 700 };
const idle_style: CSSProperties = { ...base_style, color: "var(--muted)", background: "transparent", fontWeight: 400 };

export function ToolButton(props: { icon: string; label: string; active: boolean; on_click: () => void }) {
  return (
    <button type="button" title={props.label} style={props.active ? active_style : idle_style} onClick={props.on_click}>
      {props.icon}
    </button>
  );
}
