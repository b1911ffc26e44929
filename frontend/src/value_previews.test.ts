import { describe, expect, it } from "vitest";
import { keep_preview, take_preview } from "./value_previews";

function picture() {
  const bitmap = { closed: false, close() { this.closed = true; } };
  return { bitmap, promise: Promise.resolve(bitmap as unknown as ImageBitmap) };
}

describe("value previews", () => {
  it("are taken once, by the value they came with", () => {
    const kept = picture();
    keep_preview("capture a", kept.promise);
    expect(take_preview("capture b")).toBeNull();
    expect(take_preview("capture a")).toBe(kept.promise);
    expect(take_preview("capture a")).toBeNull();
  });

  it("are kept only for the latest few values: one nothing takes is closed and gone", async () => {
    const first = picture();
    keep_preview("never taken", first.promise);
    for (let i = 0; i < 4; i++) keep_preview(`capture ${i}`, picture().promise);
    expect(take_preview("never taken")).toBeNull();
    await first.promise;
    expect(first.bitmap.closed).toBe(true);
    expect(take_preview("capture 3")).not.toBeNull();
  });
});
