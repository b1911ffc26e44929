import { useEffect, useState, useSyncExternalStore } from "react";
import { OverlayPage } from "./pages/overlay/OverlayPage";
import { MainPage } from "./pages/main/MainPage";
import { EditorPage } from "./editor/EditorPage";
import { page_for_hash } from "./page_for_hash";
import { current_window_opening, on_window_opening, window_is_open } from "./window_opening";

export function PageRouter() {
  // Read once per load: a later hash change does not switch the page.
  const [page] = useState(() => page_for_hash(window.location.hash));
  // Each opening of the window gets a fresh page, as a load would give.
  const opening = useSyncExternalStore(on_window_opening, current_window_opening);
  const open = useSyncExternalStore(on_window_opening, window_is_open);
  useEffect(() => {
    document.title = "Orvo Framlet";
  }, []);
  // The overlay shows nothing that depends on what came before, so its fresh page is made,
  // and drawn, while its window is still closed: it is on screen as soon as the window is.
  if (page === "overlay") return <OverlayPage key={opening} open={open} />;
  // So is the editor's, all but its intake: it takes the pending capture once its window is open.
  if (page === "editor") return <EditorPage key={opening} open={open} />;
  if (!open) return null;
  return <MainPage key={opening} />;
}
