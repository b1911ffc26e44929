import { build, type Rolldown } from "vite";
import { fileURLToPath } from "node:url";

/** Bundles real page code into one classic script, apart from the pages, for a test page to load. */
export async function build_probe(entry: URL, global_name: string): Promise<string> {
  const result = (await build({
    configFile: false,
    publicDir: false,
    logLevel: "warn",
    build: {
      write: false,
      minify: false,
      lib: { entry: fileURLToPath(entry), formats: ["iife"], name: global_name },
    },
  })) as Rolldown.RolldownOutput | Rolldown.RolldownOutput[];
  return [result].flat()[0].output[0].code;
}
