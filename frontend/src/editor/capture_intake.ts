import { invoke_command, listen_event, type Unsubscribe } from "../platform";
import { drop_preview, watch_arriving_previews } from "../value_previews";
import { DeliveryGate } from "./delivery_gate";
import type { EditorStore } from "./editor_store";

function ignore(): void {}

/**
 * Takes captures from "capture-ready" and from the pending capture pulled at mount, and hands
 * "auto-claude" to the page's send action. Returns the stop for the page's unmount.
 */
export function start_capture_intake(store: EditorStore): () => void {
  const gate = new DeliveryGate();
  const unsubscribes: Unsubscribe[] = [];
  let stopped = false;
  // A subscription that completes after the page went away is ended at once, not left running.
  const keep = (unsubscribe: Unsubscribe) => {
    if (stopped) unsubscribe().catch(ignore);
    else unsubscribes.push(unsubscribe);
  };

  // A capture's picture is shown as it starts arriving, ahead of the capture itself, unless
  // the capture may turn out to be a repeat that the gate holds back.
  const stop_watching = watch_arriving_previews((arriving) => {
    if (gate.takes_any()) store.show_arriving_preview(arriving);
  });

  // Started in this order, none waiting for another: an event sent before the subscription
  // is in place never arrives, and the pull covers it.
  listen_event<unknown>("capture-ready", (record) => {
    if (typeof record.payload !== "string") return;
    // A repeat the gate turns away came with a picture of its own, which nothing else takes.
    if (gate.accept_event(record.payload)) store.load_new_capture(record.payload);
    else drop_preview(record.payload);
  }).then(keep, ignore);
  listen_event<unknown>("auto-claude", () => store.page_actions.send_to_assistant()).then(keep, ignore);
  store.expect_pull(
    invoke_command<unknown>("get_pending_capture").then(
      (reply) => {
        if (stopped) return;
        const text = typeof reply === "string" ? reply : null;
        if (gate.accept_pull(text) && text) store.load_new_capture(text);
        else if (text) drop_preview(text);
      },
      () => gate.accept_pull(null),
    ),
  );

  return () => {
    stopped = true;
    stop_watching();
    for (const unsubscribe of unsubscribes) unsubscribe().catch(ignore);
  };
}
