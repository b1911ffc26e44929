export interface FeedbackKind {
  id: string;
  label: string;
  hint: string;
}

/** In display order; the first is the kind a fresh dialog starts with. */
export const feedback_kinds: readonly FeedbackKind[] = [
  { id: "feedback", label: "Feedback", hint: "Share a thought, idea, or compliment." },
  { id: "change", label: "Change Request", hint: "Request a change or new feature." },
  { id: "problem", label: "Problem", hint: "Report a recurring issue or root cause." },
  { id: "incident", label: "Incident", hint: "Report something broken right now." },
];

export function feedback_kind(id: string): FeedbackKind {
  return feedback_kinds.find((kind) => kind.id === id) ?? feedback_kinds[0];
}
