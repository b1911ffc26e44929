import { describe, expect, it } from "vitest";
import { assistant_new_chat_url, data_url_payload, download_file_name, path_clipboard_text } from "./action_texts";

describe("path clipboard text", () => {
  it.each([
    ["", "/tmp/a.png "],
    [" \n\t ", "/tmp/a.png "],
    ["\n  fix the header \n\n", "/tmp/a.png\n\nfix the header"],
    ["line one\n\nline two", "/tmp/a.png\n\nline one\n\nline two"],
  ])("notes %j", (notes, expected) => {
    expect(path_clipboard_text("/tmp/a.png", notes)).toBe(expected);
  });
});

describe("small texts", () => {
  it("names a download by the clock in whole milliseconds", () => {
    expect(download_file_name(1700000000123)).toBe("orvofram-1700000000123.png");
  });

  it("keeps the data URL text after the first comma only", () => {
    expect(data_url_payload("data:image/png;base64,iVBO,Rw==")).toBe("iVBO,Rw==");
  });

  it("opens the new chat page on the host with or without a trailing slash", () => {
    expect(assistant_new_chat_url("https://chat.example")).toBe("https://chat.example/new");
    expect(assistant_new_chat_url("https://chat.example/")).toBe("https://chat.example/new");
  });
});
