import type { CSSProperties } from "react";
import { open_provider_key_settings, provider_key_placeholder } from "../../provider_links";
import { accent_color, link_button_style } from "../../styles";
import { is_blank } from "../../blank_text";
import type { SummaryFlow } from "./summary_flow";

const panel_style: CSSProperties = {
  border: `1px solid ${accent_color}66`,
  borderRadius: 8,
  padding: 8,
  background: "#000",
  display: "flex",
  flexDirection: "column",
  gap: 6,
};
const title_style: CSSProperties = { fontSize: 12, fontWeight: 600 };
const explanation_style: CSSProperties = { fontSize: 11, color: "var(--muted)" };
const key_field_style: CSSProperties = {
  background: "#111",
  color: "#fff",
  border: "1px solid var(--border)",
  borderRadius: 6,
  padding: "6px 8px",
  fontSize: 12,
  outline: "none",
};
// In the 280-wide column a wide sans font leaves no room for all three on one line: the row
// then breaks before "Save & Summarize", which keeps to the right; no label breaks inside.
const row_style: CSSProperties = { display: "flex", flexWrap: "wrap", alignItems: "center", gap: 8 };
const one_line: CSSProperties = { whiteSpace: "nowrap", flexShrink: 0 };
const get_key_style: CSSProperties = { ...one_line, fontSize: 11, color: accent_color, cursor: "pointer" };
const cancel_style: CSSProperties = { ...link_button_style, ...one_line };
const spacer_style: CSSProperties = { flex: 1 };

/** Asks for the provider key the first time a summary finds none. */
export function ConnectKeyPanel({ flow, key_input }: { flow: SummaryFlow; key_input: string }) {
  const blank = is_blank(key_input);
  return (
    <div style={panel_style}>
      <div style={title_style}>Connect Anthropic</div>
      <div style={explanation_style}>Paste your Anthropic API key to enable AI Summarize. Stored securely on this device.</div>
      <input
        type="password"
        style={key_field_style}
        placeholder={provider_key_placeholder}
        value={key_input}
        onChange={(event) => flow.set_key_input(event.target.value)}
      />
      <div style={row_style}>
        <span style={get_key_style} onClick={open_provider_key_settings}>
          Get a key
        </span>
        <span style={spacer_style} />
        <button style={cancel_style} onClick={() => flow.close_key_panel()}>
          Cancel
        </button>
        <button
          style={{ ...link_button_style, ...one_line, marginLeft: "auto", color: accent_color, fontWeight: 600, opacity: blank ? 0.5 : 1 }}
          disabled={blank}
          onClick={() => void flow.save_key_and_summarize()}
        >
          Save &amp; Summarize
        </button>
      </div>
    </div>
  );
}
