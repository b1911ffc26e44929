/** The checksums a PNG file and its zlib stream carry. */

const crc_table = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

/** CRC-32 of every part in turn, as a PNG chunk carries it over its type and data. */
export function crc32(...parts: Uint8Array[]): number {
  let crc = 0xffffffff;
  for (const part of parts) {
    for (let i = 0; i < part.length; i++) crc = crc_table[(crc ^ part[i]) & 0xff] ^ (crc >>> 8);
  }
  return (crc ^ 0xffffffff) >>> 0;
}

const adler_base = 65521;

/** The Adler-32 sum of two byte runs one after the other, from the sum of each and the second's length. */
export function adler32_combine(first: number, second: number, second_length: number): number {
  const remainder = second_length % adler_base;
  let sum1 = first & 0xffff;
  let sum2 = (remainder * sum1) % adler_base;
  sum1 += (second & 0xffff) + adler_base - 1;
  sum2 += ((first >>> 16) & 0xffff) + ((second >>> 16) & 0xffff) + adler_base - remainder;
  if (sum1 >= adler_base) sum1 -= adler_base;
  if (sum1 >= adler_base) sum1 -= adler_base;
  if (sum2 >= adler_base * 2) sum2 -= adler_base * 2;
  if (sum2 >= adler_base) sum2 -= adler_base;
  return ((sum2 << 16) | sum1) >>> 0;
}
