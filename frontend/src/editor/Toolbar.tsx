import type { CSSProperties } from "react";
import { accent_color } from "../styles";
import type { ToolId } from "./annotation";
import type { EditorStore, EditorView } from "./editor_store";
import { ToolButton } from "./ToolButton";

const tools: ReadonlyArray<{ id: ToolId; label: string; icon: string }> = [
  { id: "select", label: "Select / Move", icon: "\u2723" },
  { id: "arrow", label: "Arrow", icon: "\u2197" },
  { id: "callout", label: "Callout", icon: "\u{1F4AC}" },
  { id: "number", label: "Step Number", icon: "\u2460" },
  { id: "blur", label: "Blur / Redact", icon: "\u2592" },
  { id: "rect", label: "Rectangle", icon: "\u25AD" },
  { id: "ellipse", label: "Ellipse", icon: "\u25CB" },
  { id: "highlight", label: "Highlight", icon: "\u25AC" },
  { id: "pen", label: "Pen", icon: "\u270F" },
  { id: "text", label: "Text", icon: "T" },
];

/** The page starts at 3, which none of these is, so no dot is lit until one is picked. */
const widths: ReadonlyArray<{ value: number; label: string }> = [
  { value: 2, label: "S" },
  { value: 3.5, label: "M" },
  { value: 5.5, label: "L" },
];

const toolbar_style: CSSProperties = {
  display: "flex",
  alignItems: "center",
  height: 44,
  background: "var(--toolbar)",
  borderBottom: "1px solid var(--border)",
  flexShrink: 0,
  gap: 2,
  padding: "0 8px",
};

const divider_style: CSSProperties = { width: 1, height: 22, background: "var(--border)", margin: "0 4px" };

const color_input_style: CSSProperties = {
  width: 26,
  height: 26,
  border: "none",
  borderRadius: 4,
  cursor: "pointer",
  background: "none",
};

const width_row_style: CSSProperties = { display: "flex", gap: 6, marginLeft: 6 };

function width_dot_style(lit: boolean): CSSProperties {
  return {
    width: 20,
    height: 20,
    borderRadius: "50%",
    border: "none",
    cursor: "pointer",
    background: lit ? accent_color : "var(--muted)",
  };
}

export function Toolbar({ store, view }: { store: EditorStore; view: EditorView }) {
  return (
    <div style={toolbar_style}>
      <ToolButton icon={"\u21A9"} label={"Undo (\u2318Z)"} active={false} on_click={() => store.undo_annotation()} />
      <div style={divider_style} />
      {tools.map((tool) => (
        <ToolButton key={tool.id} icon={tool.icon} label={tool.label} active={view.current_tool === tool.id} on_click={() => store.set_tool(tool.id)} />
      ))}
      <div style={divider_style} />
      <input type="color" value={view.current_color} style={color_input_style} onChange={(event) => store.set_color(event.target.value)} />
      <div style={width_row_style}>
        {widths.map((width) => (
          <button
            key={width.label}
            type="button"
            title={width.label}
            style={width_dot_style(view.current_thickness === width.value)}
            onClick={() => store.set_thickness(width.value)}
          />
        ))}
      </div>
      <div style={{ flex: 1 }} />
    </div>
  );
}
