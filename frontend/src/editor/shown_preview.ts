import { close_preview } from "../value_previews";
import type { CapturePreview, Size } from "./capture_preview";

/** One picture's time over the canvas; `on_screen` settles once it is drawn there (or could not be). */
export interface Showing {
  readonly on_screen: Promise<void>;
}

interface CurrentShowing {
  on_screen: Promise<void>;
  picture: Promise<ImageBitmap>;
  /** A picture shown while its capture is still on its way is borrowed from the value previews. */
  owned: boolean;
}

/** After the next frame has been drawn: when what the last render put on the page is on screen. */
function after_next_frame(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}

/**
 * The one picture shown over the canvas: a small version of the newest capture, from when it
 * comes until that capture is drawn. A newer picture takes the place of an older one. Only an
 * owned picture is closed when its showing ends; a capture that arrives with the picture that
 * is already shown takes it over, with that duty.
 */
export class ShownPreview {
  private current: CurrentShowing | null = null;

  constructor(private readonly put: (preview: CapturePreview | null) => void) {}

  show(picture: Promise<ImageBitmap>, size: Size, owned: boolean): Showing {
    this.end(this.current);
    const showing: CurrentShowing = { picture, owned, on_screen: Promise.resolve() };
    this.current = showing;
    showing.on_screen = picture
      .then((image) => {
        if (this.current !== showing) return;
        this.put({ image, width: size.width, height: size.height });
        return after_next_frame();
      })
      .catch(() => undefined);
    return showing;
  }

  /** The showing of this very picture, now owned, when it is the one shown. */
  adopt(picture: Promise<ImageBitmap>): Showing | null {
    if (!this.current || this.current.picture !== picture) return null;
    this.current.owned = true;
    return this.current;
  }

  /** Ends a borrowed picture's showing that nothing took over. */
  end_unless_adopted(showing: Showing): void {
    if (this.current === showing && !this.current.owned) this.end(showing);
  }

  end(showing: Showing | null): void {
    if (!showing || this.current !== showing) return;
    const ended = this.current;
    this.current = null;
    if (ended.owned) close_preview(ended.picture);
    this.put(null);
  }
}
