/** A request the connector turns down; its message is shown to the model as the tool's error. */
export class Refusal extends Error {}

export function error_code(error: unknown): string | undefined {
  return (error as NodeJS.ErrnoException | null)?.code;
}
