import { maker_feedback_host } from "../../../build_settings";
import { get_app_version } from "../../../platform";
import { feedback_request, feedback_request_json, type FeedbackFields } from "./feedback_request";
import { is_delivered, network_error_text, refused_outcome, type FeedbackOutcome } from "./feedback_outcome";

export const feedback_endpoint = `${maker_feedback_host}/api/framlet-feedback`;

/** Posts the fields to the maker; never rejects, every failure is an outcome for the user. */
export async function send_feedback(fields: FeedbackFields): Promise<FeedbackOutcome> {
  // Feedback goes out without a version rather than not at all.
  const app_version = await get_app_version().catch(() => "");
  const body = feedback_request_json(feedback_request(fields, app_version, navigator.userAgent));
  let response: Response;
  try {
    response = await fetch(feedback_endpoint, { method: "POST", headers: { "Content-Type": "application/json" }, body });
  } catch {
    return { state: "error", error_text: network_error_text };
  }
  if (is_delivered(response.status)) return { state: "sent" };
  // A body cut off mid-way counts as unreadable, like one that is not JSON.
  const body_text = await response.text().catch(() => "");
  return refused_outcome(response.status, body_text);
}
