import { build, type Rolldown } from "vite";
import { fileURLToPath } from "node:url";

/** Bundles the real page-side operations into one classic script, apart from the pages. */
export async function build_platform_probe(): Promise<string> {
  const result = (await build({
    configFile: false,
    publicDir: false,
    logLevel: "warn",
    build: {
      write: false,
      minify: false,
      lib: {
        entry: fileURLToPath(new URL("./platform_probe.ts", import.meta.url)),
        formats: ["iife"],
        name: "orvo_platform_probe",
      },
    },
  })) as Rolldown.RolldownOutput | Rolldown.RolldownOutput[];
  return [result].flat()[0].output[0].code;
}
