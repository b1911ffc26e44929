import { createServer, type IncomingHttpHeaders, type Server } from "node:http";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

/**
 * The maker's web host the pages were built with. The page tests serve the update manifest
 * there, so the test build and this run must name the same loopback address.
 */
export const maker_web_host = process.env.VITE_MAKER_WEB_HOST ?? "http://127.0.0.1:47128";

const dist_dir = process.env.ORVO_DIST_DIR ?? fileURLToPath(new URL("../../../dist", import.meta.url));

export type ManifestReply =
  | { status: number; body: string; allow_origin?: boolean }
  /** The connection is cut before any answer: the site is unreachable. */
  | "cut";

/** Stops early with a clear message when the pages were built for another host. */
export function check_pages_built_for_maker_host(): void {
  if (new URL(maker_web_host).hostname !== "127.0.0.1") {
    throw new Error(`VITE_MAKER_WEB_HOST must be a 127.0.0.1 address for the page tests, not ${maker_web_host}`);
  }
  const assets = join(dist_dir, "assets");
  const scripts = readdirSync(assets).filter((name) => name.startsWith("index-") && name.endsWith(".js"));
  if (!scripts.some((name) => readFileSync(join(assets, name), "utf8").includes(maker_web_host))) {
    throw new Error(`the pages in ${dist_dir} were not built with VITE_MAKER_WEB_HOST=${maker_web_host}`);
  }
}

/** Serves /updates/win.json on the maker host's port with whatever reply the test sets. */
export class ManifestServer {
  reply: ManifestReply = { status: 404, body: "" };
  readonly requests: Array<{ method: string; path: string; headers: IncomingHttpHeaders }> = [];

  private constructor(private readonly server: Server) {}

  static async start(): Promise<ManifestServer> {
    const server = createServer();
    const manifest = new ManifestServer(server);
    server.on("request", (request, response) => {
      manifest.requests.push({ method: request.method ?? "", path: request.url ?? "", headers: request.headers });
      const reply = manifest.reply;
      if (reply === "cut") {
        request.socket.destroy();
        return;
      }
      const headers: Record<string, string> = { "content-type": "application/json", "cache-control": "max-age=3600" };
      if (reply.allow_origin ?? true) headers["access-control-allow-origin"] = "*";
      response.writeHead(request.url === "/updates/win.json" ? reply.status : 404, headers);
      response.end(reply.body);
    });
    const port = Number(new URL(maker_web_host).port);
    await new Promise<void>((resolve, reject) => {
      server.once("error", reject);
      server.listen(port, "127.0.0.1", resolve);
    });
    return manifest;
  }

  close(): Promise<void> {
    this.server.closeAllConnections();
    return new Promise((resolve) => this.server.close(() => resolve()));
  }
}
