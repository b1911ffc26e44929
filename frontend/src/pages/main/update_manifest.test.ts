import { describe, expect, it } from "vitest";
import { update_banner_url } from "./update_manifest";

const download_page = "https://maker.test/download/windows";

describe("update_banner_url with running version 1.1.28", () => {
  it.each([
    { name: "a newer version with its url", manifest: { version: "1.2.0", url: "https://maker.test/get/1.2.0" }, banner: "https://maker.test/get/1.2.0" },
    { name: "a newer version without url", manifest: { version: "1.1.29" }, banner: download_page },
    { name: "a newer version with an empty url", manifest: { version: "1.1.29", url: "" }, banner: download_page },
    { name: "a newer version with a url that is not text", manifest: { version: "1.1.29", url: 7 }, banner: download_page },
    { name: "extra members", manifest: { version: "2.0.0", notes: "x", url: "https://maker.test/x" }, banner: "https://maker.test/x" },
    { name: "the same version", manifest: { version: "1.1.28", url: "https://maker.test/x" }, banner: null },
    { name: "an older version", manifest: { version: "1.1.3" }, banner: null },
    { name: "a version that is a number", manifest: { version: 2 }, banner: null },
    { name: "an empty version", manifest: { version: "" }, banner: null },
    { name: "no version", manifest: { url: "https://maker.test/x" }, banner: null },
    { name: "null", manifest: null, banner: null },
    { name: "a bare text", manifest: "9.9.9", banner: null },
    { name: "a list", manifest: ["9.9.9"], banner: null },
  ])("$name", ({ manifest, banner }) => {
    expect(update_banner_url(manifest, "1.1.28", download_page)).toBe(banner);
  });
});
