export type FeedbackOutcome = { state: "sent" } | { state: "error"; error_text: string };

export const empty_message_text = "Please enter a message.";
export const network_error_text = "Network error. Please try again.";

export function is_delivered(status: number): boolean {
  return status >= 200 && status <= 299;
}

/** What a non-2xx answer means for the user: the endpoint's own message, or a generic one naming the status. */
export function refused_outcome(status: number, body_text: string): FeedbackOutcome {
  const message = error_member(body_text);
  return { state: "error", error_text: message ?? `Couldn't send (${status}). Please try again.` };
}

function error_member(body_text: string): string | null {
  let body: unknown;
  try {
    body = JSON.parse(body_text);
  } catch {
    return null;
  }
  if (typeof body !== "object" || body === null) return null;
  const error = (body as Record<string, unknown>).error;
  return typeof error === "string" && error !== "" ? error : null;
}
