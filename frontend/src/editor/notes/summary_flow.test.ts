import { describe, expect, it } from "vitest";
import { connecting_status, no_notes_status, summarized_status, SummaryFlow, type NotesHost } from "./summary_flow";

interface Pending {
  cmd: string;
  args?: Record<string, unknown>;
  resolve(value: unknown): void;
  reject(reason: unknown): void;
}

// A page with history entries and notes, a native side whose answers the test gives one by
// one, and a clock the test moves on.
function setup(notes = "my notes") {
  const page = { notes, active: "a" as string | null, entries: new Map<string, string>([["a", ""], ["b", "b's notes"]]) };
  const host: NotesHost = {
    notes_text: () => page.notes,
    set_notes_text: (text) => (page.notes = text),
    active_capture_id: () => page.active,
    set_entry_notes: (id, text) => void (page.entries.has(id) && page.entries.set(id, text)),
  };
  const calls: Pending[] = [];
  const timers: Array<{ at: number; run: () => void }> = [];
  let now = 0;
  const flow = new SummaryFlow(
    host,
    (cmd, args) => new Promise((resolve, reject) => calls.push({ cmd, args, resolve, reject })),
    (ms, run) => void timers.push({ at: now + ms, run }),
  );
  const tick = () => new Promise((resolve) => setTimeout(resolve, 0));
  const answer = async (cmd: string, outcome: { value?: unknown; error?: string }) => {
    await tick();
    const call = calls.find((pending) => pending.cmd === cmd);
    if (!call) throw new Error(`no pending ${cmd}`);
    calls.splice(calls.indexOf(call), 1);
    if (outcome.error !== undefined) call.reject(outcome.error);
    else call.resolve(outcome.value ?? null);
    await tick();
  };
  const advance = (ms: number) => {
    now += ms;
    for (const timer of timers.filter((t) => t.at <= now)) {
      timers.splice(timers.indexOf(timer), 1);
      timer.run();
    }
  };
  return { page, flow, calls, answer, advance, tick };
}

describe("asking for a summary", () => {
  it("a second request while the key check of the first is under way does nothing", async () => {
    const { flow, calls, answer } = setup();
    void flow.request_summary();
    void flow.request_summary();
    await answer("has_api_key", { value: true });
    expect(calls.map((call) => call.cmd)).toEqual(["summarize_notes"]);
  });

  it("opens the key panel when no key is stored, then stores the trimmed key and summarizes", async () => {
    const { flow, calls, answer, page } = setup();
    flow.set_key_input("left over");
    void flow.request_summary();
    await answer("has_api_key", { value: false });
    expect(flow.get_panel()).toMatchObject({ key_panel_open: true, key_input: "", summary_status: null });

    flow.set_key_input("   ");
    await flow.save_key_and_summarize();
    expect(calls).toHaveLength(0);

    flow.set_key_input("  sk-ant-secret ");
    void flow.save_key_and_summarize();
    expect(calls[0]).toMatchObject({ cmd: "set_api_key", args: { key: "sk-ant-secret" } });
    await answer("set_api_key", { value: null });
    expect(flow.get_panel()).toMatchObject({ key_panel_open: false, key_input: "", summarizing: true });
    expect(calls[0]).toMatchObject({ cmd: "summarize_notes", args: { notes: "my notes" } });
    await answer("summarize_notes", { value: "Clean text." });
    expect(page.notes).toBe("Clean text.");
  });

  it.each([
    ["a rejected key check", { error: "no bridge" }],
    ["a key check answering false", { value: false }],
  ])("takes %s as no key", async (_, outcome) => {
    const { flow, answer } = setup();
    void flow.request_summary();
    await answer("has_api_key", outcome);
    expect(flow.get_panel().key_panel_open).toBe(true);
  });

  it("keeps the panel open and the typed key when the key cannot be stored", async () => {
    const { flow, answer, calls } = setup();
    flow.set_key_input("sk-ant-x");
    void flow.save_key_and_summarize();
    await answer("set_api_key", { error: "Stored key data is unreadable; refusing to overwrite it." });
    expect(flow.get_panel()).toMatchObject({
      summary_status: "Stored key data is unreadable; refusing to overwrite it.",
      show_retry: false,
      key_input: "sk-ant-x",
    });
    expect(calls).toHaveLength(0);
  });

  it("replaces notes edited meanwhile, shows the tick for two seconds, and an empty reply empties the notes", async () => {
    const { flow, answer, page, advance } = setup();
    void flow.request_summary();
    await answer("has_api_key", { value: true });
    page.notes = "my notes, edited while it ran";
    await answer("summarize_notes", { value: "" });
    expect(page.notes).toBe("");
    expect(flow.get_panel()).toMatchObject({ summary_status: summarized_status, summarizing: false });
    advance(1999);
    expect(flow.get_panel().summary_status).toBe(summarized_status);
    advance(1);
    expect(flow.get_panel().summary_status).toBeNull();
  });

  it("shows an error with Retry, and Retry asks again without checking for a key", async () => {
    const { flow, answer, calls } = setup();
    void flow.request_summary();
    await answer("has_api_key", { value: true });
    await answer("summarize_notes", { error: "Add your Anthropic API key to use AI Summarize." });
    expect(flow.get_panel()).toMatchObject({ summary_status: "Add your Anthropic API key to use AI Summarize.", show_retry: true, summarizing: false });
    void flow.run_summary();
    expect(calls.map((call) => call.cmd)).toEqual(["summarize_notes"]);
    expect(flow.get_panel()).toMatchObject({ summary_status: null, show_retry: false, summarizing: true });
  });

  it("refuses blank notes without asking", async () => {
    const { flow, calls } = setup(" \n\t");
    await flow.run_summary();
    expect(flow.get_panel()).toMatchObject({ summary_status: no_notes_status, show_retry: false, summarizing: false });
    expect(calls).toHaveLength(0);
  });
});

describe("what overtakes a running summary", () => {
  it.each([
    ["a reply", { value: "late summary" }],
    ["an error", { error: "Unexpected response from Anthropic." }],
  ])("Clear drops %s that comes later", async (_, outcome) => {
    const { flow, answer, page } = setup();
    void flow.run_summary();
    flow.clear_notes();
    expect(page.notes).toBe("");
    expect(flow.get_panel().summarizing).toBe(false);
    page.notes = "new notes";
    await answer("summarize_notes", outcome);
    expect(page.notes).toBe("new notes");
    expect(flow.get_panel()).toMatchObject({ summary_status: null, show_retry: false, summarizing: false });
  });

  it("a newer run's outcome is the only one applied, and an older tick does not clear a newer one", async () => {
    const { flow, calls, page, tick, advance } = setup();
    void flow.run_summary();
    advance(1500);
    void flow.run_summary();
    await tick();
    const [first, second] = calls;
    second.resolve("second");
    await tick();
    first.resolve("first");
    await tick();
    expect(page.notes).toBe("second");
    advance(600);
    expect(flow.get_panel().summary_status).toBe(summarized_status);
  });

  it("a reply after a switch of captures goes into the asking capture's notes only", async () => {
    const { flow, answer, page } = setup();
    void flow.run_summary();
    page.active = "b";
    page.notes = "b's notes";
    expect(flow.get_panel().summarizing).toBe(true);
    await answer("summarize_notes", { value: "summary of a" });
    expect(page.entries.get("a")).toBe("summary of a");
    expect(page.notes).toBe("b's notes");
    expect(flow.get_panel()).toMatchObject({ summarizing: false, summary_status: null });
  });

  it("an error after a switch of captures is not shown", async () => {
    const { flow, answer, page } = setup();
    void flow.run_summary();
    page.active = "b";
    await answer("summarize_notes", { error: "Unexpected response from Anthropic." });
    expect(flow.get_panel()).toMatchObject({ summarizing: false, summary_status: null, show_retry: false });
  });
});

describe("connecting the desktop assistant", () => {
  it.each([
    ["a reply", { value: "Connected. Fully quit and reopen Claude Desktop to load it." }, "✓ Connected. Fully quit and reopen Claude Desktop to load it."],
    ["a rejection", { error: "Node.js was not found." }, "Node.js was not found."],
  ])("shows %s after Connecting…", async (_, outcome, shown) => {
    const { flow, answer } = setup();
    void flow.connect_desktop_app();
    expect(flow.get_panel().connector_status).toBe(connecting_status);
    await answer("connect_claude_desktop", outcome);
    expect(flow.get_panel().connector_status).toBe(shown);
  });
});
