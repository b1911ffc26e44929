import { assistant_web_host } from "../../build_settings";
import { clipboard_write_image, clipboard_write_text, invoke_command, open_external_url } from "../../platform";
import {
  assistant_new_chat_url,
  data_url_payload,
  download_file_name,
  image_copied_ms,
  path_copied_ms,
  path_clipboard_text,
  saved_file_note_ms,
  type OcrState,
} from "./action_texts";
import { extract_text } from "./extract_text";
import { recognize_text } from "./ocr_engine";
import type { TimedValue } from "./timed_value";

/** What the bar's actions read and show; every image is taken from the canvas as drawn at that moment. */
export interface BarContext {
  canvas(): HTMLCanvasElement | null;
  /** Resolves once the capture the user saw arriving is drawn; false when it did not decode. */
  capture_drawn(): Promise<boolean>;
  notes_text(): string;
  image_copied: TimedValue<boolean>;
  path_copied: TimedValue<boolean>;
  ocr_state: TimedValue<OcrState>;
  saved_file_name: TimedValue<string | null>;
}

function ignore(): void {}

function png_bytes(canvas: HTMLCanvasElement): Promise<Uint8Array | null> {
  return new Promise((resolve) => {
    canvas.toBlob((blob) => {
      if (!blob) resolve(null);
      else blob.arrayBuffer().then((buffer) => resolve(new Uint8Array(buffer)), () => resolve(null));
    }, "image/png");
  });
}

/** The canvas once the capture the user saw arriving is on it; null when there is none or it did not decode. */
async function drawn_canvas(bar: BarContext): Promise<HTMLCanvasElement | null> {
  return (await bar.capture_drawn()) ? bar.canvas() : null;
}

/** Shows "✓ Copied!" at once; the clipboard write finishes later, and falls back to the data URL as text. */
function copy_canvas(bar: BarContext, canvas: HTMLCanvasElement): void {
  const bytes = png_bytes(canvas);
  bar.image_copied.set(true, image_copied_ms);
  bytes.then((png) => {
    if (!png) return;
    clipboard_write_image(png).catch(() => navigator.clipboard.writeText(canvas.toDataURL("image/png")).catch(ignore));
  });
}

export async function copy_image_to_clipboard(bar: BarContext): Promise<void> {
  const canvas = await drawn_canvas(bar);
  if (canvas) copy_canvas(bar, canvas);
}

/** Nothing at all for a capture that did not decode. The chat page may open before the image is on the clipboard. */
export async function send_to_assistant(bar: BarContext): Promise<void> {
  if (!(await bar.capture_drawn())) return;
  const canvas = bar.canvas();
  if (canvas) copy_canvas(bar, canvas);
  open_external_url(assistant_new_chat_url(assistant_web_host)).catch(ignore);
}

/** A failed save or clipboard write shows nothing. */
export async function save_and_copy_path(bar: BarContext): Promise<void> {
  const canvas = await drawn_canvas(bar);
  if (!canvas) return;
  const b64 = data_url_payload(canvas.toDataURL("image/png"));
  try {
    const path = await invoke_command<string>("save_png_to_file", { b64 });
    await clipboard_write_text(path_clipboard_text(String(path), bar.notes_text()));
  } catch {
    return;
  }
  bar.path_copied.set(true, path_copied_ms);
}

/** Left to the web view's own download handling; the file does not go to the captures folder. */
export async function download_png(bar: BarContext): Promise<void> {
  const canvas = await drawn_canvas(bar);
  if (!canvas) return;
  const name = download_file_name(Date.now());
  const link = document.createElement("a");
  link.href = canvas.toDataURL("image/png");
  link.download = name;
  link.click();
  bar.saved_file_name.set(name, saved_file_note_ms);
}

/** Reads the capture the user saw arriving; one that did not decode shows "No Text". */
export function extract_canvas_text(bar: BarContext): void {
  if (!bar.canvas()) return;
  const png_data_url = async () => {
    const canvas = await drawn_canvas(bar);
    if (!canvas) throw new Error("the capture did not decode");
    return canvas.toDataURL("image/png");
  };
  void extract_text(bar.ocr_state, png_data_url, {
    recognize: recognize_text,
    write_text: (text) => navigator.clipboard.writeText(text),
  });
}
