import type { CSSProperties, MouseEvent } from "react";
import type { ToolId } from "./annotation";
import type { CapturePreview } from "./capture_preview";
import { PreviewPicture } from "./PreviewPicture";
import { canvas_point } from "./canvas_point";
import type { EditorStore } from "./editor_store";

const area_style: CSSProperties = {
  flex: 1,
  overflow: "auto",
  position: "relative",
  background: "#000",
  display: "flex",
  alignItems: "center",
  justifyContent: "center",
};

function cursor_for(tool: ToolId): string {
  if (tool === "text") return "text";
  if (tool === "select") return "move";
  return "crosshair";
}

/**
 * The one canvas. Its drawing buffer always has the capture's natural size, set in code
 * (never as markup attributes, which would clear it on a re-render); CSS only scales it
 * down to fit.
 */
export function CanvasArea({ store, tool, preview }: { store: EditorStore; tool: ToolId; preview: CapturePreview | null }) {
  const point = (event: MouseEvent<HTMLCanvasElement>) => canvas_point(event, event.currentTarget);
  return (
    <div style={area_style}>
      <canvas
        ref={store.attach_canvas}
        style={{ maxWidth: "100%", maxHeight: "100%", cursor: cursor_for(tool), userSelect: "none" }}
        onMouseDown={(event) => store.on_canvas_mouse_down(point(event))}
        onMouseMove={(event) => store.on_canvas_mouse_move(point(event))}
        onMouseUp={() => store.on_canvas_mouse_up()}
      />
      {preview && <PreviewPicture preview={preview} />}
    </div>
  );
}
