import { useEffect, useLayoutEffect, useRef, useState, type CSSProperties, type MouseEvent } from "react";
import { close_current_window, invoke_command } from "../../platform";
import { draw_overlay_frame, veil_fill } from "./draw_overlay_frame";
import {
  device_scale,
  is_large_enough_to_capture,
  physical_region,
  selection_rect,
  type Point,
} from "./selection_geometry";

const canvas_style: CSSProperties = {
  position: "fixed",
  inset: 0,
  width: "100vw",
  height: "100vh",
  cursor: "crosshair",
};

// Failures of the close and of the capture leave the overlay as it is: the user may drag again or press Escape.
const ignore = () => undefined;

function client_point(event: MouseEvent): Point {
  return { x: event.clientX, y: event.clientY };
}

/**
 * `open`: whether the window is open. A page kept for the next opening waits closed, its
 * canvas one pixel of veil stretched over the window: the frame the window keeps for the
 * next opening is veiled, and no window-sized canvas (33 MB at 4K) is held between openings.
 * The canvas takes the window's size as the window opens.
 */
export function OverlayPage({ open = true }: { open?: boolean }) {
  const canvas_ref = useRef<HTMLCanvasElement>(null);
  const [dragging, set_dragging] = useState(false);
  // Kept out of render state so that pointer moves only feed the next animation frame.
  const points = useRef({ start: { x: 0, y: 0 }, end: { x: 0, y: 0 } });
  // A frame is drawn only when it would differ from the last: a 4K veil drawn again on every
  // animation frame keeps the machine busy for nothing, the editor's intake included.
  const stale = useRef(true);
  // While the capture is taken the overlay draws nothing new: it closes once the capture is
  // handed on, and a 4K frame drawn meanwhile would compete with the capture for the main
  // thread. A failed capture brings the rest view back.
  const capturing = useRef(false);

  useEffect(() => {
    const on_key_down = (event: KeyboardEvent) => {
      if (event.key === "Escape") void close_current_window().catch(ignore);
    };
    window.addEventListener("keydown", on_key_down);
    return () => window.removeEventListener("keydown", on_key_down);
  }, []);

  // A kept page makes a new canvas at each opening: the old one's pixels, 33 MB at 4K, go as
  // it unmounts rather than when the element is collected.
  useEffect(() => {
    const canvas = canvas_ref.current;
    return () => {
      if (!canvas) return;
      canvas.width = 0;
      canvas.height = 0;
    };
  }, []);

  // Before the first paint, so that no frame of the closed page lacks the veil.
  useLayoutEffect(() => {
    const canvas = canvas_ref.current;
    const ctx = canvas?.getContext("2d");
    if (!canvas || !ctx || open) return;
    canvas.width = 1;
    canvas.height = 1;
    ctx.fillStyle = veil_fill;
    ctx.fillRect(0, 0, 1, 1);
  }, [open]);

  // The canvas follows the window's size: a page kept loaded between openings may have been
  // made at another size than the window it opens in.
  useEffect(() => {
    const canvas = canvas_ref.current;
    const ctx = canvas?.getContext("2d");
    if (!canvas || !ctx || !open) return;
    const fit = () => {
      if (canvas.width !== window.innerWidth) canvas.width = window.innerWidth;
      if (canvas.height !== window.innerHeight) canvas.height = window.innerHeight;
      stale.current = true;
    };
    fit();
    window.addEventListener("resize", fit);
    let frame = 0;
    const draw = () => {
      if (stale.current && !capturing.current) {
        stale.current = false;
        draw_overlay_frame(ctx, { dragging, start: points.current.start, end: points.current.end });
      }
      frame = requestAnimationFrame(draw);
    };
    frame = requestAnimationFrame(draw);
    return () => {
      window.removeEventListener("resize", fit);
      cancelAnimationFrame(frame);
    };
  }, [dragging, open]);

  const start_selection = (event: MouseEvent) => {
    const at = client_point(event);
    points.current = { start: at, end: at };
    set_dragging(true);
  };

  const move_selection = (event: MouseEvent) => {
    if (!dragging) return;
    points.current.end = client_point(event);
    stale.current = true;
  };

  const finish_region_selection = (event: MouseEvent) => {
    if (!dragging) return;
    set_dragging(false);
    const rect = selection_rect(points.current.start, client_point(event));
    if (!is_large_enough_to_capture(rect)) {
      void close_current_window().catch(ignore);
      return;
    }
    const region = physical_region(rect, device_scale(window.devicePixelRatio));
    capturing.current = true;
    void invoke_command("capture_region", region).catch(() => {
      capturing.current = false;
      stale.current = true;
    });
  };

  return (
    <canvas
      ref={canvas_ref}
      style={canvas_style}
      onMouseDown={start_selection}
      onMouseMove={move_selection}
      onMouseUp={finish_region_selection}
      // The web view's own context menu would open on a right press and take the mouse,
      // ending a right-button drag before it is released.
      onContextMenu={(event) => event.preventDefault()}
    />
  );
}
