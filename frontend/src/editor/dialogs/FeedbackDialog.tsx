import { useEffect, useRef, useState } from "react";
import { empty_message_text } from "./feedback/feedback_outcome";
import { feedback_kind, feedback_kinds } from "./feedback/feedback_kinds";
import { is_blank } from "../../blank_text";
import { send_feedback } from "./feedback/send_feedback";
import { DialogFrame } from "./DialogFrame";
import { error_line_style, explanation_style } from "./dialog_styles";
import {
  button_row_style,
  cancel_button_style,
  kind_select_style,
  message_field_style,
  send_button_style,
  subject_field_style,
} from "./feedback/feedback_styles";

type SendState = "idle" | "sending" | "sent" | "error";

const close_after_sent_ms = 1200;

const send_labels: Record<SendState, string> = { idle: "Send", sending: "Sending…", sent: "Sent ✓", error: "Send" };

export function FeedbackDialog({ on_close }: { on_close: () => void }) {
  const [kind_id, set_kind_id] = useState(feedback_kinds[0].id);
  const [subject, set_subject] = useState("");
  const [message, set_message] = useState("");
  const [send_state, set_send_state] = useState<SendState>("idle");
  const [error_text, set_error_text] = useState("");

  // A request is not cancelled by closing; its outcome must then touch nothing.
  const mounted = useRef(false);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const close_ref = useRef(on_close);
  useEffect(() => {
    close_ref.current = on_close;
  });

  // Cleared on unmount, so a dialog closed by hand and opened again is not closed by the old timer.
  useEffect(() => {
    if (send_state !== "sent") return;
    const timer = setTimeout(() => close_ref.current(), close_after_sent_ms);
    return () => clearTimeout(timer);
  }, [send_state]);

  const send = () => {
    if (is_blank(message)) {
      set_send_state("error");
      set_error_text(empty_message_text);
      return;
    }
    set_send_state("sending");
    set_error_text("");
    void send_feedback({ kind_id, subject, message }).then((outcome) => {
      if (!mounted.current) return;
      if (outcome.state === "sent") {
        set_send_state("sent");
        set_subject("");
        set_message("");
      } else {
        set_send_state("error");
        set_error_text(outcome.error_text);
      }
    });
  };

  const sending = send_state === "sending";

  return (
    <DialogFrame title="Send Feedback" width={420} on_close={on_close}>
      <select style={kind_select_style} value={kind_id} onChange={(event) => set_kind_id(event.target.value)}>
        {feedback_kinds.map((kind) => (
          <option key={kind.id} value={kind.id}>
            {kind.label}
          </option>
        ))}
      </select>
      <div style={explanation_style}>{feedback_kind(kind_id).hint}</div>
      <input
        type="text"
        style={subject_field_style}
        placeholder="Subject (optional)"
        value={subject}
        onChange={(event) => set_subject(event.target.value)}
      />
      <textarea
        style={message_field_style}
        placeholder="What's on your mind? Bugs, ideas, requests — it all reaches the Orvo team."
        value={message}
        onChange={(event) => set_message(event.target.value)}
      />
      {error_text !== "" && <div style={error_line_style}>{error_text}</div>}
      <div style={button_row_style}>
        <button type="button" style={cancel_button_style} onClick={on_close}>
          Cancel
        </button>
        <button type="button" style={send_button_style(sending)} disabled={sending || send_state === "sent"} onClick={send}>
          {send_labels[send_state]}
        </button>
      </div>
    </DialogFrame>
  );
}
