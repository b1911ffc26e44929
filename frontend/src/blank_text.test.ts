import { describe, expect, it } from "vitest";
import { is_blank } from "./blank_text";

describe("is_blank", () => {
  it.each([
    ["", true],
    [" \t\n ", true],
    ["\u00a0\u2003\u3000", true],
    [" x ", false],
    ["0", false],
  ])("%j is blank: %s", (text, blank) => {
    expect(is_blank(text)).toBe(blank);
  });
});
