export type FeedbackPlatform = "mac" | "windows";

/** The post's body; the endpoint reads these keys in this order. */
export interface FeedbackRequest {
  type: string;
  subject: string;
  body: string;
  appVersion: string;
  platform: FeedbackPlatform;
}

/** What the user typed and picked, as it stands when Send is pressed. */
export interface FeedbackFields {
  kind_id: string;
  subject: string;
  message: string;
}

export function platform_for_user_agent(user_agent: string): FeedbackPlatform {
  return user_agent.includes("Mac") ? "mac" : "windows";
}

export function feedback_request(fields: FeedbackFields, app_version: string, user_agent: string): FeedbackRequest {
  return {
    type: fields.kind_id,
    subject: fields.subject.trim(),
    body: fields.message.trim(),
    appVersion: app_version,
    platform: platform_for_user_agent(user_agent),
  };
}

/** Compact JSON; rebuilt from a literal so the keys keep the order above whatever object is passed. */
export function feedback_request_json(request: FeedbackRequest): string {
  const { type, subject, body, appVersion, platform } = request;
  return JSON.stringify({ type, subject, body, appVersion, platform });
}
