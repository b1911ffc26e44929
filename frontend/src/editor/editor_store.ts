import type { Point, ToolId } from "./annotation";
import { new_canvas_state } from "./canvas_state";
import { add_capture, remove_capture, set_entry_notes, store_commit, store_left_entry, type CaptureEntry } from "./capture_history";
import { make_thumbnail } from "./drawing/make_thumbnail";
import { paint_canvas } from "./drawing/render_canvas";
import { SnapshotState } from "./snapshot_state";
import type { GestureEffects } from "./gesture_effects";
import { delete_selected_mark, move, press, release, undo_annotation } from "./gestures";
import { capture_size, release_capture, type CaptureImage } from "./decode/capture_image";
import { decode_capture, png_data_url_prefix } from "./decode/decode_capture";
import { read_base64_bytes } from "./decode/base64_range";
import { read_png_size } from "./decode/png_layout";
import type { CapturePreview } from "./capture_preview";
import { close_preview, take_preview, type ArrivingPreview } from "../value_previews";
import { ShownPreview, type Showing } from "./shown_preview";

/** The page state that re-renders the page when it changes; it never redraws the canvas by itself. */
export interface EditorView {
  current_tool: ToolId;
  current_color: string;
  current_thickness: number;
  /** Newest first, at most `history_limit` entries. */
  capture_history: readonly CaptureEntry[];
  active_capture_id: string | null;
  /** The notes of the capture on the canvas, as being edited. */
  notes_text: string;
  /** A picture of the newest capture, shown over the canvas until that capture is drawn. */
  capture_preview: CapturePreview | null;
}

/** Page actions that the action bar provides; the save key and the "auto-claude" event run them. */
export interface EditorActions {
  download_png(): void;
  send_to_assistant(): void;
}

function ask_user(message: string): string {
  return window.prompt(message, "") ?? "";
}

function ignore(): void {}

// A preview that takes longer than this to reach the screen no longer holds up the decoding
// of its capture.
const preview_wait_bound_ms = 150;

function local_time_text(when: Date): string {
  return when.toLocaleTimeString(undefined, { hour: "numeric", minute: "2-digit" });
}

/**
 * The editor page's shared state and the operations on it. The canvas state is read and
 * written synchronously by the pointer, key and event handlers, so none of them ever sees a
 * value older than the last change.
 */
export class EditorStore {
  readonly canvas_state = new_canvas_state();
  /** Replaced by the action bar when it mounts. */
  page_actions: EditorActions = { download_png: () => undefined, send_to_assistant: () => undefined };
  private readonly state = new SnapshotState<EditorView>({
    current_tool: "arrow",
    current_color: "#ef4444",
    current_thickness: 3,
    capture_history: [],
    active_capture_id: null,
    notes_text: "",
    capture_preview: null,
  });
  private readonly previews = new ShownPreview((preview) => this.update({ capture_preview: preview }));
  private canvas: HTMLCanvasElement | null = null;
  /** Settles once the captures that came so far are decoded. */
  private intake: Promise<void> = Promise.resolve();
  /** Settles once everything asked onto the canvas so far is drawn: false when the last capture delivered did not decode. */
  private drawn: Promise<boolean> = Promise.resolve(true);
  /** The pull at mount, settled once its capture (if any) was handed to `load_new_capture`. */
  private pull: Promise<unknown> = Promise.resolve();

  readonly subscribe = this.state.subscribe;
  readonly get_view = this.state.get;

  readonly attach_canvas = (canvas: HTMLCanvasElement | null): void => {
    // The page unmounts (a kept editor starts afresh at each opening): the capture's pixels
    // go now, not when the element is collected.
    if (!canvas && this.canvas) {
      this.canvas.width = 0;
      this.canvas.height = 0;
      release_capture(this.canvas_state.base_image);
      this.canvas_state.base_image = null;
    }
    this.canvas = canvas;
  };

  /** The one canvas, for the actions that hand its pixels on. */
  readonly canvas_element = (): HTMLCanvasElement | null => this.canvas;

  /**
   * Resolves once the capture the user saw arriving (the pulled one included) is on the
   * canvas, with false when it did not decode: what leaves the page must never be the
   * capture before it, nor an empty canvas, however long a large capture takes to decode.
   */
  readonly capture_drawn = (): Promise<boolean> => this.pull.then(() => this.drawn);

  /** The pull at mount; captures handed on meanwhile wait for it. */
  expect_pull(pull: Promise<unknown>): void {
    this.pull = pull.then(ignore, ignore);
  }

  set_tool(tool: ToolId): void {
    this.update({ current_tool: tool });
  }

  set_color(color: string): void {
    this.update({ current_color: color });
  }

  set_thickness(thickness: number): void {
    this.update({ current_thickness: thickness });
  }

  set_notes_text(text: string): void {
    this.update({ notes_text: text });
  }

  set_entry_notes(id: string, notes: string): void {
    this.update({ capture_history: set_entry_notes(this.get_view().capture_history, id, notes) });
  }

  render_editor_canvas(): void {
    paint_canvas(this.canvas, this.canvas_state);
  }

  /** Stores the marks and a thumbnail of the canvas as drawn now into the active entry. */
  commit_to_history(): void {
    const { capture_history, active_capture_id } = this.get_view();
    if (!this.canvas || !capture_history.some((entry) => entry.id === active_capture_id)) return;
    this.update({ capture_history: store_commit(capture_history, active_capture_id, this.canvas_state.mark_list, make_thumbnail(this.canvas)) });
  }

  /**
   * A payload that does not decode makes no entry and shows nothing. Captures are taken in
   * the order they came, however long each takes to decode.
   */
  load_new_capture(b64: string): void {
    const dataUrl = png_data_url_prefix + b64;
    const preview = this.show_preview(b64);
    // Decoding waits for the picture to be on screen (or late): both want the same cores,
    // and the picture is what the user sees first.
    const shown = preview ? Promise.race([preview.on_screen, new Promise<void>((resolve) => setTimeout(resolve, preview_wait_bound_ms))]) : null;
    const decoded = this.intake.then(() => shown).then(() => decode_capture(b64));
    this.intake = decoded.then(ignore, ignore);
    this.await_drawing(
      decoded.then(
        (image) => {
          this.add_shown_capture(image, dataUrl);
          this.previews.end(preview);
          return true;
        },
        () => {
          this.previews.end(preview);
          return false;
        },
      ),
    );
  }

  /**
   * Shows a picture of a capture still on its way, until that capture is drawn; when it has
   * arrived and nothing took it in (it did not count as a new capture), the picture goes.
   */
  show_arriving_preview(arriving: ArrivingPreview): void {
    const showing = this.previews.show(arriving.picture, arriving, false);
    // Once the handlers the arrival settled have run, and taken it in or not.
    const settle = () => setTimeout(() => this.previews.end_unless_adopted(showing), 0);
    arriving.arrived.then(settle, settle);
  }

  /** Shows the picture that came with the capture (if any; it may be shown already) until the capture itself is drawn. */
  private show_preview(b64: string): Showing | null {
    const picture = take_preview(b64);
    if (!picture) return null;
    const shown_since_it_came = this.previews.adopt(picture);
    if (shown_since_it_came) return shown_since_it_came;
    const size = read_png_size((start, end) => read_base64_bytes(b64, start, end));
    if (!size) {
      close_preview(picture);
      return null;
    }
    return this.previews.show(picture, size, true);
  }

  /** The new capture on the canvas, as the new active entry at the head of the history. */
  private add_shown_capture(image: CaptureImage, dataUrl: string): void {
    const state = this.canvas_state;
    this.show_capture(image);
    const canvas = this.canvas;
    if (!canvas) return;
    // A gesture under way keeps its mark in progress and its selection: it finishes on this capture.
    state.mark_list = [];
    state.undo_stack = [];
    this.render_editor_canvas();
    const entry: CaptureEntry = {
      id: crypto.randomUUID(),
      dataUrl,
      time: local_time_text(new Date()),
      annotations: [],
      thumb: make_thumbnail(canvas),
      notes: "",
    };
    const { capture_history, active_capture_id, notes_text } = this.get_view();
    this.update({ capture_history: add_capture(capture_history, entry, active_capture_id, notes_text), active_capture_id: entry.id, notes_text: "" });
  }

  /** Settles the canvas's readers after `drawing` and all that was asked before it; its outcome is theirs. */
  private await_drawing(drawing: Promise<boolean>): void {
    this.drawn = Promise.all([this.drawn, drawing]).then(([, outcome]) => outcome);
  }

  /** Puts the capture under the marks and sizes the canvas to it (the caller redraws). */
  private show_capture(image: CaptureImage): void {
    const state = this.canvas_state;
    release_capture(state.base_image);
    state.base_image = image;
    const canvas = this.canvas;
    if (!canvas) return;
    const { width, height } = capture_size(image);
    // Setting a size, even the same one, gives the canvas fresh pixels: megabytes for a large capture.
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
  }

  switch_capture(chosen: CaptureEntry): void {
    const { capture_history, active_capture_id, notes_text } = this.get_view();
    if (chosen.id === active_capture_id) return;
    const entry = capture_history.find((candidate) => candidate.id === chosen.id) ?? chosen;
    const state = this.canvas_state;
    this.update({
      capture_history: store_left_entry(capture_history, active_capture_id, state.mark_list, notes_text),
      active_capture_id: entry.id,
      notes_text: entry.notes ?? "",
    });
    state.mark_list = [...entry.annotations];
    state.undo_stack = [];
    state.mark_in_progress = null;
    state.selected_mark = null;
    const shown = decode_capture(entry.dataUrl.slice(png_data_url_prefix.length)).then(
      (image) => {
        // A later switch or a new capture decoded first: this image no longer belongs on the canvas.
        if (this.get_view().active_capture_id !== entry.id) {
          release_capture(image);
          return;
        }
        this.show_capture(image);
        this.render_editor_canvas();
      },
      () => undefined,
    );
    this.await_drawing(shown.then(() => true));
  }

  /**
   * Deleting the active entry shows the newest remaining one; deleting the only one leaves
   * its capture and marks on the canvas, kept nowhere until the next capture arrives.
   */
  delete_capture(id: string): void {
    const { capture_history, active_capture_id } = this.get_view();
    const remaining = remove_capture(capture_history, id);
    this.update({ capture_history: remaining });
    if (id === active_capture_id && remaining.length > 0) this.switch_capture(remaining[0]);
  }

  on_canvas_mouse_down(p: Point): void {
    const { current_tool, current_color, current_thickness } = this.get_view();
    this.apply(press(this.canvas_state, p, { tool: current_tool, color: current_color, thickness: current_thickness }, ask_user));
  }

  on_canvas_mouse_move(p: Point): void {
    this.apply(move(this.canvas_state, p, this.get_view().current_tool));
  }

  on_canvas_mouse_up(): void {
    this.apply(release(this.canvas_state, this.get_view().current_tool, ask_user));
  }

  undo_annotation(): void {
    this.apply(undo_annotation(this.canvas_state));
  }

  delete_selected_mark(): void {
    this.apply(delete_selected_mark(this.canvas_state));
  }

  private apply(effects: GestureEffects): void {
    if (effects.redraw) this.render_editor_canvas();
    if (effects.commit) this.commit_to_history();
  }

  private update(changes: Partial<EditorView>): void {
    this.state.update(changes);
  }
}
