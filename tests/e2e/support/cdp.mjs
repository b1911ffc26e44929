// A minimal Chrome DevTools Protocol client (node's WebSocket) for the program's pages.
export class PageClosed extends Error {
  constructor() {
    super("the page closed");
  }
}

export async function connect_page(ws_url) {
  const socket = new WebSocket(ws_url);
  await new Promise((resolve, reject) => {
    socket.addEventListener("open", resolve, { once: true });
    socket.addEventListener("error", reject, { once: true });
  });
  let next_id = 1;
  const pending = new Map();
  socket.addEventListener("message", (event) => {
    const message = JSON.parse(event.data);
    const call = pending.get(message.id);
    if (!call) return;
    pending.delete(message.id);
    if (message.error) call.reject(new Error(message.error.message));
    else call.resolve(message.result);
  });
  // A page that goes away (the overlay closing after a capture) answers nothing more.
  socket.addEventListener("close", () => {
    for (const call of pending.values()) call.reject(new PageClosed());
    pending.clear();
  });
  const send = (method, params = {}) =>
    new Promise((resolve, reject) => {
      if (socket.readyState !== WebSocket.OPEN) return reject(new PageClosed());
      const id = next_id++;
      pending.set(id, { resolve, reject });
      socket.send(JSON.stringify({ id, method, params }));
    });

  return {
    // One raw protocol call, e.g. send("Input.dispatchMouseEvent", {...}).
    send,
    async evaluate(expression) {
      const result = await send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true });
      if (result.exceptionDetails) throw new Error(result.exceptionDetails.exception?.description ?? result.exceptionDetails.text);
      return result.result.value;
    },
    // Sends one raw call over the page's bridge and resolves with the answer message. The
    // arguments may be given as JSON text, to send numbers such as 10.0 as written.
    call(cmd, args = {}) {
      const args_text = typeof args === "string" ? args : JSON.stringify(args);
      return this.evaluate(`(async () => {
        const transport = await window.__orvoTransport;
        const id = 900000000 + Math.floor(Math.random() * 1000000);
        return new Promise((resolve) => {
          transport.onMessage((text) => { const m = JSON.parse(text); if (m.id === id) resolve(m); });
          transport.send('{"id":' + id + ',"cmd":' + ${JSON.stringify(JSON.stringify(cmd))} + ',"args":' + ${JSON.stringify(args_text)} + '}');
        });
      })()`);
    },
    // A call's answer with a value sent by reference read back: { ok, value }. A large string
    // comes as its text ("text_url"), any other large value as JSON ("url").
    async command(cmd, args = {}) {
      const answer = await this.call(cmd, args);
      const url = answer.text_url ?? answer.url;
      if (!url) return { ok: answer.ok, value: answer.value };
      const value = await this.evaluate(`new Promise((resolve) => {
        const xhr = new XMLHttpRequest();
        xhr.open("GET", ${JSON.stringify(url)});
        xhr.onload = () => resolve(${answer.text_url ? "xhr.responseText" : "JSON.parse(xhr.responseText)"});
        xhr.send();
      })`);
      return { ok: answer.ok, value };
    },
    close() {
      socket.close();
    },
  };
}

// A left-button drag as the web engine's input pipeline delivers it, in CSS pixels of the
// page's viewport: press, a move halfway and one at the end, release. The release may close
// the page before it is answered.
export async function mouse_drag(page, [x0, y0], [x1, y1]) {
  const mouse = (type, x, y, buttons) =>
    page.send("Input.dispatchMouseEvent", { type, x, y, button: "left", buttons, clickCount: 1 });
  await mouse("mousePressed", x0, y0, 1);
  await mouse("mouseMoved", (x0 + x1) / 2, (y0 + y1) / 2, 1);
  await mouse("mouseMoved", x1, y1, 1);
  await mouse("mouseReleased", x1, y1, 0).catch((error) => {
    if (!(error instanceof PageClosed)) throw error;
  });
}

// A left click at a point in CSS pixels.
export async function mouse_click(page, [x, y]) {
  for (const [type, buttons] of [["mousePressed", 1], ["mouseReleased", 0]]) {
    await page.send("Input.dispatchMouseEvent", { type, x, y, button: "left", buttons, clickCount: 1 });
  }
}
