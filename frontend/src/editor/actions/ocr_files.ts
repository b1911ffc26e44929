/** Where the page build puts the text-recognition engine's files in dist/, and where the page loads them from. */
export const ocr_dir = "ocr";
/** Our bootstrap: installs the own-origin fetch routing and takes the engine the page prepared, followed by the engine's worker script. */
export const ocr_worker_bootstrap = "worker-bootstrap.js";
export const ocr_core_dir = "core";
export const ocr_lang_dir = "lang";
/**
 * The LSTM-only core builds, each as its script (`.js`) and its WebAssembly (`.wasm`); the
 * page picks one by the web view's SIMD support and compiles it once.
 */
export const ocr_core_builds = {
  relaxed_simd: "tesseract-core-relaxedsimd-lstm",
  simd: "tesseract-core-simd-lstm",
  plain: "tesseract-core-lstm",
} as const;
/** The integer LSTM model the engine uses for LSTM-only recognition, gzipped as the data package ships it. */
export const ocr_lang_file = "eng.traineddata.gz";
export const ocr_lang_code = "eng";
