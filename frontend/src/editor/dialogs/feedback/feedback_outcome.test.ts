import { describe, expect, it } from "vitest";
import { is_delivered, refused_outcome } from "./feedback_outcome";

describe("is_delivered", () => {
  it.each([
    [200, true],
    [201, true],
    [204, true],
    [299, true],
    [199, false],
    [300, false],
    [304, false],
    [400, false],
    [502, false],
  ])("status %i: %s", (status, delivered) => {
    expect(is_delivered(status)).toBe(delivered);
  });
});

describe("refused_outcome", () => {
  it.each([
    ["the endpoint's error text", 400, '{"error":"Message too long."}', "Message too long."],
    ["the error text unchanged, blanks included", 422, '{"error":"  Slow down  ","code":7}', "  Slow down  "],
    ["an HTML page", 502, "<html><body>Bad Gateway</body></html>", "Couldn't send (502). Please try again."],
    ["an empty body", 500, "", "Couldn't send (500). Please try again."],
    ["an empty error text", 400, '{"error":""}', "Couldn't send (400). Please try again."],
    ["an error that is not text", 400, '{"error":{"message":"x"}}', "Couldn't send (400). Please try again."],
    ["a numeric error", 429, '{"error":429}', "Couldn't send (429). Please try again."],
    ["JSON null", 503, "null", "Couldn't send (503). Please try again."],
    ["a JSON text", 503, '"error"', "Couldn't send (503). Please try again."],
    ["a JSON list", 404, '["error"]', "Couldn't send (404). Please try again."],
    ["a redirect status", 302, "{}", "Couldn't send (302). Please try again."],
  ])("%s", (_, status, body, error_text) => {
    expect(refused_outcome(status, body)).toEqual({ state: "error", error_text });
  });
});
