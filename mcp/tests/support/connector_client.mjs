// The SDK's own client speaking to the connector over stdio, started as the assistant starts
// it: exactly a command, its arguments and its environment.
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";

export async function start_connector({ command, args, env, cwd }) {
  const transport = new StdioClientTransport({ command, args, env, cwd, stderr: "pipe" });
  let stderr = "";
  transport.stderr.on("data", (chunk) => (stderr += chunk));
  // Anything on standard output that is not a protocol message shows up here.
  const protocol_errors = [];
  const client = new Client({ name: "orvo-framlet-tests", version: "1.0.0" });
  client.onerror = (error) => protocol_errors.push(error);
  await client.connect(transport);
  return {
    client,
    protocol_errors,
    stderr: () => stderr,
    call: (name, args = {}, options) => client.callTool({ name, arguments: args }, undefined, options),
    close: () => client.close(),
  };
}

/** The one image of a tool result, as bytes, and its text. */
export function image_of(result) {
  const images = result.content.filter((item) => item.type === "image");
  if (result.isError || images.length !== 1) throw new Error(`expected one image, got ${JSON.stringify(result).slice(0, 400)}`);
  return {
    mime_type: images[0].mimeType,
    bytes: Buffer.from(images[0].data, "base64"),
    text: result.content.filter((item) => item.type === "text").map((item) => item.text).join("\n"),
  };
}

export function text_of(result) {
  return result.content.filter((item) => item.type === "text").map((item) => item.text).join("\n");
}
