/**
 * Pictures the native side sends along with a large string value (a small version of a
 * capture, which the editor shows while the capture is read and decoded). A picture starts
 * loading as its message arrives, alongside the value; those who watch arrivals may show it
 * at once. Once the value is in, the picture is kept by it until a page takes it, and with it
 * the duty to close it. Only the latest few are kept: a value that nothing takes must not pin
 * its picture.
 */
const kept: Array<{ value: string; picture: Promise<ImageBitmap> }> = [];
const kept_limit = 4;

/** Read by XHR, not fetch: Qt WebEngine 6.4 cannot fetch a custom scheme. */
export function load_preview(url: string): Promise<ImageBitmap> {
  const loaded = new Promise<Blob>((resolve, reject) => {
    const xhr = new XMLHttpRequest();
    xhr.open("GET", url);
    xhr.responseType = "blob";
    xhr.onload = () => (xhr.status === 0 || xhr.status === 200 ? resolve(xhr.response as Blob) : reject(new Error(`no preview at ${url}`)));
    xhr.onerror = () => reject(new Error(`no preview at ${url}`));
    xhr.send();
  }).then((blob) => createImageBitmap(blob));
  // Taken or not, a picture that fails to load is no error of the page's.
  loaded.catch(() => undefined);
  return loaded;
}

export function keep_preview(value: string, picture: Promise<ImageBitmap>): void {
  kept.push({ value, picture });
  if (kept.length > kept_limit) close_preview(kept.shift()!.picture);
}

/** The picture sent with this value, once: null when none came with it. */
export function take_preview(value: string): Promise<ImageBitmap> | null {
  const at = kept.findIndex((entry) => entry.value === value);
  return at < 0 ? null : kept.splice(at, 1)[0].picture;
}

/** A value that will not be shown lets go of the picture sent with it now: nothing else would take it. */
export function drop_preview(value: string): void {
  const picture = take_preview(value);
  if (picture) close_preview(picture);
}

export function close_preview(picture: Promise<ImageBitmap>): void {
  picture.then((bitmap) => bitmap.close(), () => undefined);
}

/** A picture whose value is still on its way. */
export interface ArrivingPreview {
  picture: Promise<ImageBitmap>;
  /** The size of the image the value holds, which the picture shows smaller. */
  width: number;
  height: number;
  /** Settles once the value is in (and keeps the picture), or could not be read. */
  arrived: Promise<unknown>;
}

const watchers = new Set<(arriving: ArrivingPreview) => void>();

/** Calls `watcher` with every picture that starts arriving, until the returned stop. */
export function watch_arriving_previews(watcher: (arriving: ArrivingPreview) => void): () => void {
  watchers.add(watcher);
  return () => watchers.delete(watcher);
}

export function announce_arriving_preview(arriving: ArrivingPreview): void {
  for (const watcher of watchers) watcher(arriving);
}
