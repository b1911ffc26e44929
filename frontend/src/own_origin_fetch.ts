/**
 * Qt WebEngine 6.4 cannot fetch() from a custom URL scheme (XHR can), and our pages are
 * served from one. This routes fetch of our own origin through XHR and leaves every other
 * address to the native fetch.
 *
 * Self-contained on purpose: the page build also writes its source text, unchanged, into the
 * text-recognition worker's bootstrap script, so the worker gets the same routing.
 */
export function install_own_origin_fetch(scope: typeof globalThis): void {
  const native_fetch = scope.fetch.bind(scope);
  const own_origin = scope.location.origin;

  const fetch_through_xhr = async (request: Request): Promise<Response> => {
    const body = request.method === "GET" || request.method === "HEAD" ? null : await request.arrayBuffer();
    return new Promise<Response>((resolve, reject) => {
      const xhr = new XMLHttpRequest();
      xhr.open(request.method, request.url);
      xhr.responseType = "arraybuffer";
      request.headers.forEach((value, name) => xhr.setRequestHeader(name, value));
      xhr.onload = () => {
        const headers = new Headers();
        for (const line of xhr.getAllResponseHeaders().trim().split(/[\r\n]+/)) {
          const colon = line.indexOf(":");
          if (colon > 0) headers.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim());
        }
        // A custom-scheme reply may carry no HTTP status; having loaded, it is a success.
        const status = xhr.status >= 200 && xhr.status <= 599 ? xhr.status : 200;
        const null_body = status === 204 || status === 205 || status === 304 || request.method === "HEAD";
        resolve(new Response(null_body ? null : xhr.response, { status, statusText: xhr.statusText, headers }));
      };
      xhr.onerror = () => reject(new TypeError("Failed to fetch " + request.url));
      xhr.onabort = () => reject(new DOMException("The request was aborted", "AbortError"));
      request.signal.addEventListener("abort", () => xhr.abort());
      xhr.send(body);
    });
  };

  scope.fetch = (input: RequestInfo | URL, init?: RequestInit): Promise<Response> => {
    let request: Request;
    try {
      request = new Request(input, init);
    } catch {
      return native_fetch(input, init);
    }
    if (new URL(request.url).origin !== own_origin) return native_fetch(input, init);
    return fetch_through_xhr(request);
  };
}
