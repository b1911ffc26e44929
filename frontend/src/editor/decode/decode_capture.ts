import { base64_range, read_base64_bytes } from "./base64_range";
import { group_strips, read_strip_layout, type StripLayout } from "./png_layout";
import type { CaptureImage } from "./capture_image";
import { StripDecoder } from "./strip_decoder";

export const png_data_url_prefix = "data:image/png;base64,";

function decode_data_url(b64: string): Promise<CaptureImage> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error("not a decodable image"));
    image.src = png_data_url_prefix + b64;
  });
}

function decoded_length(b64: string): number {
  const padding = b64.endsWith("==") ? 2 : b64.endsWith("=") ? 1 : 0;
  return Math.floor(b64.length / 4) * 3 - padding;
}

let strip_decoder: StripDecoder | null = null;

/** Starts the strip decoder's workers ahead of the first capture, which should not wait for them. */
export function prepare_capture_decoding(): void {
  if (strip_decoder || typeof Worker === "undefined") return;
  strip_decoder = new StripDecoder(Math.min(8, Math.max(2, navigator.hardwareConcurrency || 4)));
}

async function decode_in_strips(b64: string, layout: StripLayout, decoder: StripDecoder): Promise<CaptureImage> {
  const groups = group_strips(layout, decoder.size);
  const results = await Promise.allSettled(
    groups.map((group) => {
      const range = base64_range(b64, group.start, group.end);
      return decoder.decode({ text: range.text, skip: range.skip, base: group.start, header: layout.header, rows: group.rows, parts: group.parts, ends_image: group.ends_image, adler: group.adler });
    }),
  );
  const bitmaps = results.flatMap((result) => (result.status === "fulfilled" ? [result.value] : []));
  const whole = bitmaps.length === groups.length && bitmaps.every((bitmap, i) => bitmap.width === layout.width && bitmap.height === groups[i].rows);
  if (!whole) {
    for (const bitmap of bitmaps) bitmap.close();
    throw new Error("a strip did not decode");
  }
  return { width: layout.width, height: layout.height, strips: groups.map((group, i) => ({ bitmap: bitmaps[i], y: group.y })) };
}

/**
 * Decodes a capture (base64 PNG). A large capture from our encoder is decoded strip by
 * strip on worker threads, since one thread takes ~150 ms for a 4K screen; anything else,
 * or a strip decode that fails, goes through the browser's own decoding of the data URL.
 */
export function decode_capture(b64: string): Promise<CaptureImage> {
  const decoder = strip_decoder;
  let layout: StripLayout | null = null;
  try {
    layout = decoder ? read_strip_layout((start, end) => read_base64_bytes(b64, start, end), decoded_length(b64)) : null;
  } catch {
    layout = null;
  }
  if (!decoder || !layout) return decode_data_url(b64);
  return decode_in_strips(b64, layout, decoder).catch(() => decode_data_url(b64));
}
