import { relaxedSimd, simd } from "wasm-feature-detect";
import { ocr_core_builds } from "./ocr_files";

export interface PreparedEngine {
  core_script_url: string;
  core: WebAssembly.Module;
  lang_data: Uint8Array;
}

let preparation: Promise<PreparedEngine> | undefined;

async function core_build(): Promise<string> {
  if (await relaxedSimd()) return ocr_core_builds.relaxed_simd;
  if (await simd()) return ocr_core_builds.simd;
  return ocr_core_builds.plain;
}

async function fetched_bytes(url: string): Promise<ArrayBuffer> {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`could not load ${url}: ${response.status}`);
  return response.arrayBuffer();
}

async function gunzipped(bytes: ArrayBuffer): Promise<Uint8Array> {
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

async function prepare(own_url: (path: string) => string, core_dir: string, lang_path: string): Promise<PreparedEngine> {
  const core_base = own_url(`${core_dir}/${await core_build()}`);
  const [core, lang_data] = await Promise.all([
    fetched_bytes(`${core_base}.wasm`).then((bytes) => WebAssembly.compile(bytes)),
    fetched_bytes(own_url(lang_path)).then(gunzipped),
  ]);
  return { core_script_url: `${core_base}.js`, core, lang_data };
}

/**
 * The engine's core compiled and its language data unpacked, once for the page: each
 * recognition's worker gets a copy instead of doing both again. A failed preparation is
 * forgotten, so the next recognition tries anew.
 */
export function prepared_engine(own_url: (path: string) => string, core_dir: string, lang_path: string): Promise<PreparedEngine> {
  preparation ??= prepare(own_url, core_dir, lang_path).catch((error: unknown) => {
    preparation = undefined;
    throw error;
  });
  return preparation;
}
