import type { StripJob, StripResult } from "./strip_job";

interface Waiting {
  worker: Worker;
  resolve: (bitmap: ImageBitmap) => void;
  reject: (reason: string) => void;
}

const renewal_delay_ms = 1000;

/**
 * Workers that decode strip groups side by side, started ahead of the captures. A worker's
 * garbage (each strip's bytes, and the blob whose data the browser process holds for it) is
 * freed only when its heap is collected, which an idle worker never gets round to: a hundred
 * megabytes and more after a few dozen 4K captures. So once every job has been answered for a
 * while, the workers are ended and fresh ones started for the next capture.
 */
export class StripDecoder {
  private workers: Worker[] = [];
  private readonly waiting = new Map<number, Waiting>();
  private next_id = 1;
  private next_worker = 0;
  private renewal_due = false;

  constructor(private readonly count: number) {
    this.start_workers();
  }

  private start_workers() {
    this.workers = [];
    this.next_worker = 0;
    for (let i = 0; i < this.count; i++) {
      const worker = new Worker(new URL("./strip_worker.ts", import.meta.url));
      worker.onmessage = (message: MessageEvent<StripResult>) => this.settle(message.data);
      // A worker that failed (its script did not load) answers nothing: its jobs fail now.
      worker.onerror = () => this.fail_jobs_of(worker, "the strip decoder failed");
      this.workers.push(worker);
    }
  }

  get size(): number {
    return this.workers.length;
  }

  decode(job: Omit<StripJob, "id">): Promise<ImageBitmap> {
    const id = this.next_id++;
    const worker = this.workers[this.next_worker];
    this.next_worker = (this.next_worker + 1) % this.workers.length;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { worker, resolve, reject });
      worker.postMessage({ ...job, id } satisfies StripJob);
    });
  }

  private fail_jobs_of(worker: Worker, reason: string) {
    for (const [id, waiting] of this.waiting) {
      if (waiting.worker !== worker) continue;
      this.waiting.delete(id);
      waiting.reject(reason);
    }
  }

  private settle(result: StripResult) {
    const waiting = this.waiting.get(result.id);
    if (!waiting) return;
    this.waiting.delete(result.id);
    if ("bitmap" in result) waiting.resolve(result.bitmap);
    else waiting.reject(result.error);
    if (this.waiting.size === 0) this.renew_when_idle();
  }

  /**
   * A while after the last answer, off the time the capture is drawn and a repeated delivery
   * decoded; a decode begun meanwhile keeps the workers it is on.
   */
  private renew_when_idle() {
    if (this.renewal_due) return;
    this.renewal_due = true;
    setTimeout(() => {
      this.renewal_due = false;
      if (this.waiting.size > 0) return;
      for (const worker of this.workers) worker.terminate();
      this.start_workers();
    }, renewal_delay_ms);
  }
}
