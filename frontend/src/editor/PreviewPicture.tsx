import { useLayoutEffect, useRef, type CSSProperties } from "react";
import { shown_box, type CapturePreview } from "./capture_preview";

// Over the whole canvas area, hiding the capture before it; the pointer goes through to the canvas.
const cover_style: CSSProperties = { position: "absolute", inset: 0, background: "#000", pointerEvents: "none" };

/**
 * The preview of the capture being decoded, where and as large as the capture will be shown.
 * A canvas of its own after the editor's one, never an image: the history strip's thumbnails
 * are the page's only images.
 */
export function PreviewPicture({ preview }: { preview: CapturePreview }) {
  const cover = useRef<HTMLDivElement>(null);
  const picture = useRef<HTMLCanvasElement>(null);
  useLayoutEffect(() => {
    const area = cover.current;
    const canvas = picture.current;
    const ctx = canvas?.getContext("2d");
    if (!area || !canvas || !ctx) return;
    const { image } = preview;
    canvas.width = image.width;
    canvas.height = image.height;
    ctx.drawImage(image, 0, 0);
    const box = shown_box(preview, { width: area.clientWidth, height: area.clientHeight });
    Object.assign(canvas.style, { left: `${box.left}px`, top: `${box.top}px`, width: `${box.width}px`, height: `${box.height}px` });
    // Its pixels go now, not when the element is collected.
    return () => {
      canvas.width = 0;
      canvas.height = 0;
    };
  }, [preview]);
  return (
    <div ref={cover} style={cover_style}>
      <canvas ref={picture} style={{ position: "absolute" }} />
    </div>
  );
}
