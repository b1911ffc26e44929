import type { Annotation } from "./annotation";

/** One capture in the history strip. */
export interface CaptureEntry {
  id: string;
  /** "data:image/png;base64," and the base64 text exactly as delivered. */
  dataUrl: string;
  /** Local time at which the page finished decoding the image. */
  time: string;
  annotations: Annotation[];
  /** JPEG data URL of the canvas as last committed. */
  thumb: string;
  notes: string;
}

export const history_limit = 30;

/**
 * The new entry goes to the head; the entry that was active takes the notes being edited,
 * and only the first 29 earlier entries stay, whatever they hold.
 */
export function add_capture(history: readonly CaptureEntry[], entry: CaptureEntry, active_id: string | null, notes_text: string): CaptureEntry[] {
  const kept = history.slice(0, history_limit - 1).map((old) => (old.id === active_id ? { ...old, notes: notes_text } : old));
  return [entry, ...kept];
}

/** The entry keeps the same mark records as the canvas, in a list of its own. */
export function store_commit(history: readonly CaptureEntry[], active_id: string | null, marks: readonly Annotation[], thumb: string): CaptureEntry[] {
  return history.map((entry) => (entry.id === active_id ? { ...entry, annotations: [...marks], thumb } : entry));
}

/** Leaving an entry keeps its marks and notes; its thumbnail stays the one of its last commit. */
export function store_left_entry(history: readonly CaptureEntry[], active_id: string | null, marks: readonly Annotation[], notes_text: string): CaptureEntry[] {
  return history.map((entry) => (entry.id === active_id ? { ...entry, annotations: [...marks], notes: notes_text } : entry));
}

/** No change when no entry has the id. */
export function set_entry_notes(history: readonly CaptureEntry[], id: string, notes: string): CaptureEntry[] {
  return history.map((entry) => (entry.id === id ? { ...entry, notes } : entry));
}

export function remove_capture(history: readonly CaptureEntry[], id: string): CaptureEntry[] {
  return history.filter((entry) => entry.id !== id);
}
