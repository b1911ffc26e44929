// Prints the outside hosts for a build of the test pages, on free ports of 127.0.0.1, as
// NAME=value lines. All four are held open together, so they differ from each other.
import { createServer } from "node:net";

const names = ["VITE_MAKER_WEB_HOST", "VITE_MAKER_FEEDBACK_HOST", "VITE_ASSISTANT_WEB_HOST", "VITE_PROVIDER_CONSOLE_HOST"];
const servers = await Promise.all(
  names.map(() => new Promise((resolve) => {
    const server = createServer();
    server.listen(0, "127.0.0.1", () => resolve(server));
  })),
);
names.forEach((name, i) => console.log(`${name}=http://127.0.0.1:${servers[i].address().port}`));
await Promise.all(servers.map((server) => new Promise((resolve) => server.close(resolve))));
