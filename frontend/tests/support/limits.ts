/**
 * How long a test waits for any one thing before calling it a hang. It only stops a hang: a
 * busy two-core machine needs a small part of it even for a text recognition.
 */
export const hang_limit_ms = 60_000;

/** `promise`, or a rejection naming `what` once the hang limit has passed. */
export function within<T>(what: string, promise: Promise<T>, limit_ms = hang_limit_ms): Promise<T> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const hang = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new Error(`gave up waiting for ${what} after ${limit_ms} ms`)), limit_ms);
  });
  return Promise.race([promise, hang]).finally(() => clearTimeout(timer));
}
