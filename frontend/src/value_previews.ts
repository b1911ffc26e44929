/**
 * Pictures the native side sends along with a large string value (a small version of a
 * capture, which the editor shows while it decodes the capture itself). A picture starts
 * loading as its message arrives, alongside the value, and is kept by the value it shows
 * until a page takes it. Only the latest few are kept: a value that nothing takes must not
 * pin its picture.
 */
const kept: Array<{ value: string; picture: Promise<HTMLImageElement> }> = [];
const kept_limit = 4;

export function load_preview(url: string): Promise<HTMLImageElement> {
  const image = new Image();
  image.src = url;
  const loaded = image.decode().then(() => image);
  // Taken or not, a picture that fails to load is no error of the page's.
  loaded.catch(() => undefined);
  return loaded;
}

export function keep_preview(value: string, picture: Promise<HTMLImageElement>): void {
  kept.push({ value, picture });
  if (kept.length > kept_limit) kept.shift();
}

/** The picture sent with this value, once: null when none came with it. */
export function take_preview(value: string): Promise<HTMLImageElement> | null {
  const at = kept.findIndex((entry) => entry.value === value);
  return at < 0 ? null : kept.splice(at, 1)[0].picture;
}
