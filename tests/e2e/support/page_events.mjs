// Subscribes a page to an event over its own bridge and records what arrives, with times.
export async function record_events(page, names) {
  await page.evaluate(`(async () => {
    const transport = await window.__orvoTransport;
    window.__recorded = [];
    const ids = new Map();
    transport.onMessage((text) => {
      const m = JSON.parse(text);
      if (m.event !== undefined && ids.has(m.id)) window.__recorded.push({ event: m.event, at: performance.now() });
    });
    for (const name of ${JSON.stringify(names)}) {
      const id = 700000000 + Math.floor(Math.random() * 1000000);
      const answer = await new Promise((resolve) => {
        transport.onMessage((text) => { const m = JSON.parse(text); if (m.id === id && m.event === undefined) resolve(m); });
        transport.send(JSON.stringify({ id, cmd: "plugin:event|listen", args: { event: name } }));
      });
      ids.set(answer.value, name);
    }
  })()`);
  return { list: () => page.evaluate("window.__recorded.map((r) => r.event)") };
}
