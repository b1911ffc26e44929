// Waiting for the user's next snap: the newest file that was not in the folder when the wait
// began and that has been written to its end.
import { setTimeout as sleep } from "node:timers/promises";
import { IncompleteSnap, read_snap, type Snap } from "./snap_file.js";
import { Refusal } from "./refusal.js";
import { newest_first, snap_names } from "./snaps_folder.js";

export const max_wait_seconds = 120;
const poll_ms = 200;

export interface WaitOptions {
  timeout_seconds: number;
  signal?: AbortSignal;
  /** Called once the folder's present snaps are known, then every few seconds, with the seconds waited. */
  on_progress?: (waited_seconds: number) => void;
}

/** The next snap, or null when none came within the timeout (or the wait was cancelled). */
export async function wait_for_next_snap(folder: string, options: WaitOptions): Promise<Snap | null> {
  const started = Date.now();
  const deadline = started + Math.min(Math.max(options.timeout_seconds, 0), max_wait_seconds) * 1000;
  // A file seen before the wait, or one found not to be a snap, is never the next snap.
  const passed = new Set((await snap_names(folder)) ?? []);
  options.on_progress?.(0);
  let last_progress = started;
  for (;;) {
    const fresh = newest_first(((await snap_names(folder)) ?? []).filter((name) => !passed.has(name)));
    for (const name of fresh) {
      try {
        return await read_snap(folder, name);
      } catch (error) {
        if (error instanceof IncompleteSnap) continue;
        if (error instanceof Refusal) passed.add(name);
        else throw error;
      }
    }
    const now = Date.now();
    if (now >= deadline || options.signal?.aborted) return null;
    if (options.on_progress && now - last_progress >= 5000) {
      last_progress = now;
      options.on_progress((now - started) / 1000);
    }
    try {
      await sleep(Math.min(poll_ms, deadline - now), undefined, { signal: options.signal });
    } catch {
      return null;
    }
  }
}
