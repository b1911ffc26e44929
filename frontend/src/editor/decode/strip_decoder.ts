import type { StripJob, StripResult } from "./strip_job";

interface Waiting {
  worker: Worker;
  resolve: (bitmap: ImageBitmap) => void;
  reject: (reason: string) => void;
}

/** Workers that decode strip groups side by side; started once, kept for every capture. */
export class StripDecoder {
  private readonly workers: Worker[] = [];
  private readonly waiting = new Map<number, Waiting>();
  private next_id = 1;
  private next_worker = 0;

  constructor(size: number) {
    for (let i = 0; i < size; i++) {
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
  }
}
