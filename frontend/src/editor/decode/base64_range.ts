/** Reading bytes out of a long base64 text without decoding all of it. */

/** The part of the text that holds bytes [start, end), and where byte `start` lies in its decoding. */
export interface Base64Range {
  text: string;
  skip: number;
}

export function base64_range(b64: string, start: number, end: number): Base64Range {
  const first_group = Math.floor(start / 3);
  const end_group = Math.ceil(end / 3);
  return { text: b64.slice(first_group * 4, Math.min(b64.length, end_group * 4)), skip: start - first_group * 3 };
}

export function decode_base64(text: string): Uint8Array {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/** Bytes [start, end) of the data the text encodes; shorter where the data ends first. */
export function read_base64_bytes(b64: string, start: number, end: number): Uint8Array {
  const range = base64_range(b64, start, end);
  return decode_base64(range.text).subarray(range.skip, range.skip + (end - start));
}
