/**
 * The wire under the page-side operations. The native side puts a promise of a
 * transport on the window before any page script runs; page tests put a fake one there.
 *
 * Page → native: {"id": n, "cmd": name, "args": {...}}
 * Native → page: a reply {"id": n, "ok": bool, "value": v} or an event
 * {"event": name, "id": subscription id, "payload": v}. Either may carry "url" in place
 * of its value: a one-time address on our own origin whose body is the value's JSON
 * (large captures travel that way because the channel is slow for megabytes).
 */
export interface BridgeTransport {
  send(message: string): void;
  onMessage(listener: (message: string) => void): void;
}

declare global {
  interface Window {
    __orvoTransport?: Promise<BridgeTransport>;
  }
}

export interface ReplyMessage {
  id: number;
  ok: boolean;
  value?: unknown;
  url?: string;
}

export interface EventMessage {
  event: string;
  id: number;
  payload?: unknown;
  url?: string;
}

export type NativeMessage = ReplyMessage | EventMessage;

/** Reads a value sent by reference. XHR, not fetch: Qt WebEngine 6.4 cannot fetch a custom scheme. */
export function read_value_url(url: string): Promise<unknown> {
  return new Promise((resolve, reject) => {
    const xhr = new XMLHttpRequest();
    xhr.open("GET", url);
    xhr.responseType = "text";
    xhr.onload = () => {
      try {
        resolve(JSON.parse(xhr.responseText));
      } catch (error) {
        reject(String(error));
      }
    };
    xhr.onerror = () => reject("could not read " + url);
    xhr.send();
  });
}

export function message_value(message: { value?: unknown; payload?: unknown; url?: string }, key: "value" | "payload"): Promise<unknown> {
  if (typeof message.url === "string") return read_value_url(message.url);
  return Promise.resolve(message[key] ?? null);
}
