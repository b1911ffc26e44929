// The tools the assistant sees. Their descriptions are what a model reads to choose one.
import type { McpServer } from "@modelcontextprotocol/sdk/server/mcp.js";
import type { CallToolResult } from "@modelcontextprotocol/sdk/types.js";
import { z } from "zod";
import { Refusal } from "./refusal.js";
import { read_snap, snap_info, type Snap, type SnapInfo } from "./snap_file.js";
import { existing_snap_names, folder_from_environment, newest_first, require_folder } from "./snaps_folder.js";
import { max_wait_seconds, wait_for_next_snap } from "./wait_for_snap.js";

const default_list_limit = 20;
const default_wait_seconds = 60;
const read_only = { readOnlyHint: true, destructiveHint: false, idempotentHint: true, openWorldHint: false };

function summary(snap: SnapInfo): string {
  const pixels = snap.width === null ? "not a PNG image" : `${snap.width}×${snap.height} pixels`;
  return `${snap.name}, taken ${snap.taken_at}, ${snap.bytes} bytes, ${pixels}`;
}

function image_result(snap: Snap): CallToolResult {
  return {
    content: [
      { type: "text", text: summary(snap) },
      { type: "image", data: snap.png.toString("base64"), mimeType: "image/png" },
    ],
  };
}

function text_result(text: string): CallToolResult {
  return { content: [{ type: "text", text }] };
}

// A refusal reaches the model as the tool's error text, worded for it; anything else is a
// fault of the connector, left to the SDK's own handling of a failed tool.
async function answering(work: () => Promise<CallToolResult>): Promise<CallToolResult> {
  try {
    return await work();
  } catch (error) {
    if (error instanceof Refusal) return { isError: true, content: [{ type: "text", text: error.message }] };
    throw error;
  }
}

async function list_snaps(limit: number): Promise<CallToolResult> {
  const folder = folder_from_environment();
  const snaps: SnapInfo[] = [];
  const names = newest_first(await existing_snap_names(folder));
  for (const name of names) {
    if (snaps.length >= limit) break;
    try {
      snaps.push(await snap_info(folder, name));
    } catch (error) {
      // Gone or swapped for something that is not a snap since the folder was read.
      if (!(error instanceof Refusal)) throw error;
    }
  }
  const heading =
    snaps.length === 0 ? "No snaps saved yet."
    : snaps.length < names.length ? `The ${snaps.length} newest of ${names.length} snaps:`
    : `${snaps.length} snaps, newest first:`;
  return {
    content: [{ type: "text", text: [heading, ...snaps.map(summary)].join("\n") }],
    structuredContent: { snaps },
  };
}

async function latest_snap(): Promise<CallToolResult> {
  const folder = folder_from_environment();
  const [newest] = newest_first(await existing_snap_names(folder));
  if (!newest) return text_result("No snaps saved yet.");
  return image_result(await read_snap(folder, newest));
}

export function register_tools(server: McpServer): void {
  const snap_fields = {
    name: z.string(),
    taken_at: z.string().describe("when the snap was saved, ISO 8601 in UTC"),
    bytes: z.number().int(),
    width: z.number().int().nullable(),
    height: z.number().int().nullable(),
  };

  server.registerTool(
    "list_snaps",
    {
      title: "List saved snaps",
      description:
        "List the screen snaps the user saved with Orvo Framlet, newest first: file name, when it was taken, " +
        "size in bytes and width × height in pixels. Use it to find a snap by time or to see what there is; " +
        "then show one with get_snap.",
      inputSchema: {
        limit: z.number().int().min(1).optional().describe(`how many of the newest snaps to list (default ${default_list_limit})`),
      },
      outputSchema: { snaps: z.array(z.object(snap_fields)) },
      annotations: read_only,
    },
    ({ limit }) => answering(() => list_snaps(limit ?? default_list_limit)),
  );

  server.registerTool(
    "get_snap",
    {
      title: "Show a snap",
      description:
        "Show one saved snap as an image, by its file name as list_snaps gives it (for example " +
        "orvofram-1734350000000.png).",
      inputSchema: { name: z.string().describe("the snap's file name from list_snaps") },
      annotations: read_only,
    },
    ({ name }) =>
      answering(async () => {
        const folder = folder_from_environment();
        await require_folder(folder);
        return image_result(await read_snap(folder, name));
      }),
  );

  server.registerTool(
    "get_latest_snap",
    {
      title: "Show the latest snap",
      description:
        "Show the user's most recent snap as an image. Use it when the user speaks of the snap, screenshot " +
        "or capture they just took or saved.",
      inputSchema: {},
      annotations: read_only,
    },
    () => answering(latest_snap),
  );

  server.registerTool(
    "wait_for_next_snap",
    {
      title: "Wait for a new snap",
      description:
        "Wait until the user saves a new snap and show it as an image. First ask the user to capture the " +
        "screen with Orvo Framlet (Ctrl+Shift+P, drag a rectangle, then press \"Claude Code\" in the editor), " +
        "then call this. Returns as soon as the new snap is saved, or without an image after timeout_seconds.",
      inputSchema: {
        timeout_seconds: z.number().min(0).optional().describe(
          `how long to wait (default ${default_wait_seconds}; at most ${max_wait_seconds}, longer waits are cut to that)`),
      },
      annotations: { ...read_only, idempotentHint: false },
    },
    ({ timeout_seconds }, extra) =>
      answering(async () => {
        const folder = folder_from_environment();
        const seconds = Math.min(timeout_seconds ?? default_wait_seconds, max_wait_seconds);
        const progress_token = extra._meta?.progressToken;
        const snap = await wait_for_next_snap(folder, {
          timeout_seconds: seconds,
          signal: extra.signal,
          // Progress tells the client when the wait has begun, and keeps one that resets its
          // request timeout on progress waiting.
          on_progress: progress_token === undefined ? undefined : (waited) =>
            void extra.sendNotification({
              method: "notifications/progress",
              params: { progressToken: progress_token, progress: waited, total: seconds, message: "waiting for a new snap" },
            }).catch(() => undefined),
        });
        return snap ? image_result(snap) : text_result(`No new snap was saved within ${seconds} seconds.`);
      }),
  );
}
