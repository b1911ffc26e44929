import { afterAll, afterEach, beforeAll, expect } from "vitest";
import type { Browser } from "playwright-core";
import { launch_browser } from "./browser";
import { serve_dist, type DistServer } from "./serve_dist";
import type { PageSession } from "./page_session";

export interface PageSuite {
  browser: Browser;
  dist: DistServer;
  /** The test's page session, closed after the test. */
  session: PageSession | undefined;
}

/** One browser and one server of the built pages per test file. */
export function page_suite(options: { fail_on_page_errors?: boolean } = {}): PageSuite {
  const suite = { session: undefined } as PageSuite;
  beforeAll(async () => {
    [suite.browser, suite.dist] = await Promise.all([launch_browser(), serve_dist()]);
  });
  afterAll(async () => {
    await Promise.all([suite.browser?.close(), suite.dist?.close()]);
  });
  afterEach(async () => {
    const session = suite.session;
    suite.session = undefined;
    try {
      if (options.fail_on_page_errors) expect(session?.errors ?? []).toEqual([]);
    } finally {
      await session?.context.close();
    }
  });
  return suite;
}
