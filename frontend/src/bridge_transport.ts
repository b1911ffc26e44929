/**
 * The wire under the page-side operations. The native side puts a promise of a
 * transport on the window before any page script runs; page tests put a fake one there.
 *
 * Page → native: {"id": n, "cmd": name, "args": {...}}
 * Native → page: a reply {"id": n, "ok": bool, "value": v} or an event
 * {"event": name, "id": subscription id, "payload": v}. Either may carry, in place of a
 * large value, a one-time address on our own origin: "url", whose body is the value's JSON,
 * or "text_url" for a string, whose body is the string itself (large captures travel that
 * way because the channel is slow for megabytes). A "text_url" may come with "preview_url",
 * a PNG picture of what the string holds, and "preview_size", the size of the image the string
 * holds (see value_previews.ts).
 */
import { announce_arriving_preview, close_preview, keep_preview, load_preview } from "./value_previews";

export interface BridgeTransport {
  send(message: string): void;
  onMessage(listener: (message: string) => void): void;
}

declare global {
  interface Window {
    __orvoTransport?: Promise<BridgeTransport>;
  }
}

/** Where a message's large value is, when it is sent by reference. */
interface ByReference {
  url?: string;
  text_url?: string;
  preview_url?: string;
  preview_size?: unknown;
}

export interface ReplyMessage extends ByReference {
  id: number;
  ok: boolean;
  value?: unknown;
}

export interface EventMessage extends ByReference {
  event: string;
  id: number;
  payload?: unknown;
}

export type NativeMessage = ReplyMessage | EventMessage;

/** Reads a body sent by reference. XHR, not fetch: Qt WebEngine 6.4 cannot fetch a custom scheme. */
function read_url_text(url: string): Promise<string> {
  return new Promise((resolve, reject) => {
    const xhr = new XMLHttpRequest();
    xhr.open("GET", url);
    xhr.responseType = "text";
    xhr.onload = () => resolve(xhr.responseText);
    xhr.onerror = () => reject("could not read " + url);
    xhr.send();
  });
}

function parse_json(text: string): Promise<unknown> {
  try {
    return Promise.resolve(JSON.parse(text));
  } catch (error) {
    return Promise.reject(String(error));
  }
}

function image_size(size: unknown): { width: number; height: number } | null {
  if (typeof size !== "object" || size === null) return null;
  const { width, height } = size as { width?: unknown; height?: unknown };
  return typeof width === "number" && typeof height === "number" && width > 0 && height > 0 ? { width, height } : null;
}

export function message_value(message: ByReference & { value?: unknown; payload?: unknown }, key: "value" | "payload"): Promise<unknown> {
  if (typeof message.text_url === "string") {
    const preview = typeof message.preview_url === "string" ? load_preview(message.preview_url) : null;
    const text = read_url_text(message.text_url).then(
      (text) => {
        if (preview) keep_preview(text, preview);
        return text;
      },
      (reason: unknown) => {
        if (preview) close_preview(preview);
        throw reason;
      },
    );
    const size = image_size(message.preview_size);
    if (preview && size) announce_arriving_preview({ picture: preview, ...size, arrived: text });
    return text;
  }
  if (typeof message.url === "string") return read_url_text(message.url).then(parse_json);
  return Promise.resolve(message[key] ?? null);
}
