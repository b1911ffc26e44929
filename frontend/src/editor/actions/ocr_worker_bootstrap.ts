/**
 * The engine rejects a failed set-up (core, language data, initialisation) before it has
 * handed the page a worker to end, so such a worker ends itself once it has reported.
 * Self-contained: the page build writes its source text into the worker's bootstrap.
 */
export function end_worker_on_failed_setup(scope: typeof globalThis): void {
  const post = scope.postMessage.bind(scope) as (message: unknown) => void;
  const setup_actions = new Set(["load", "loadLanguage", "initialize"]);
  (scope as unknown as { postMessage: (message: unknown) => void }).postMessage = (message: unknown) => {
    post(message);
    const packet = message as { status?: unknown; action?: unknown } | null;
    if (packet && packet.status === "reject" && setup_actions.has(String(packet.action))) {
      (scope as unknown as { close(): void }).close();
    }
  };
}

/** What the page sends a new engine worker before anything else: the core compiled once, and the unpacked language data. */
export interface PreparedEngineMessage {
  prepared_engine: {
    core_script_url: string;
    core: WebAssembly.Module;
    lang_code: string;
    lang_data: Uint8Array;
  };
}

/**
 * Compiling the core and unpacking the language data are the slow part of a worker's
 * set-up; the page does both once and hands the results to each new worker. This takes
 * them: the core's script is instantiated from the compiled module instead of compiling its
 * own, and the engine's language load gets the unpacked bytes instead of fetching and
 * unpacking the file. Registered before the engine's own message handler, so it sees each
 * message first. Self-contained: the page build writes its source text into the bootstrap.
 */
export function take_prepared_engine(scope: typeof globalThis): void {
  type Packet = { action?: unknown; payload?: { langs?: unknown } } & Partial<PreparedEngineMessage>;
  type CoreFactory = (settings: Record<string, unknown>) => Promise<unknown>;
  type Lang = { code: string; data: Uint8Array };
  const worker = scope as unknown as {
    importScripts(url: string): void;
    TesseractCore?: CoreFactory;
    addEventListener(type: "message", listener: (event: MessageEvent<Packet>) => void): void;
  };
  let lang: Lang | undefined;
  worker.addEventListener("message", (event) => {
    const packet = event.data;
    if (packet && packet.prepared_engine) {
      event.stopImmediatePropagation();
      const { core_script_url, core, lang_code, lang_data } = packet.prepared_engine;
      // The engine answers the language load with the languages it was given; sent back, only
      // what is enumerable is copied, so the data stays here.
      lang = Object.defineProperty({ code: lang_code } as Lang, "data", { value: lang_data, enumerable: false });
      worker.importScripts(core_script_url);
      const make_core = worker.TesseractCore as CoreFactory;
      worker.TesseractCore = (settings) =>
        make_core({
          ...settings,
          instantiateWasm(imports: WebAssembly.Imports, done: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void) {
            void WebAssembly.instantiate(core, imports).then((instance) => done(instance, core));
            return {};
          },
        });
      return;
    }
    if (packet && packet.action === "loadLanguage" && packet.payload && lang && packet.payload.langs === lang.code) {
      packet.payload.langs = [lang];
    }
  });
}
