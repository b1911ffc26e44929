/** The texts and timings of the editor's action bar. */

export type OcrState = "idle" | "working" | "done" | "failed";

export const image_copied_ms = 1800;
export const path_copied_ms = 2200;
export const ocr_result_ms = 2200;
/** Past this a recognition counts as failed and its worker is ended: an engine that died or never answers. */
export const ocr_bound_ms = 60_000;
export const saved_file_note_ms = 3000;

export const ocr_labels: Record<OcrState, string> = {
  idle: "Extract Text",
  working: "Reading…",
  done: "✓ Text Copied!",
  failed: "No Text",
};

/** What the path copy puts on the clipboard: a coding terminal takes the path and the notes as one paste. */
export function path_clipboard_text(path: string, notes: string): string {
  const trimmed = notes.trim();
  return trimmed === "" ? `${path} ` : `${path}\n\n${trimmed}`;
}

export function download_file_name(now_ms: number): string {
  return `orvofram-${Math.trunc(now_ms)}.png`;
}

/** The base64 text of a data URL: everything after its first comma. */
export function data_url_payload(data_url: string): string {
  return data_url.slice(data_url.indexOf(",") + 1);
}

export function assistant_new_chat_url(host: string): string {
  return `${host.replace(/\/+$/, "")}/new`;
}
