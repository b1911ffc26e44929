// What the connector needs to know of a PNG without decoding it.

const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
// The image-end chunk: no data, type "IEND", its fixed CRC. Every encoder ends with it.
const end_chunk = Buffer.from([0, 0, 0, 0, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82]);

/** How many leading bytes `png_size` reads: the signature and the header chunk's size fields. */
export const png_header_length = 24;

export function has_png_signature(bytes: Buffer): boolean {
  return bytes.length >= signature.length && bytes.subarray(0, signature.length).equals(signature);
}

/** Width and height from the header chunk, which every PNG has first. */
export function png_size(header: Buffer): { width: number; height: number } | null {
  if (header.length < png_header_length || !has_png_signature(header)) return null;
  if (header.toString("latin1", 12, 16) !== "IHDR") return null;
  return { width: header.readUInt32BE(16), height: header.readUInt32BE(20) };
}

/** A file that is still being written has not reached its end chunk yet. */
export function is_complete_png(bytes: Buffer): boolean {
  return has_png_signature(bytes) && bytes.length >= signature.length + end_chunk.length &&
    bytes.subarray(bytes.length - end_chunk.length).equals(end_chunk);
}
