/** What the page hands a strip decoder worker, and what comes back. */
export interface StripJob {
  id: number;
  /** Base64 text holding the group's bytes, from file byte `base` on; `skip` bytes of its decoding come before `base`. */
  text: string;
  skip: number;
  base: number;
  header: Uint8Array;
  rows: number;
  parts: Array<[number, number]>;
  ends_image: boolean;
  adler: number;
}

export type StripResult = { id: number; bitmap: ImageBitmap } | { id: number; error: string };
