import { is_blank } from "../../../blank_text";
import { rejection_text, type Invoke } from "../../../command_call";
import { SnapshotState } from "../../snapshot_state";

/** What the page sees of one stored key; the secret itself never reaches the page. */
export interface KeyView {
  id: string;
  label: string;
  active: boolean;
  masked: string;
}

export interface KeyManagerState {
  /** The rows last loaded, in the order the command gave them. */
  key_rows: readonly KeyView[];
  new_key_label: string;
  new_key_text: string;
  /** A change command, or the reload after it, is running. */
  busy: boolean;
  error_text: string | null;
}

export const initial_key_manager_state: KeyManagerState = {
  key_rows: [],
  new_key_label: "",
  new_key_text: "",
  busy: false,
  error_text: null,
};

/** "Add" is enabled: nothing is running and the key field holds more than white space. */
export function can_add_key(state: KeyManagerState): boolean {
  return !state.busy && !is_blank(state.new_key_text);
}

/**
 * The key manager's state and actions. One change command runs at a time, checked against
 * the state as it is now rather than as last rendered, so two clicks in one frame send one
 * command. Results that arrive after `close` (or after a later `open`) change nothing.
 */
export class KeyManagerModel {
  private readonly state = new SnapshotState<KeyManagerState>(initial_key_manager_state);
  private session = 0;
  private is_open = false;
  private reload_ticket = 0;

  constructor(private readonly invoke: Invoke) {}

  readonly subscribe = this.state.subscribe;
  readonly get_state = this.state.get;

  /** Starts a fresh dialog: empty fields, no error, and a new load of the list. */
  open(): void {
    this.session++;
    this.is_open = true;
    this.update(initial_key_manager_state);
    void this.reload_keys();
  }

  close(): void {
    this.is_open = false;
  }

  set_new_key_label(text: string): void {
    this.update({ new_key_label: text });
  }

  set_new_key_text(text: string): void {
    this.update({ new_key_text: text });
  }

  /** The list is the command's reply; a rejection or a reply that is not a list shows no keys. */
  async reload_keys(): Promise<void> {
    const session = this.session;
    // A reply overtaken by a later reload would show the list as it was before a change.
    const ticket = ++this.reload_ticket;
    let rows: readonly KeyView[];
    try {
      const reply = await this.invoke("get_api_keys");
      rows = Array.isArray(reply) ? (reply as KeyView[]) : [];
    } catch {
      rows = [];
    }
    if (this.live(session) && ticket === this.reload_ticket) this.update({ key_rows: rows });
  }

  /** Sends the label and the key exactly as typed; the command trims them. */
  async add_key(): Promise<void> {
    if (!can_add_key(this.state.get())) return;
    const { new_key_label, new_key_text } = this.state.get();
    await this.run_change("add_api_key", { label: new_key_label, key: new_key_text }, () =>
      this.update({ new_key_label: "", new_key_text: "" }),
    );
  }

  async remove_key(id: string): Promise<void> {
    await this.run_change("remove_api_key", { id });
  }

  async activate_key(id: string): Promise<void> {
    await this.run_change("set_active_key", { id });
  }

  private async run_change(cmd: string, args: Record<string, unknown>, on_success?: () => void): Promise<void> {
    if (this.state.get().busy) return;
    const session = this.session;
    this.update({ busy: true, error_text: null });
    try {
      await this.invoke(cmd, args);
    } catch (reason) {
      if (this.live(session)) this.update({ busy: false, error_text: rejection_text(reason) });
      return;
    }
    if (!this.live(session)) return;
    on_success?.();
    await this.reload_keys();
    if (this.live(session)) this.update({ busy: false });
  }

  private live(session: number): boolean {
    return this.is_open && session === this.session;
  }

  private update(change: Partial<KeyManagerState>): void {
    this.state.update(change);
  }
}
