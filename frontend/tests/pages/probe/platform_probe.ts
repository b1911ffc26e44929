import * as platform from "../../../src/platform";

// Hands the page-side operations to the test's page.evaluate calls.
(window as unknown as { orvo_platform: typeof platform }).orvo_platform = platform;
