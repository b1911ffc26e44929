// Bundles the connector with everything it imports into one CommonJS file, so that the
// assistant can run it with a bare Node.js 18 and no node_modules beside it.
import { build } from "esbuild";

await build({
  entryPoints: ["src/server.ts"],
  outfile: "server.cjs",
  bundle: true,
  platform: "node",
  target: "node18",
  format: "cjs",
  logLevel: "warning",
});
