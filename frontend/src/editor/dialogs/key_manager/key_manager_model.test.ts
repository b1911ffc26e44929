import { describe, expect, it } from "vitest";
import { can_add_key, KeyManagerModel, type KeyView } from "./key_manager_model";

interface PendingCall {
  cmd: string;
  args: Record<string, unknown> | undefined;
  resolve: (value: unknown) => void;
  reject: (reason: unknown) => void;
}

/** Commands that stay pending until the test answers them, in the order they were sent. */
function held_commands() {
  const calls: PendingCall[] = [];
  const invoke = (cmd: string, args?: Record<string, unknown>) =>
    new Promise<unknown>((resolve, reject) => calls.push({ cmd, args, resolve, reject }));
  return { calls, invoke };
}

const flush = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

const work: KeyView = { id: "k1", label: "Work", active: true, masked: "sk-ant-…abcd" };
const home: KeyView = { id: "k2", label: "Home", active: false, masked: "••••" };

/** An open model whose opening load has answered `rows`. */
async function opened(rows: KeyView[] = [work]) {
  const held = held_commands();
  const model = new KeyManagerModel(held.invoke);
  model.open();
  held.calls[0].resolve(rows);
  await flush();
  return { model, ...held };
}

describe("loading the list", () => {
  it.each<[string, (call: PendingCall) => void, KeyView[]]>([
    ["a list", (call) => call.resolve([work, home]), [work, home]],
    ["a rejection", (call) => call.reject("Command get_api_keys not found"), []],
    ["a reply that is not a list", (call) => call.resolve(null), []],
  ])("on opening, %s gives the rows shown", async (_, answer, rows) => {
    const { calls, invoke } = held_commands();
    const model = new KeyManagerModel(invoke);
    model.open();
    expect(calls.map((c) => c.cmd)).toEqual(["get_api_keys"]);
    answer(calls[0]);
    await flush();
    expect(model.get_state().key_rows).toEqual(rows);
    expect(model.get_state().busy).toBe(false);
  });

  it("keeps the newer list when an earlier load answers last", async () => {
    const { calls, invoke } = held_commands();
    const model = new KeyManagerModel(invoke);
    model.open();
    model.set_new_key_text("sk-ant-new");
    const adding = model.add_key();
    calls[1].resolve(null);
    await flush();
    calls[2].resolve([work, home]);
    await adding;
    calls[0].resolve([]);
    await flush();
    expect(model.get_state().key_rows).toEqual([work, home]);
  });
});

describe("adding a key", () => {
  it("sends label and key as typed, then empties the fields and reloads, busy until the reload is done", async () => {
    const { model, calls } = await opened([]);
    model.set_new_key_label("  Personal ");
    model.set_new_key_text(" sk-ant-secret-0001 ");
    const adding = model.add_key();
    expect(model.get_state().busy).toBe(true);
    expect(can_add_key(model.get_state())).toBe(false);
    expect(calls[1]).toMatchObject({ cmd: "add_api_key", args: { label: "  Personal ", key: " sk-ant-secret-0001 " } });

    calls[1].resolve(null);
    await flush();
    expect(model.get_state()).toMatchObject({ new_key_label: "", new_key_text: "", busy: true });
    expect(calls[2].cmd).toBe("get_api_keys");

    calls[2].resolve([work]);
    await adding;
    expect(model.get_state()).toMatchObject({ key_rows: [work], busy: false, error_text: null });
  });

  it.each<[string, unknown, string]>([
    ["a message", "Stored key data is unreadable; refusing to overwrite it.", "Stored key data is unreadable; refusing to overwrite it."],
    ["an error object", new Error("the native bridge is not available"), "the native bridge is not available"],
  ])("a rejection with %s shows its text, keeps the fields and the list", async (_, reason, shown) => {
    const { model, calls } = await opened([work]);
    model.set_new_key_label("Team");
    model.set_new_key_text("sk-ant-team");
    const adding = model.add_key();
    calls[1].reject(reason);
    await adding;
    expect(model.get_state()).toMatchObject({ key_rows: [work], new_key_label: "Team", new_key_text: "sk-ant-team", busy: false, error_text: shown });
    expect(calls).toHaveLength(2);
  });

  it.each(["", "   ", "\t\n "])("does nothing while the key field holds %j, whatever the label", async (text) => {
    const { model, calls } = await opened();
    model.set_new_key_label("Label");
    model.set_new_key_text(text);
    expect(can_add_key(model.get_state())).toBe(false);
    await model.add_key();
    expect(calls).toHaveLength(1);
  });

  it("may be sent with an empty label", async () => {
    const { model, calls } = await opened();
    model.set_new_key_text("sk-ant-x");
    expect(can_add_key(model.get_state())).toBe(true);
    void model.add_key();
    expect(calls[1].args).toEqual({ label: "", key: "sk-ant-x" });
  });
});

describe("row actions", () => {
  it.each<[string, (m: KeyManagerModel) => Promise<void>, string]>([
    ["remove", (m) => m.remove_key("k2"), "remove_api_key"],
    ["activate", (m) => m.activate_key("k2"), "set_active_key"],
  ])("%s sends the row's id and reloads on success", async (_, act, cmd) => {
    const { model, calls } = await opened([work, home]);
    const acting = act(model);
    expect(calls[1]).toMatchObject({ cmd, args: { id: "k2" } });
    calls[1].resolve(null);
    await flush();
    expect(model.get_state().busy).toBe(true);
    calls[2].resolve([{ ...home, active: true }]);
    await acting;
    expect(model.get_state()).toMatchObject({ key_rows: [{ ...home, active: true }], busy: false });
  });

  it.each<[string, (m: KeyManagerModel) => Promise<void>]>([
    ["remove", (m) => m.remove_key("gone")],
    ["activate", (m) => m.activate_key("gone")],
  ])("%s rejected shows the text and does not reload", async (_, act) => {
    const { model, calls } = await opened([work, home]);
    const acting = act(model);
    calls[1].reject("Unknown key.");
    await acting;
    expect(model.get_state()).toMatchObject({ key_rows: [work, home], busy: false, error_text: "Unknown key." });
    expect(calls).toHaveLength(2);
  });
});

describe("one change at a time", () => {
  it("ignores every action while a change and its reload run, and takes them again after", async () => {
    const { model, calls } = await opened([work, home]);
    model.set_new_key_text("sk-ant-two");
    const first = model.remove_key("k1");
    const tries = () => Promise.all([model.add_key(), model.remove_key("k2"), model.activate_key("k2")]);
    await tries();
    expect(calls).toHaveLength(2);
    calls[1].resolve(null);
    await flush();
    await tries();
    expect(calls).toHaveLength(3);
    calls[2].resolve([home]);
    await first;
    void model.activate_key("k2");
    expect(calls.map((c) => c.cmd)).toEqual(["get_api_keys", "remove_api_key", "get_api_keys", "set_active_key"]);
  });

  it("clears the previous error when the next change starts", async () => {
    const { model, calls } = await opened([work]);
    const failing = model.activate_key("gone");
    calls[1].reject("Unknown key.");
    await failing;
    void model.activate_key("k1");
    expect(model.get_state().error_text).toBeNull();
  });
});

describe("closing and opening again", () => {
  it.each<[string, (call: PendingCall) => void]>([
    ["succeeds", (call) => call.resolve(null)],
    ["is rejected", (call) => call.reject("Unknown key.")],
  ])("a change that %s after closing changes nothing and sends no reload", async (_, answer) => {
    const { model, calls } = await opened([work]);
    const acting = model.activate_key("k1");
    model.close();
    const before = model.get_state();
    let notified = 0;
    model.subscribe(() => notified++);
    answer(calls[1]);
    await acting;
    expect(model.get_state()).toBe(before);
    expect(notified).toBe(0);
    expect(calls).toHaveLength(2);
  });

  it("starts afresh: empty fields, no error, not busy, a new load; the old session's answers are dropped", async () => {
    const { model, calls } = await opened([work]);
    model.set_new_key_label("Team");
    model.set_new_key_text("sk-ant-team");
    const adding = model.add_key();
    model.close();
    model.open();
    expect(model.get_state()).toMatchObject({ key_rows: [], new_key_label: "", new_key_text: "", busy: false, error_text: null });
    expect(calls[2].cmd).toBe("get_api_keys");
    calls[1].reject("Unknown key.");
    await adding;
    calls[2].resolve([home]);
    await flush();
    expect(model.get_state()).toMatchObject({ key_rows: [home], error_text: null, new_key_label: "" });
  });
});
