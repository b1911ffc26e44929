// The desktop assistant's connector to Orvo Framlet: an MCP server on standard input and
// output that shows the assistant the snaps the user saved in ORVO_FRAMLET_DIR.
import { McpServer } from "@modelcontextprotocol/sdk/server/mcp.js";
import { StdioServerTransport } from "@modelcontextprotocol/sdk/server/stdio.js";
import { version } from "../package.json";
import { folder_variable } from "./snaps_folder.js";
import { register_tools } from "./tools.js";

// Standard output is the protocol stream: a stray log line there would break it.
console.log = console.error;
console.info = console.error;

const server = new McpServer(
  { name: "orvo-framlet", version },
  {
    instructions:
      "Orvo Framlet is the user's screen-capture tool. These tools read the snaps (screenshots) the user " +
      "saved with it, newest first; they never change or delete anything. To see something on the user's " +
      "screen, ask them to take a snap and call wait_for_next_snap.",
  },
);
register_tools(server);

server.connect(new StdioServerTransport()).then(
  () => console.error(`orvo-framlet connector: reading snaps from ${process.env[folder_variable] || `(${folder_variable} is not set)`}`),
  (error: unknown) => {
    console.error("orvo-framlet connector could not start:", error);
    process.exit(1);
  },
);
