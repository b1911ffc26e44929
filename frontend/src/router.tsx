import { useEffect, useState } from "react";
import { OverlayPage } from "./pages/overlay/OverlayPage";
import { MainPage } from "./pages/main/MainPage";
import { EditorPage } from "./editor/EditorPage";
import { page_for_hash } from "./page_for_hash";

export function PageRouter() {
  // Read once per load: a later hash change does not switch the page.
  const [page] = useState(() => page_for_hash(window.location.hash));
  useEffect(() => {
    document.title = "Orvo Framlet";
  }, []);
  if (page === "overlay") return <OverlayPage />;
  if (page === "editor") return <EditorPage />;
  return <MainPage />;
}
