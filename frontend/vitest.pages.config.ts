import { defineConfig } from "vitest/config";
import { hang_limit_ms } from "./tests/support/limits.ts";

// Page tests drive the built pages in Debian chromium; they share one browser per file. Every
// wait inside a test gives up at the hang limit; the test's own limit sits well above that.
export default defineConfig({
  test: {
    include: ["tests/**/*.test.ts"],
    environment: "node",
    testTimeout: 4 * hang_limit_ms,
    hookTimeout: 4 * hang_limit_ms,
    expect: { poll: { timeout: hang_limit_ms } },
    fileParallelism: true,
    maxWorkers: 4,
  },
});
