// Reading one snap: by its name only, never through a link or from anything but a regular
// file, and never more than a snap can sensibly weigh.
import { constants, type Stats } from "node:fs";
import { lstat, open, type FileHandle } from "node:fs/promises";
import { join } from "node:path";
import { has_png_signature, is_complete_png, png_header_length, png_size } from "./png.js";
import { error_code, Refusal } from "./refusal.js";
import { is_snap_name, snap_time } from "./snaps_folder.js";

export const max_snap_bytes = 40 * 1024 * 1024;

// No link is followed at open, and opening a FIFO planted under a snap's name does not block.
// Both flags are missing on Windows, where the check before opening is what remains.
const open_flags = constants.O_RDONLY | (constants.O_NOFOLLOW ?? 0) | (constants.O_NONBLOCK ?? 0);

export interface SnapInfo {
  name: string;
  taken_at: string;
  bytes: number;
  width: number | null;
  height: number | null;
}

export interface Snap extends SnapInfo {
  png: Buffer;
}

export class IncompleteSnap extends Refusal {}

function refuse_name(name: string): never {
  throw new Refusal(
    `${JSON.stringify(name)} is not the name of a snap. Snap names look like orvofram-1734350000000.png ` +
      "and are given by list_snaps; paths and other files are not read.");
}

async function open_snap(folder: string, name: string): Promise<{ handle: FileHandle; info: Stats }> {
  if (!is_snap_name(name)) refuse_name(name);
  const path = join(folder, name);
  const not_a_file = () => new Refusal(`${name} is not a regular file saved by Orvo Framlet; it is not read.`);
  const a_link = () => new Refusal(`${name} is a symbolic link, not a saved snap; it is not followed.`);
  let link;
  try {
    link = await lstat(path);
  } catch (error) {
    if (error_code(error) === "ENOENT") throw new Refusal(`There is no snap named ${name}; list_snaps gives the saved ones.`);
    throw new Refusal(`${name} cannot be read: ${(error as Error).message}`);
  }
  if (link.isSymbolicLink()) throw a_link();
  if (!link.isFile()) throw not_a_file();
  let handle;
  try {
    handle = await open(path, open_flags);
  } catch (error) {
    if (error_code(error) === "ELOOP") throw a_link();
    throw new Refusal(`${name} cannot be read: ${(error as Error).message}`);
  }
  const info = await handle.stat();
  if (!info.isFile()) {
    await handle.close();
    throw not_a_file();
  }
  return { handle, info };
}

function describe(name: string, bytes: number, header: Buffer): SnapInfo {
  const size = png_size(header);
  return { name, taken_at: snap_time(name).toISOString(), bytes, width: size?.width ?? null, height: size?.height ?? null };
}

/** Reads from the start into `buffer`, until it is full or the file ends. */
async function read_into(handle: FileHandle, buffer: Buffer): Promise<Buffer> {
  let filled = 0;
  while (filled < buffer.length) {
    const { bytesRead } = await handle.read(buffer, filled, buffer.length - filled, filled);
    if (bytesRead === 0) break;
    filled += bytesRead;
  }
  return buffer.subarray(0, filled);
}

/** What list_snaps tells of a snap; only its header is read. */
export async function snap_info(folder: string, name: string): Promise<SnapInfo> {
  const { handle, info } = await open_snap(folder, name);
  try {
    return describe(name, info.size, await read_into(handle, Buffer.alloc(png_header_length)));
  } finally {
    await handle.close();
  }
}

/** The whole snap; refused when it is too large, not a PNG, or not completely written yet. */
export async function read_snap(folder: string, name: string): Promise<Snap> {
  const { handle, info } = await open_snap(folder, name);
  try {
    const too_large = () =>
      new Refusal(`${name} is larger than ${max_snap_bytes / (1024 * 1024)} MB, more than a snap can be; it is not read.`);
    if (info.size > max_snap_bytes) throw too_large();
    // One byte more than the limit tells a file that grew after it was measured.
    const png = await read_into(handle, Buffer.alloc(Math.min(info.size + 1, max_snap_bytes + 1)));
    if (png.length > max_snap_bytes) throw too_large();
    if (png.length >= 8 && !has_png_signature(png)) throw new Refusal(`${name} is not a PNG image; it is not read.`);
    if (!is_complete_png(png)) throw new IncompleteSnap(`${name} is still being written; try again in a moment.`);
    return { ...describe(name, png.length, png), png };
  } finally {
    await handle.close();
  }
}
