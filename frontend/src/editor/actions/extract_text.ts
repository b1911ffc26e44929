import { ocr_result_ms, type OcrState } from "./action_texts";
import type { TimedValue } from "./timed_value";

export interface ExtractTextDeps {
  /** Resolves with the recognised plain text, if any; rejects when recognition fails. */
  recognize(png_data_url: string): Promise<string | undefined>;
  write_text(text: string): Promise<void>;
}

/**
 * Recognises the image and puts its text on the clipboard. Only a run under way blocks a new
 * one; a shown result does not.
 */
export async function extract_text(state: TimedValue<OcrState>, png_data_url: () => string | Promise<string>, deps: ExtractTextDeps): Promise<void> {
  if (state.value === "working") return;
  state.set("working");
  let outcome: OcrState = "failed";
  try {
    const text = ((await deps.recognize(await png_data_url())) ?? "").trim();
    if (text !== "") {
      await deps.write_text(text);
      outcome = "done";
    }
  } catch {
    outcome = "failed";
  }
  state.set(outcome, ocr_result_ms);
}
