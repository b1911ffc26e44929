import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { CapturePreview } from "./capture_preview";
import { ShownPreview } from "./shown_preview";

function picture(name: string) {
  const bitmap = { name, closed: false, close() { this.closed = true; } };
  return { bitmap, promise: Promise.resolve(bitmap as unknown as ImageBitmap) };
}

const size = { width: 3840, height: 2160 };

function shown_preview() {
  const shown: Array<string | null> = [];
  const previews = new ShownPreview((preview: CapturePreview | null) => shown.push(preview ? (preview.image as unknown as { name: string }).name : null));
  return { previews, shown };
}

const settled = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("the shown preview", () => {
  beforeEach(() => vi.stubGlobal("requestAnimationFrame", (callback: () => void) => setTimeout(callback, 0)));
  afterEach(() => vi.unstubAllGlobals());

  it.each([
    { name: "an owned picture is closed when its showing ends", owned: true, adopted: false, closed: true },
    { name: "a borrowed picture is left open", owned: false, adopted: false, closed: false },
    { name: "a borrowed picture taken over is closed", owned: false, adopted: true, closed: true },
  ])("$name", async ({ owned, adopted, closed }) => {
    const { previews, shown } = shown_preview();
    const a = picture("a");
    const showing = previews.show(a.promise, size, owned);
    await showing.on_screen;
    if (adopted) expect(previews.adopt(a.promise)).toBe(showing);
    previews.end(showing);
    await settled();
    expect(shown).toEqual(["a", null]);
    expect(a.bitmap.closed).toBe(closed);
  });

  it("is taken over only by the capture of the picture shown, and then stays", async () => {
    const { previews, shown } = shown_preview();
    const a = picture("a");
    const showing = previews.show(a.promise, size, false);
    expect(previews.adopt(picture("b").promise)).toBeNull();
    expect(previews.adopt(a.promise)).toBe(showing);
    previews.end_unless_adopted(showing);
    await showing.on_screen;
    expect(shown).toEqual(["a"]);
  });

  it("goes when a borrowed picture is not taken over", async () => {
    const { previews, shown } = shown_preview();
    const a = picture("a");
    const showing = previews.show(a.promise, size, false);
    await showing.on_screen;
    previews.end_unless_adopted(showing);
    expect(shown).toEqual(["a", null]);
    expect(a.bitmap.closed).toBe(false);
  });

  it("gives way to a newer picture: the older is never shown once replaced, and only an owned one is closed", async () => {
    const { previews, shown } = shown_preview();
    const older_owned = picture("older owned");
    const older_borrowed = picture("older borrowed");
    const older_showings = [previews.show(older_owned.promise, size, true), previews.show(older_borrowed.promise, size, false)];
    const newer = previews.show(picture("newer").promise, size, true);
    await Promise.all([...older_showings.map((showing) => showing.on_screen), newer.on_screen]);
    // An ended older showing ends nothing of the newer one's.
    for (const showing of older_showings) previews.end(showing);
    expect(shown.filter((name) => name !== null)).toEqual(["newer"]);
    expect(shown.at(-1)).toBe("newer");
    expect(older_owned.bitmap.closed).toBe(true);
    expect(older_borrowed.bitmap.closed).toBe(false);
  });
});
