import { describe, expect, it } from "vitest";
import type { Annotation } from "./annotation";
import { add_capture, history_limit, remove_capture, store_commit, store_left_entry, type CaptureEntry } from "./capture_history";

function entry(id: string): CaptureEntry {
  return { id, dataUrl: `data:image/png;base64,${id}`, time: "3:07 PM", annotations: [], thumb: `thumb-${id}`, notes: "" };
}

const arrow: Annotation = { type: "arrow", color: "#ef4444", thickness: 3, start: { x: 0, y: 0 }, end: { x: 9, y: 9 } };

describe("capture history", () => {
  it("keeps the thirty newest of thirty-one captures, newest first", () => {
    let history: CaptureEntry[] = [];
    for (let i = 1; i <= 31; i++) history = add_capture(history, entry(`c${i}`), history[0]?.id ?? null, "");
    expect(history).toHaveLength(history_limit);
    expect(history[0].id).toBe("c31");
    expect(history.at(-1)!.id).toBe("c2");
  });

  it("drops the oldest entry even when it is the active one, without losing the notes typed there", () => {
    let history: CaptureEntry[] = [];
    for (let i = 1; i <= 30; i++) history = add_capture(history, entry(`c${i}`), history[0]?.id ?? null, "");
    history = add_capture(history, entry("c31"), "c1", "gone with it");
    expect(history.map((e) => e.id)).not.toContain("c1");
    expect(history).toHaveLength(30);
  });

  it("notes stay with their capture when the next arrives and come back on a switch", () => {
    let history = add_capture([], entry("a"), null, "");
    history = add_capture(history, entry("b"), "a", "notes on a");
    expect(history.map((e) => [e.id, e.notes])).toEqual([
      ["b", ""],
      ["a", "notes on a"],
    ]);
    history = store_left_entry(history, "b", [arrow], "notes on b");
    const back_to_a = history.find((e) => e.id === "a")!;
    expect(back_to_a.notes).toBe("notes on a");
    expect(history[0]).toMatchObject({ id: "b", notes: "notes on b", annotations: [arrow], thumb: "thumb-b" });
  });

  it("a commit stores the same records in a list of its own, and a fresh thumbnail", () => {
    const marks = [arrow];
    const history = store_commit([entry("a"), entry("b")], "b", marks, "fresh");
    expect(history[1].annotations).not.toBe(marks);
    expect(history[1].annotations[0]).toBe(arrow);
    expect(history[1].thumb).toBe("fresh");
    expect(history[0]).toEqual(entry("a"));
  });

  it("writes nothing when no entry has the active id", () => {
    const before = [entry("a")];
    expect(store_commit(before, "deleted", [arrow], "x")).toEqual(before);
    expect(store_commit(before, null, [arrow], "x")).toEqual(before);
    expect(store_left_entry(before, "deleted", [arrow], "n")).toEqual(before);
  });

  it("removes one entry by id and keeps the order of the rest", () => {
    expect(remove_capture([entry("a"), entry("b"), entry("c")], "b").map((e) => e.id)).toEqual(["a", "c"]);
  });
});
