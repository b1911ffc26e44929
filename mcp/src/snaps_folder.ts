// The folder of saved snaps: which folder it is, and which of its entries count as snaps.
// Only files the program itself saves there are read: regular files directly in the folder,
// named as it names them. Nothing is ever written.
import { lstat, readdir } from "node:fs/promises";
import { error_code, Refusal } from "./refusal.js";

export const folder_variable = "ORVO_FRAMLET_DIR";

// The program names each saved snap after the millisecond it was saved. Up to 15 digits keeps
// the count a safe integer and a valid date.
const snap_name_pattern = /^orvofram-([0-9]{1,15})\.png$/;

export function is_snap_name(name: string): boolean {
  return snap_name_pattern.test(name);
}

/** The moment a snap was saved, from its name. */
export function snap_time(name: string): Date {
  const match = snap_name_pattern.exec(name);
  if (!match) throw new Refusal(`${name} is not a snap name`);
  return new Date(Number(match[1]));
}

/** Names newest first. */
export function newest_first(names: string[]): string[] {
  return [...names].sort((a, b) => snap_time(b).getTime() - snap_time(a).getTime());
}

export function folder_from_environment(env: NodeJS.ProcessEnv = process.env): string {
  const folder = env[folder_variable];
  if (!folder) {
    throw new Refusal(
      `${folder_variable} is not set, so there is no snaps folder to read. Connect Orvo Framlet to ` +
        "Claude Desktop again from the editor's notes column, then restart Claude Desktop.");
  }
  return folder;
}

/**
 * Whether the folder exists (the program creates it with the first snap it saves). Like the
 * program, only a real folder of the user's own is read: the temporary folder it lies in is
 * shared with other users.
 */
async function folder_exists(folder: string): Promise<boolean> {
  let info;
  try {
    info = await lstat(folder);
  } catch (error) {
    if (error_code(error) === "ENOENT") return false;
    throw new Refusal(`The snaps folder ${folder} cannot be read: ${(error as Error).message}`);
  }
  if (info.isSymbolicLink()) throw new Refusal(`The snaps folder ${folder} is a symbolic link; only a real folder is read.`);
  if (!info.isDirectory()) throw new Refusal(`The snaps folder ${folder} is not a folder.`);
  const user = process.geteuid?.();
  if (user !== undefined && info.uid !== user) {
    throw new Refusal(`The snaps folder ${folder} belongs to another user; it is not read.`);
  }
  return true;
}

/** The snap names in the folder, or null while the folder does not exist. */
export async function snap_names(folder: string): Promise<string[] | null> {
  if (!(await folder_exists(folder))) return null;
  try {
    const entries = await readdir(folder, { withFileTypes: true });
    return entries.filter((entry) => entry.isFile() && is_snap_name(entry.name)).map((entry) => entry.name);
  } catch (error) {
    throw new Refusal(`The snaps folder ${folder} cannot be read: ${(error as Error).message}`);
  }
}

function no_folder_yet(folder: string): Refusal {
  return new Refusal(
    `No snap has been saved yet (the snaps folder ${folder} does not exist). Snaps are saved with ` +
      "the \"Claude Code\" button of the Orvo Framlet editor.");
}

/** The snap names in the folder; a missing folder is refused. */
export async function existing_snap_names(folder: string): Promise<string[]> {
  const names = await snap_names(folder);
  if (names === null) throw no_folder_yet(folder);
  return names;
}

/** Refuses a folder that does not exist (yet) or cannot hold snaps. */
export async function require_folder(folder: string): Promise<void> {
  if (!(await folder_exists(folder))) throw no_folder_yet(folder);
}
