import { useState, type CSSProperties } from "react";
import { accent_color } from "../styles";
import type { CaptureEntry } from "./capture_history";

const box_style: CSSProperties = { position: "relative", flexShrink: 0 };

function image_style(active: boolean, hovered: boolean): CSSProperties {
  return {
    width: 114,
    height: 72,
    objectFit: "contain",
    background: "#1a1a1a",
    borderRadius: 5,
    display: "block",
    border: active ? `2px solid ${accent_color}` : hovered ? "1px solid #666" : "1px solid #333",
  };
}

function time_style(active: boolean): CSSProperties {
  return { fontSize: 9, fontWeight: 500, color: active ? accent_color : "#555", textAlign: "center", marginTop: 2 };
}

const delete_style: CSSProperties = {
  position: "absolute",
  top: -4,
  right: -4,
  width: 16,
  height: 16,
  borderRadius: "50%",
  border: "none",
  background: "#222",
  color: "#fff",
  cursor: "pointer",
  fontSize: 9,
  fontWeight: 700,
  display: "flex",
  alignItems: "center",
  justifyContent: "center",
};

export function HistoryThumbnail(props: { entry: CaptureEntry; active: boolean; on_select: () => void; on_delete: () => void }) {
  const [hovered, set_hovered] = useState(false);
  return (
    <div style={box_style} onMouseEnter={() => set_hovered(true)} onMouseLeave={() => set_hovered(false)}>
      <div style={{ cursor: "pointer" }} onClick={props.on_select}>
        <img src={props.entry.thumb} alt="" style={image_style(props.active, hovered)} />
        <div style={time_style(props.active)}>{props.entry.time}</div>
      </div>
      {(hovered || props.active) && (
        // A sibling of the block, so its click never selects the entry; no confirmation.
        <button type="button" style={delete_style} onClick={props.on_delete}>
          {"\u2715"}
        </button>
      )}
    </div>
  );
}
