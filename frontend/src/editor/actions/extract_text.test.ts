import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { OcrState } from "./action_texts";
import { extract_text, type ExtractTextDeps } from "./extract_text";
import { TimedValue } from "./timed_value";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function recorder() {
  const shown: OcrState[] = [];
  const state = new TimedValue<OcrState>("idle", (value) => shown.push(value));
  return { state, shown };
}

describe("extract_text", () => {
  it.each<[string, ExtractTextDeps, OcrState, string[]]>([
    ["text found", { recognize: async () => "  Hello\n", write_text: async () => undefined }, "done", ["Hello"]],
    ["blank result", { recognize: async () => " \n ", write_text: async () => undefined }, "failed", []],
    ["no text at all", { recognize: async () => undefined, write_text: async () => undefined }, "failed", []],
    ["recognition rejected", { recognize: () => Promise.reject(new Error("core")), write_text: async () => undefined }, "failed", []],
    ["clipboard refused", { recognize: async () => "Hello", write_text: () => Promise.reject(new Error("focus")) }, "failed", ["Hello"]],
  ])("%s", async (_, deps, outcome, written) => {
    const { state, shown } = recorder();
    const writes: string[] = [];
    const write_text = deps.write_text;
    await extract_text(state, () => "data:image/png;base64,AA==", { ...deps, write_text: (t) => (writes.push(t), write_text(t)) });
    expect(shown).toEqual(["working", outcome]);
    expect(writes).toEqual(written);
    vi.advanceTimersByTime(2199);
    expect(state.value).toBe(outcome);
    vi.advanceTimersByTime(1);
    expect(state.value).toBe("idle");
  });

  it("ignores a start while reading, but not while a result shows", async () => {
    const { state } = recorder();
    let finish: (text: string) => void = () => undefined;
    const recognize = vi.fn(() => new Promise<string>((resolve) => (finish = resolve)));
    const deps = { recognize, write_text: async () => undefined };
    const first = extract_text(state, () => "x", deps);
    await extract_text(state, () => "x", deps);
    expect(recognize).toHaveBeenCalledTimes(1);
    finish("A");
    await first;
    expect(state.value).toBe("done");

    const second = extract_text(state, () => "x", deps);
    // The image is handed over once it is drawn, a step later.
    await Promise.resolve();
    expect(recognize).toHaveBeenCalledTimes(2);
    // The first run's reset falls due while the second still reads: the bar must keep reading.
    vi.advanceTimersByTime(2200);
    expect(state.value).toBe("working");
    finish("");
    await second;
    expect(state.value).toBe("failed");
  });
});

describe("TimedValue", () => {
  it("a later set holds its value for its full time", () => {
    const { state } = recorder();
    state.set("done", 2200);
    vi.advanceTimersByTime(1000);
    state.set("failed", 2200);
    vi.advanceTimersByTime(1500);
    expect(state.value).toBe("failed");
    vi.advanceTimersByTime(700);
    expect(state.value).toBe("idle");
  });
});
