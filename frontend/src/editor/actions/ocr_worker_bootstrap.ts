/**
 * The engine rejects a failed set-up (core, language data, initialisation) before it has
 * handed the page a worker to end, so such a worker ends itself once it has reported.
 * Self-contained: the page build writes its source text into the worker's bootstrap.
 */
export function end_worker_on_failed_setup(scope: typeof globalThis): void {
  const post = scope.postMessage.bind(scope) as (message: unknown) => void;
  const setup_actions = new Set(["load", "loadLanguage", "initialize"]);
  (scope as unknown as { postMessage: (message: unknown) => void }).postMessage = (message: unknown) => {
    post(message);
    const packet = message as { status?: unknown; action?: unknown } | null;
    if (packet && packet.status === "reject" && setup_actions.has(String(packet.action))) {
      (scope as unknown as { close(): void }).close();
    }
  };
}
