import type { KeyView } from "./key_manager_model";
import {
  activate_button_style,
  active_badge_style,
  key_label_style,
  key_row_style,
  key_text_block_style,
  masked_key_style,
  remove_button_style,
} from "./key_manager_styles";

/** One stored key; its buttons stay clickable while busy, the model ignores them then. */
export function KeyRow({ row, on_activate, on_remove }: { row: KeyView; on_activate: () => void; on_remove: () => void }) {
  return (
    <div style={key_row_style}>
      <button type="button" title="Use this account" style={activate_button_style(row.active)} onClick={on_activate}>
        {row.active ? "●" : "○"}
      </button>
      <div style={key_text_block_style}>
        <div style={key_label_style(row.active)}>{row.label}</div>
        <div style={masked_key_style}>{row.masked}</div>
      </div>
      {row.active && <span style={active_badge_style}>Active</span>}
      <button type="button" title="Remove" style={remove_button_style} onClick={on_remove}>
        🗑
      </button>
    </div>
  );
}
