import { is_blank } from "../../blank_text";
import { rejection_text, type Invoke } from "../../command_call";
import { SnapshotState } from "../snapshot_state";

/** The notes column's page-wide state; the notes text itself belongs to the capture on the canvas. */
export interface NotesPanel {
  summarizing: boolean;
  summary_status: string | null;
  show_retry: boolean;
  key_panel_open: boolean;
  key_input: string;
  connector_status: string | null;
}

/** Where the notes being edited live, and the history entries they go back to. */
export interface NotesHost {
  notes_text(): string;
  set_notes_text(text: string): void;
  active_capture_id(): string | null;
  /** No effect when no entry has the id (the capture was deleted meanwhile). */
  set_entry_notes(id: string, notes: string): void;
}

export type Later = (ms: number, run: () => void) => void;

export const summarized_status = "✓ Summarized";
export const no_notes_status = "Type some notes first, then summarize.";
export const connecting_status = "Connecting…";
const summarized_shown_ms = 2000;

/**
 * The summary and connector actions of the notes column. Every summary start and every
 * "Clear" raises a counter; only the run holding the newest number applies its outcome, and
 * a reply for a capture that is no longer on the canvas goes into that capture's notes.
 */
export class SummaryFlow {
  private readonly panel = new SnapshotState<NotesPanel>({
    summarizing: false,
    summary_status: null,
    show_retry: false,
    key_panel_open: false,
    key_input: "",
    connector_status: null,
  });
  private summary_request_counter = 0;
  /** The key check of a click is under way; "summarizing" is not set until it answers. */
  private starting = false;

  constructor(
    private readonly host: NotesHost,
    private readonly invoke: Invoke,
    private readonly later: Later = (ms, run) => void setTimeout(run, ms),
  ) {}

  readonly subscribe = this.panel.subscribe;
  readonly get_panel = this.panel.get;

  set_key_input(text: string): void {
    this.update({ key_input: text });
  }

  /** The typed key stays until the panel opens again. */
  close_key_panel(): void {
    this.update({ key_panel_open: false });
  }

  /** One summary per click: a click while an earlier one is starting or summarizing does nothing. */
  async request_summary(): Promise<void> {
    if (this.starting || this.panel.get().summarizing) return;
    this.starting = true;
    const has_key = await this.invoke("has_api_key").then(
      (reply) => reply === true,
      () => false,
    );
    this.starting = false;
    if (!has_key) {
      this.update({ key_input: "", summary_status: null, key_panel_open: true });
      return;
    }
    await this.run_summary();
  }

  async save_key_and_summarize(): Promise<void> {
    const key = this.panel.get().key_input.trim();
    if (!key) return;
    try {
      await this.invoke("set_api_key", { key });
    } catch (reason) {
      this.update({ summary_status: rejection_text(reason) });
      return;
    }
    this.update({ key_input: "", key_panel_open: false });
    await this.run_summary();
  }

  async run_summary(): Promise<void> {
    const notes = this.host.notes_text();
    if (is_blank(notes)) {
      this.update({ summary_status: no_notes_status, show_retry: false });
      return;
    }
    const run = ++this.summary_request_counter;
    const asking_entry = this.host.active_capture_id();
    this.update({ summarizing: true, summary_status: null, show_retry: false });
    let reply: unknown;
    try {
      reply = await this.invoke("summarize_notes", { notes });
    } catch (reason) {
      if (run !== this.summary_request_counter) return;
      if (this.host.active_capture_id() !== asking_entry) this.update({ summarizing: false });
      else this.update({ summary_status: rejection_text(reason), show_retry: true, summarizing: false });
      return;
    }
    if (run !== this.summary_request_counter) return;
    const summary = typeof reply === "string" ? reply : "";
    if (this.host.active_capture_id() !== asking_entry) {
      if (asking_entry !== null) this.host.set_entry_notes(asking_entry, summary);
      this.update({ summarizing: false });
      return;
    }
    this.host.set_notes_text(summary);
    this.update({ summary_status: summarized_status, show_retry: false, summarizing: false });
    this.later(summarized_shown_ms, () => {
      if (run === this.summary_request_counter && this.panel.get().summary_status === summarized_status) this.update({ summary_status: null });
    });
  }

  /** Drops the reply or error of any summary still running; the key panel and the connector line stay. */
  clear_notes(): void {
    this.summary_request_counter++;
    this.host.set_notes_text("");
    this.update({ summarizing: false, summary_status: null, show_retry: false });
  }

  async connect_desktop_app(): Promise<void> {
    this.update({ connector_status: connecting_status });
    try {
      const reply = await this.invoke("connect_claude_desktop");
      this.update({ connector_status: `✓ ${String(reply)}` });
    } catch (reason) {
      this.update({ connector_status: rejection_text(reason) });
    }
  }

  private update(changes: Partial<NotesPanel>): void {
    this.panel.update(changes);
  }
}
