import { defineConfig } from "vitest/config";

// Page tests drive the built pages in Debian chromium; they share one browser per file.
export default defineConfig({
  test: {
    include: ["tests/**/*.test.ts"],
    environment: "node",
    testTimeout: 30000,
    hookTimeout: 60000,
    fileParallelism: true,
    maxWorkers: 4,
  },
});
