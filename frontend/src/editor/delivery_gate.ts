/**
 * A new editor window gets its first capture twice: from the pull at mount and from the
 * "capture-ready" the native side sends half a second after creating the window. The gate
 * lets the second of those two through only when it carries another image, and only while
 * nothing else has been delivered in between; every later delivery makes its own entry,
 * a repeated image included.
 *
 * The delayed event is lost when the page subscribed after it was sent, and a later capture
 * of an unchanged screen then carries the very same text: only the time tells them apart.
 * The event is sent at most half a second after the page started; an event repeating the
 * pull that comes later than `twin_window_ms` is a new capture.
 */
export const twin_window_ms = 5000;

export class DeliveryGate {
  private phase: "waiting" | "pulled" | "event_first" | "open" = "waiting";
  /** The text of the first delivery, kept only until the one that may repeat it has come. */
  private first_text = "";
  private readonly started: number;

  constructor(private readonly now: () => number = () => performance.now()) {
    this.started = now();
  }

  /** The pull's reply; null or "" when there was no capture, or when the pull was rejected. */
  accept_pull(text: string | null): boolean {
    if (this.phase === "waiting" && text) return this.remember("pulled", text);
    const repeats_first_event = this.phase === "event_first" && text === this.first_text;
    this.open();
    return Boolean(text) && !repeats_first_event;
  }

  accept_event(text: string): boolean {
    if (this.phase === "waiting") return this.remember("event_first", text);
    const repeats_pull = this.phase === "pulled" && text === this.first_text && this.now() - this.started <= twin_window_ms;
    this.open();
    return !repeats_pull;
  }

  /** Whether the next delivery is let through whatever it carries: no first one may still get its twin. */
  takes_any(): boolean {
    if (this.phase === "pulled") return this.now() - this.started > twin_window_ms;
    return this.phase === "waiting" || this.phase === "open";
  }

  private remember(phase: "pulled" | "event_first", text: string): true {
    this.phase = phase;
    this.first_text = text;
    return true;
  }

  private open(): void {
    this.phase = "open";
    this.first_text = "";
  }
}
