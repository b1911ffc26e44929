import { createServer, type IncomingHttpHeaders, type Server } from "node:http";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { EventEmitter, once } from "node:events";
import { fileURLToPath } from "node:url";
import { hang_limit_ms, within } from "../../support/limits";

/** The maker's feedback host the pages were built with; the tests serve the endpoint there. */
export const maker_feedback_host = process.env.VITE_MAKER_FEEDBACK_HOST ?? "http://127.0.0.1:47129";
export const feedback_path = "/api/framlet-feedback";

const dist_dir = process.env.ORVO_DIST_DIR ?? fileURLToPath(new URL("../../../../dist", import.meta.url));

export type FeedbackReply =
  | { status: number; body: string; content_type?: string }
  /** The connection is cut before any answer. */
  | "cut";

export interface ReceivedPost {
  path: string;
  headers: IncomingHttpHeaders;
  body: string;
}

/** Stops early with a clear message when the pages were built for another feedback host. */
export function check_pages_built_for_feedback_host(): void {
  if (new URL(maker_feedback_host).hostname !== "127.0.0.1") {
    throw new Error(`VITE_MAKER_FEEDBACK_HOST must be a 127.0.0.1 address for the page tests, not ${maker_feedback_host}`);
  }
  const assets = join(dist_dir, "assets");
  const scripts = readdirSync(assets).filter((name) => name.startsWith("index-") && name.endsWith(".js"));
  if (!scripts.some((name) => readFileSync(join(assets, name), "utf8").includes(maker_feedback_host))) {
    throw new Error(`the pages in ${dist_dir} were not built with VITE_MAKER_FEEDBACK_HOST=${maker_feedback_host}`);
  }
}

/**
 * The maker's feedback endpoint on the host's port: answers the cross-origin preflight and
 * the POST with whatever reply the test sets, and records what arrived.
 */
export class FeedbackServer {
  reply: FeedbackReply = { status: 200, body: '{"ok":true}', content_type: "application/json" };
  readonly posts: ReceivedPost[] = [];
  /** Every request, preflights included, as "METHOD path". */
  readonly requests: string[] = [];
  private held: Array<() => void> = [];
  /** Says "post" as each post arrives. */
  private arrivals = new EventEmitter();
  private holding = false;
  private server: Server | null = null;

  static async start(): Promise<FeedbackServer> {
    const feedback = new FeedbackServer();
    await feedback.listen();
    return feedback;
  }

  /** Later posts wait unanswered until `release`. */
  hold(): void {
    this.holding = true;
  }

  /** Answers the held posts with the reply set at this moment. */
  release(): void {
    this.holding = false;
    const held = this.held;
    this.held = [];
    held.forEach((answer) => answer());
  }

  /** Waits until `count` posts have arrived. */
  async wait_for_posts(count: number, limit_ms = hang_limit_ms): Promise<void> {
    const arrived = async () => {
      while (this.posts.length < count) await once(this.arrivals, "post");
    };
    await within(`${count} feedback posts`, arrived(), limit_ms);
  }

  reset(): void {
    this.release();
    this.posts.length = 0;
    this.requests.length = 0;
    this.reply = { status: 200, body: '{"ok":true}', content_type: "application/json" };
  }

  /** Frees the port, so the page finds nothing listening there. */
  async stop(): Promise<void> {
    const server = this.server;
    if (!server) return;
    this.server = null;
    this.release();
    server.closeAllConnections();
    await new Promise<void>((resolve) => server.close(() => resolve()));
  }

  async listen(): Promise<void> {
    const server = createServer((request, response) => {
      this.requests.push(`${request.method} ${request.url}`);
      const cors = {
        "access-control-allow-origin": request.headers.origin ?? "*",
        "access-control-allow-methods": "POST",
        "access-control-allow-headers": "content-type",
      };
      if (request.method === "OPTIONS") {
        response.writeHead(204, cors);
        response.end();
        return;
      }
      const chunks: Buffer[] = [];
      request.on("data", (chunk: Buffer) => chunks.push(chunk));
      request.on("end", () => {
        this.posts.push({ path: request.url ?? "", headers: request.headers, body: Buffer.concat(chunks).toString("utf8") });
        this.arrivals.emit("post");
        const answer = () => {
          const reply = this.reply;
          if (reply === "cut") {
            request.socket.destroy();
            return;
          }
          response.writeHead(request.url === feedback_path ? reply.status : 404, {
            ...cors,
            "content-type": reply.content_type ?? "text/plain",
          });
          response.end(reply.body);
        };
        if (this.holding) this.held.push(answer);
        else answer();
      });
    });
    const port = Number(new URL(maker_feedback_host).port);
    await new Promise<void>((resolve, reject) => {
      server.once("error", reject);
      server.listen(port, "127.0.0.1", resolve);
    });
    this.server = server;
  }
}
