import { describe, expect, it } from "vitest";
import { is_newer_version } from "./version_compare";

describe("is_newer_version against 1.1.28", () => {
  it.each([
    ["1.1.28", false],
    ["1.1.29", true],
    ["1.2", true],
    ["1.2.0", true],
    ["2.0.0", true],
    ["1.1.3", false],
    ["1.1.27", false],
    ["1.0.99", false],
    ["1.1.28.1", true],
    ["1.1.28-beta", true],
    ["1.1", false],
  ])("%s is newer: %s", (candidate, newer) => {
    expect(is_newer_version(candidate, "1.1.28")).toBe(newer);
  });
});

describe("is_newer_version compares digit runs by value", () => {
  it.each([
    ["1.10.0", "1.9.9", true],
    ["1.9.9", "1.10.0", false],
    ["10.0.0", "9.99.99", true],
    ["1.1.100", "1.1.28", true],
  ])("%s after %s: %s", (candidate, running, newer) => {
    expect(is_newer_version(candidate, running)).toBe(newer);
  });
});
