import { describe, expect, it } from "vitest";
import { keep_preview, take_preview } from "./value_previews";

const picture = () => Promise.resolve({} as HTMLImageElement);

describe("value previews", () => {
  it("are taken once, by the value they came with", () => {
    const kept = picture();
    keep_preview("capture a", kept);
    expect(take_preview("capture b")).toBeNull();
    expect(take_preview("capture a")).toBe(kept);
    expect(take_preview("capture a")).toBeNull();
  });

  it("are kept only for the latest few values: one nothing takes does not stay", () => {
    const first = picture();
    keep_preview("never taken", first);
    for (let i = 0; i < 4; i++) keep_preview(`capture ${i}`, picture());
    expect(take_preview("never taken")).toBeNull();
    expect(take_preview("capture 3")).not.toBeNull();
  });
});
