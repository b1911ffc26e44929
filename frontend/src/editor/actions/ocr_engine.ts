import Tesseract from "tesseract.js";
import { ocr_core_dir, ocr_dir, ocr_lang_dir, ocr_worker_bootstrap } from "./ocr_files";

function own_url(path: string): string {
  return new URL(`${ocr_dir}/${path}`, document.baseURI).href;
}

function ignore(): void {}

/**
 * One engine worker per recognition, ended as soon as the run ends. Everything loads from
 * our own origin, and nothing is cached in browser storage.
 */
export async function recognize_text(png_data_url: string): Promise<string | undefined> {
  const worker = await Tesseract.createWorker("eng", Tesseract.OEM.LSTM_ONLY, {
    // Started straight from its URL, not through a blob, so that the bootstrap's relative
    // imports resolve against our origin.
    workerBlobURL: false,
    workerPath: own_url(ocr_worker_bootstrap),
    corePath: own_url(ocr_core_dir),
    langPath: own_url(ocr_lang_dir),
    gzip: true,
    cacheMethod: "none",
    // Without a handler the engine rethrows a failed job as an uncaught page error.
    errorHandler: ignore,
  });
  try {
    const result = await worker.recognize(png_data_url);
    return result.data.text;
  } finally {
    await worker.terminate().catch(ignore);
  }
}
