import type { Point } from "./annotation";

/** The pointer in canvas pixels, scaled from the displayed size; neither rounded nor clamped. */
export function canvas_point(event: { clientX: number; clientY: number }, canvas: HTMLCanvasElement): Point {
  const rect = canvas.getBoundingClientRect();
  return {
    x: (event.clientX - rect.left) * (canvas.width / rect.width),
    y: (event.clientY - rect.top) * (canvas.height / rect.height),
  };
}
