import Tesseract from "tesseract.js";
import { ocr_core_dir, ocr_dir, ocr_lang_code, ocr_lang_dir, ocr_lang_file, ocr_worker_bootstrap } from "./ocr_files";
import type { PreparedEngineMessage } from "./ocr_worker_bootstrap";
import { prepared_engine } from "./ocr_preparation";
import { ocr_bound_ms } from "./action_texts";

function own_url(path: string): string {
  return new URL(`${ocr_dir}/${path}`, document.baseURI).href;
}

function ignore(): void {}

/**
 * The engine builds its worker inside `createWorker` and posts its first job there, before
 * it hands anything back; the compiled core has to reach the worker ahead of that job, so
 * the worker is caught as it is built, for the length of that one synchronous call.
 */
function create_engine_worker(first_message: PreparedEngineMessage, caught: (worker: Worker) => void) {
  const NativeWorker = globalThis.Worker;
  globalThis.Worker = class extends NativeWorker {
    constructor(url: string | URL, options?: WorkerOptions) {
      super(url, options);
      // Copied while the worker starts, and moved to it rather than copied again in passing.
      const lang_data = first_message.prepared_engine.lang_data.slice();
      this.postMessage({ prepared_engine: { ...first_message.prepared_engine, lang_data } }, [lang_data.buffer]);
      caught(this);
    }
  };
  try {
    return Tesseract.createWorker(ocr_lang_code, Tesseract.OEM.LSTM_ONLY, {
      // Started straight from its URL, not through a blob, so that the bootstrap's relative
      // imports resolve against our origin.
      workerBlobURL: false,
      workerPath: own_url(ocr_worker_bootstrap),
      corePath: own_url(ocr_core_dir),
      langPath: own_url(ocr_lang_dir),
      cacheMethod: "none",
      // Without a handler the engine rethrows a failed job as an uncaught page error.
      errorHandler: ignore,
    });
  } finally {
    globalThis.Worker = NativeWorker;
  }
}

/**
 * One engine worker per recognition, ended as soon as the run ends, or when it has not ended
 * within `bound_ms`. Everything loads from our own origin, and nothing is cached in browser
 * storage; the compiled core and the unpacked language data are made once per page.
 */
export async function recognize_text(png_data_url: string, bound_ms = ocr_bound_ms): Promise<string | undefined> {
  let worker: Worker | undefined;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const overdue = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new Error("text recognition did not finish")), bound_ms);
  });
  const run = async () => {
    const engine = await prepared_engine(own_url, ocr_core_dir, `${ocr_lang_dir}/${ocr_lang_file}`);
    const recognizer = await create_engine_worker(
      { prepared_engine: { ...engine, lang_code: ocr_lang_code } },
      (caught) => (worker = caught),
    );
    try {
      return (await recognizer.recognize(png_data_url)).data.text;
    } finally {
      await recognizer.terminate().catch(ignore);
    }
  };
  try {
    return await Promise.race([run(), overdue]);
  } finally {
    clearTimeout(timer);
    (worker as Worker | undefined)?.terminate();
  }
}
