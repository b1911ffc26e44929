/** A command call as page logic takes it (`invoke_command`), so that tests can hand in their own. */
export type Invoke = (cmd: string, args?: Record<string, unknown>) => Promise<unknown>;

/** What a refused command says: commands reject with their message text. */
export function rejection_text(reason: unknown): string {
  if (typeof reason === "string") return reason;
  return reason instanceof Error ? reason.message : String(reason);
}
