// Times the editor's full redraw of a 3840 × 2160 capture with 200 marks (20 of them blur
// boxes) in headless Debian chromium. Run from frontend/: node bench/editor_redraw_bench.mjs [iterations]
import { build } from "vite";
import { chromium } from "playwright-core";
import { fileURLToPath } from "node:url";

const iterations = Number(process.argv[2] ?? 200);

const output = await build({
  configFile: false,
  publicDir: false,
  logLevel: "warn",
  build: {
    write: false,
    minify: true,
    lib: { entry: fileURLToPath(new URL("./editor_redraw_page.ts", import.meta.url)), formats: ["iife"], name: "orvo_editor_bench" },
  },
});
const script = [output].flat()[0].output[0].code;

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM_PATH ?? "/usr/bin/chromium",
  headless: true,
  args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"],
});
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  // A loopback address, never contacted: the route answers it. The page needs a secure
  // context (random UUIDs), which about:blank is not.
  const url = "http://127.0.0.1:9/editor-bench.html";
  const html = `<!doctype html><html><body style="margin:0;height:100vh"><script>${script}</script></body></html>`;
  await page.route(url, (route) => route.fulfill({ contentType: "text/html", body: html }));
  await page.goto(url);
  const results = await page.evaluate((n) => window.editor_bench.run(n), iterations);
  const ms = (value) => value.toFixed(2).padStart(6) + " ms";
  console.log(`editor redraw of a 3840 x 2160 capture, ${iterations} redraws per scene (call / call + raster):`);
  for (const { name, call, drawn } of results) {
    console.log(`  ${name.padEnd(30)} median ${ms(call.median)} / ${ms(drawn.median)}   p95 ${ms(call.p95)} / ${ms(drawn.p95)}`);
  }
  const full = results.find((result) => result.name === "capture + all 200 marks");
  console.log(`target, p95 of call + raster with all 200 marks under 16 ms: ${full.drawn.p95 < 16 ? "met" : "NOT met"} (${full.drawn.p95.toFixed(2)} ms)`);
} finally {
  await browser.close();
}
