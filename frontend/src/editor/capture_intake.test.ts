import { describe, expect, it, vi } from "vitest";
import type { EditorStore } from "./editor_store";

type Handler = (record: { payload: unknown }) => void;
const bridge = vi.hoisted(() => ({ handlers: new Map<string, Handler>(), answer_pull: (_reply: unknown) => {} }));
vi.mock("../platform", () => ({
  listen_event: (name: string, handler: Handler) => {
    bridge.handlers.set(name, handler);
    return Promise.resolve(() => Promise.resolve());
  },
  invoke_command: () => new Promise((resolve) => (bridge.answer_pull = resolve)),
}));

const { start_capture_intake } = await import("./capture_intake");
const { keep_preview, take_preview } = await import("../value_previews");

function picture() {
  const bitmap = { closed: false, close() { this.closed = true; } };
  return { bitmap, promise: Promise.resolve(bitmap as unknown as ImageBitmap) };
}

/** Takes each capture's picture as the page's store does when it shows the capture. */
function store_that_shows(shown: string[]): { store: EditorStore; pulled: () => Promise<unknown> } {
  let pull: Promise<unknown> = Promise.resolve();
  const store = {
    load_new_capture: (text: string) => {
      shown.push(text);
      take_preview(text);
    },
    expect_pull: (promise: Promise<unknown>) => (pull = promise),
    page_actions: { download_png: () => undefined, send_to_assistant: () => undefined },
  } as unknown as EditorStore;
  return { store, pulled: () => pull };
}

describe("capture intake", () => {
  // A new editor gets its first capture twice, each delivery with a picture of its own;
  // each resolves once the intake has handled it.
  const deliveries = {
    pull: (text: string, pulled: () => Promise<unknown>) => {
      bridge.answer_pull(text);
      return pulled();
    },
    event: async (text: string) => bridge.handlers.get("capture-ready")!({ payload: text }),
  };
  it.each([
    ["the pull, then the event", "pull", "event"],
    ["the event, then the pull", "event", "pull"],
  ] as const)("a repeat turned away lets go of its picture: %s", async (_, first, second) => {
    const text = `capture ${first}`;
    const shown: string[] = [];
    const { store, pulled } = store_that_shows(shown);
    const stop = start_capture_intake(store);
    await Promise.resolve();
    const pictures = [picture(), picture()];
    keep_preview(text, pictures[0].promise);
    await deliveries[first](text, pulled);
    keep_preview(text, pictures[1].promise);
    await deliveries[second](text, pulled);
    await pictures[1].promise;
    expect(shown).toEqual([text]);
    expect(take_preview(text)).toBeNull();
    expect(pictures[1].bitmap.closed).toBe(true);
    stop();
  });
});
