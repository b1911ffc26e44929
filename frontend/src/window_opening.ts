/**
 * The native side may load a page before its window opens (a warm page, so that the window
 * shows at once) and keep it loaded after the window closes. It then tells the page which
 * opening of its window it serves (1, 2, ...; while the window is closed, the next one) and
 * whether the window is open now, announcing each change by an event. A page whose window
 * opened with it is never told: it serves the first opening, open.
 */
declare global {
  interface Window {
    __orvoWindowOpening?: number;
    __orvoWindowOpen?: boolean;
  }
}

const opening_event = "orvo-window-opening";

export function current_window_opening(): number {
  return window.__orvoWindowOpening ?? 1;
}

export function window_is_open(): boolean {
  return window.__orvoWindowOpen ?? true;
}

export function on_window_opening(listener: () => void): () => void {
  window.addEventListener(opening_event, listener);
  return () => window.removeEventListener(opening_event, listener);
}
