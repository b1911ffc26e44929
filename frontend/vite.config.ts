import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { defineConfig, type Plugin } from "vite";
import { install_own_origin_fetch } from "./src/own_origin_fetch.ts";
import { end_worker_on_failed_setup, take_prepared_engine } from "./src/editor/actions/ocr_worker_bootstrap.ts";
import {
  ocr_core_builds,
  ocr_core_dir,
  ocr_dir,
  ocr_lang_dir,
  ocr_lang_file,
  ocr_worker_bootstrap,
} from "./src/editor/actions/ocr_files.ts";

const modules = fileURLToPath(new URL("./node_modules/", import.meta.url));

// The text-recognition engine's worker, cores and English data go into dist/ beside the
// pages, so recognition loads them from our own origin and never from the network.
function ship_ocr_files(): Plugin {
  const files: Array<[string, string]> = [
    ...Object.values(ocr_core_builds).flatMap((build) =>
      [".js", ".wasm"].map((extension): [string, string] => [`${ocr_core_dir}/${build}${extension}`, `tesseract.js-core/${build}${extension}`]),
    ),
    [`${ocr_lang_dir}/${ocr_lang_file}`, `@tesseract.js-data/eng/4.0.0_best_int/${ocr_lang_file}`],
  ];
  const bootstrap = [
    `(${install_own_origin_fetch.toString()})(self);`,
    `(${end_worker_on_failed_setup.toString()})(self);`,
    `(${take_prepared_engine.toString()})(self);`,
    // The engine's worker script itself, in the same file: one fetch fewer for each worker.
    readFileSync(modules + "tesseract.js/dist/worker.min.js", "utf8").replace(/\/\/# sourceMappingURL=.*\s*$/, ""),
    "",
  ].join("\n");
  return {
    name: "ship-ocr-files",
    apply: "build",
    generateBundle() {
      for (const [target, source] of files) {
        this.emitFile({ type: "asset", fileName: `${ocr_dir}/${target}`, source: readFileSync(modules + source) });
      }
      this.emitFile({ type: "asset", fileName: `${ocr_dir}/${ocr_worker_bootstrap}`, source: bootstrap });
    },
  };
}

// One script module and one stylesheet under assets/, as the native side embeds them.
export default defineConfig({
  plugins: [ship_ocr_files()],
  build: {
    outDir: process.env.ORVO_DIST_DIR ?? "../dist",
    emptyOutDir: true,
    modulePreload: false,
    cssCodeSplit: false,
    assetsInlineLimit: 0,
    rolldownOptions: {
      output: {
        codeSplitting: false,
        assetFileNames: (asset) =>
          asset.names.some((name) => name.endsWith(".css")) ? "assets/index-[hash][extname]" : "assets/[name]-[hash][extname]",
      },
    },
  },
});
