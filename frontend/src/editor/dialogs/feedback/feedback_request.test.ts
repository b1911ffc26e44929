import { describe, expect, it } from "vitest";
import { feedback_request, feedback_request_json, platform_for_user_agent } from "./feedback_request";

const windows_web_view =
  "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36 Edg/120.0.0.0";
const mac_web_view = "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko)";
const linux_chromium = "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36";

describe("platform_for_user_agent", () => {
  it.each([
    ["the Windows web view", windows_web_view, "windows"],
    ["a Mac web view", mac_web_view, "mac"],
    ["a Linux browser", linux_chromium, "windows"],
    ["an empty text", "", "windows"],
    ["\"mac\" in lower case only", "Mozilla/5.0 (machine)", "windows"],
  ])("%s gives %s", (_, user_agent, platform) => {
    expect(platform_for_user_agent(user_agent)).toBe(platform);
  });
});


describe("the request body", () => {
  it("is compact JSON with the keys in the endpoint's order and the texts trimmed", () => {
    const request = feedback_request({ kind_id: "change", subject: "  Dark mode \n", message: "\n Please add it.\t " }, "1.1.28", windows_web_view);
    expect(feedback_request_json(request)).toBe(
      '{"type":"change","subject":"Dark mode","body":"Please add it.","appVersion":"1.1.28","platform":"windows"}',
    );
  });

  it("keeps an empty subject and an unknown version as empty texts", () => {
    const request = feedback_request({ kind_id: "feedback", subject: "   ", message: "hi" }, "", mac_web_view);
    expect(feedback_request_json(request)).toBe('{"type":"feedback","subject":"","body":"hi","appVersion":"","platform":"mac"}');
  });

  it("keeps white space inside the texts and escapes what JSON must", () => {
    const request = feedback_request({ kind_id: "incident", subject: 'a  "b"', message: " line 1\n\nline 2 ✓ " }, "1.1.28", linux_chromium);
    expect(JSON.parse(feedback_request_json(request))).toEqual({
      type: "incident",
      subject: 'a  "b"',
      body: "line 1\n\nline 2 ✓",
      appVersion: "1.1.28",
      platform: "windows",
    });
  });

  it("writes the keys in order even from an object built in another order", () => {
    const shuffled = { platform: "mac" as const, appVersion: "1", body: "b", subject: "s", type: "problem" };
    expect(Object.keys(JSON.parse(feedback_request_json(shuffled)))).toEqual(["type", "subject", "body", "appVersion", "platform"]);
  });
});
