import { message_value, type BridgeTransport, type NativeMessage } from "./bridge_transport";
import { install_own_origin_fetch } from "./own_origin_fetch";

install_own_origin_fetch(globalThis);

/** What an event handler receives. */
export interface EventRecord<T = unknown> {
  event: string;
  id: number;
  payload: T;
}

export type Unsubscribe = () => Promise<void>;

interface PendingCall {
  resolve: (value: unknown) => void;
  reject: (reason: unknown) => void;
}

class Bridge {
  private next_call_id = 1;
  private readonly pending = new Map<number, PendingCall>();
  private readonly handlers = new Map<number, (record: EventRecord) => void>();
  private transport: Promise<BridgeTransport> | null = null;

  private connect(): Promise<BridgeTransport> {
    if (!this.transport) {
      const offered = window.__orvoTransport;
      this.transport = offered
        ? offered.then((transport) => {
            transport.onMessage((text) => this.receive(text));
            return transport;
          })
        : Promise.reject("the native bridge is not available");
    }
    return this.transport;
  }

  call(cmd: string, args: Record<string, unknown>): Promise<unknown> {
    return this.connect().then(
      (transport) =>
        new Promise((resolve, reject) => {
          const id = this.next_call_id++;
          this.pending.set(id, { resolve, reject });
          try {
            transport.send(JSON.stringify({ id, cmd, args }));
          } catch (error) {
            this.pending.delete(id);
            reject(String(error));
          }
        }),
    );
  }

  subscribe(event_id: number, handler: (record: EventRecord) => void) {
    this.handlers.set(event_id, handler);
  }

  unsubscribe(event_id: number) {
    this.handlers.delete(event_id);
  }

  private receive(text: string) {
    let message: NativeMessage;
    try {
      message = JSON.parse(text) as NativeMessage;
    } catch {
      return;
    }
    if ("event" in message) {
      const handler = this.handlers.get(message.id);
      if (!handler) return;
      const name = message.event;
      const id = message.id;
      message_value(message, "payload").then(
        (payload) => {
          // Dropped while its payload was being read: the page asked for no more events.
          if (this.handlers.get(id) === handler) handler({ event: name, id, payload });
        },
        () => undefined,
      );
      return;
    }
    const call = this.pending.get(message.id);
    if (!call) return;
    this.pending.delete(message.id);
    const ok = message.ok;
    message_value(message, "value").then(
      (value) => (ok ? call.resolve(value) : call.reject(value)),
      (reason) => call.reject(reason),
    );
  }
}

const bridge = new Bridge();

export function invoke_command<T = unknown>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  return bridge.call(name, args) as Promise<T>;
}

export async function listen_event<T = unknown>(name: string, handler: (record: EventRecord<T>) => void): Promise<Unsubscribe> {
  const event_id = (await bridge.call("plugin:event|listen", { event: name })) as number;
  bridge.subscribe(event_id, handler as (record: EventRecord) => void);
  return async () => {
    bridge.unsubscribe(event_id);
    await bridge.call("plugin:event|unlisten", { event: name, eventId: event_id });
  };
}

export function close_current_window(): Promise<void> {
  return bridge.call("plugin:window|close", {}) as Promise<void>;
}

export function get_app_version(): Promise<string> {
  return bridge.call("plugin:app|version", {}) as Promise<string>;
}

export function clipboard_write_text(text: string): Promise<void> {
  return bridge.call("plugin:clipboard-manager|write_text", { text }) as Promise<void>;
}

export function clipboard_write_image(png: Uint8Array): Promise<void> {
  return bridge.call("plugin:clipboard-manager|write_image", { image: bytes_to_base64(png) }) as Promise<void>;
}

export function open_external_url(url: string): Promise<void> {
  return bridge.call("plugin:opener|open_url", { url }) as Promise<void>;
}

function bytes_to_base64(bytes: Uint8Array): string {
  let binary = "";
  const chunk = 0x8000;
  for (let i = 0; i < bytes.length; i += chunk) {
    binary += String.fromCharCode(...bytes.subarray(i, i + chunk));
  }
  return btoa(binary);
}
