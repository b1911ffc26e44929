import type { FakeAnswer, FakeCommand } from "../../support/fake_native";

interface StoredKey {
  id: string;
  label: string;
  key: string;
}

export const unreadable_store_text = "Stored key data is unreadable; refusing to overwrite it.";
export const unknown_key_text = "Unknown key.";

/** The native masking: first 7, "…", last 4 whole characters from 13 on, else four bullets. */
function mask_key(key: string): string {
  const chars = Array.from(key.trim());
  return chars.length >= 13 ? `${chars.slice(0, 7).join("")}…${chars.slice(-4).join("")}` : "••••";
}

/**
 * A key store in the test that answers the four key commands as the native side does: the
 * first key added becomes active, removing the active key activates the first remaining one,
 * a blank label becomes "Account N", and a damaged store lists nothing and refuses changes.
 */
export class FakeKeyStore {
  keys: StoredKey[] = [];
  active_id: string | null = null;
  unreadable = false;
  private next_id = 1;
  private readonly held = new Map<string, Promise<void>>();

  constructor(initial: Array<{ label: string; key: string }> = []) {
    for (const { label, key } of initial) this.add(label, key);
  }

  /** Keeps the next call of `cmd` unanswered until the returned function is called. */
  hold(cmd: string): () => void {
    let release!: () => void;
    this.held.set(cmd, new Promise<void>((resolve) => (release = resolve)));
    return release;
  }

  commands(): Record<string, FakeCommand> {
    const answer = (cmd: string, run: (args: Record<string, unknown>) => FakeAnswer): FakeCommand => async (args) => {
      const gate = this.held.get(cmd);
      if (gate) {
        this.held.delete(cmd);
        await gate;
      }
      return run(args);
    };
    return {
      get_api_keys: answer("get_api_keys", () => ({ value: this.unreadable ? [] : this.views() })),
      add_api_key: answer("add_api_key", (args) => {
        const key = String(args.key).trim();
        if (key === "") return { reject: "Key is empty." };
        if (this.unreadable) return { reject: unreadable_store_text };
        this.add(String(args.label), key);
        return { value: null };
      }),
      remove_api_key: answer("remove_api_key", (args) => {
        if (this.unreadable) return { reject: unreadable_store_text };
        this.keys = this.keys.filter((k) => k.id !== args.id);
        if (this.active_id === args.id) this.active_id = this.keys[0]?.id ?? null;
        return { value: null };
      }),
      set_active_key: answer("set_active_key", (args) => {
        if (this.unreadable) return { reject: unreadable_store_text };
        if (!this.keys.some((k) => k.id === args.id)) return { reject: unknown_key_text };
        this.active_id = String(args.id);
        return { value: null };
      }),
    };
  }

  private add(label: string, key: string): void {
    const id = `k${this.next_id++}`;
    const trimmed = label.trim();
    this.keys.push({ id, label: trimmed === "" ? `Account ${this.keys.length + 1}` : trimmed, key: key.trim() });
    this.active_id ??= id;
  }

  private views() {
    return this.keys.map((k) => ({ id: k.id, label: k.label, active: k.id === this.active_id, masked: mask_key(k.key) }));
  }
}
