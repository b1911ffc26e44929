import { build, type Rolldown } from "vite";
import { fileURLToPath } from "node:url";

/** Bundles the editor's real drawing code into one classic script, apart from the page. */
export async function build_drawing_probe(): Promise<string> {
  const result = (await build({
    configFile: false,
    publicDir: false,
    logLevel: "warn",
    build: {
      write: false,
      minify: false,
      lib: { entry: fileURLToPath(new URL("./drawing_probe.ts", import.meta.url)), formats: ["iife"], name: "orvo_drawing_probe" },
    },
  })) as Rolldown.RolldownOutput | Rolldown.RolldownOutput[];
  return [result].flat()[0].output[0].code;
}
