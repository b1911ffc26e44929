import { useEffect, useState, useSyncExternalStore } from "react";
import { invoke_command } from "../../platform";
import { open_provider_key_settings, provider_key_placeholder } from "../../provider_links";
import { can_add_key, KeyManagerModel } from "./key_manager/key_manager_model";
import { KeyRow } from "./key_manager/KeyRow";
import { DialogFrame } from "./DialogFrame";
import { error_line_style, explanation_style } from "./dialog_styles";
import {
  add_button_style,
  add_row_style,
  divider_style,
  get_key_link_style,
  key_field_style,
  key_manager_field_style,
  no_keys_style,
} from "./key_manager/key_manager_styles";

/** Modal list of the user's provider keys over the editor; mounted afresh at every opening. */
export function KeyManagerDialog({ on_close }: { on_close: () => void }) {
  const [model] = useState(() => new KeyManagerModel(invoke_command));
  const state = useSyncExternalStore(model.subscribe, model.get_state);

  useEffect(() => {
    model.open();
    return () => model.close();
  }, [model]);

  const can_add = can_add_key(state);

  return (
    <DialogFrame title="Anthropic API keys" width={440} on_close={on_close}>
      <div style={explanation_style}>
        Keep a key per AI account and switch the active one. Each is sent directly to Anthropic with its own billing, stored on this
        device. Used only for AI Summarize.
      </div>
      {state.key_rows.length === 0 && <div style={no_keys_style}>No keys yet — add one below.</div>}
      {state.key_rows.map((row) => (
        <KeyRow key={row.id} row={row} on_activate={() => void model.activate_key(row.id)} on_remove={() => void model.remove_key(row.id)} />
      ))}
      <div style={divider_style} />
      <input
        type="text"
        style={key_manager_field_style}
        value={state.new_key_label}
        placeholder="Label (e.g. Personal, Orvo Enterprise)"
        onChange={(event) => model.set_new_key_label(event.target.value)}
      />
      <div style={add_row_style}>
        <input
          type="password"
          style={key_field_style}
          value={state.new_key_text}
          placeholder={provider_key_placeholder}
          onChange={(event) => model.set_new_key_text(event.target.value)}
        />
        <button type="button" style={add_button_style(can_add)} disabled={!can_add} onClick={() => void model.add_key()}>
          Add
        </button>
      </div>
      {state.error_text !== null && <div style={error_line_style}>{state.error_text}</div>}
      <button type="button" style={get_key_link_style} onClick={open_provider_key_settings}>
        Get a key →
      </button>
    </DialogFrame>
  );
}
