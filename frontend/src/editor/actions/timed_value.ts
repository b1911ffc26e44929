/**
 * A value that falls back to its resting value a fixed time after it was last set. A later
 * set replaces the pending fall-back, so an earlier run never cuts a later run's text short
 * (nor, for text recognition, shows the bar idle while a new recognition is reading).
 */
export class TimedValue<T> {
  private current: T;
  private pending: ReturnType<typeof setTimeout> | null = null;

  constructor(
    private readonly resting: T,
    private readonly on_change: (value: T) => void,
  ) {
    this.current = resting;
  }

  get value(): T {
    return this.current;
  }

  /** Sets the value; with `hold_ms`, it returns to rest that long afterwards. */
  set(value: T, hold_ms?: number): void {
    this.cancel();
    this.change(value);
    if (hold_ms !== undefined) {
      this.pending = setTimeout(() => {
        this.pending = null;
        this.change(this.resting);
      }, hold_ms);
    }
  }

  /** Ends a pending fall-back without calling back, e.g. when the page goes away. */
  cancel(): void {
    if (this.pending !== null) clearTimeout(this.pending);
    this.pending = null;
  }

  private change(value: T): void {
    this.current = value;
    this.on_change(value);
  }
}
