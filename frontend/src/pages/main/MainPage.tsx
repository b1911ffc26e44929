import { useEffect, useRef, useState } from "react";
import { check_for_update } from "./check_for_update";
import { status_card_style, status_page_style } from "./main_page_styles";
import { UpdateBanner } from "./UpdateBanner";

export function MainPage() {
  const [banner_url, set_banner_url] = useState<string | null>(null);
  // Strict mode runs mount effects twice in development; the site is asked once per load.
  const checked = useRef(false);

  useEffect(() => {
    if (checked.current) return;
    checked.current = true;
    void check_for_update().then((url) => {
      if (url) set_banner_url(url);
    });
  }, []);

  return (
    <div style={status_page_style}>
      {banner_url && <UpdateBanner url={banner_url} />}
      <div style={{ fontSize: 44, marginBottom: 10 }}>📸</div>
      <div style={{ fontSize: 20, fontWeight: 800, color: "#fff" }}>You're all set</div>
      <div style={{ ...status_card_style, marginTop: 22, textAlign: "left" }}>
        <div style={{ fontSize: 12, color: "#aaa", lineHeight: 1.7 }}>✓ Use the tray icon: Capture Region / Fullscreen</div>
      </div>
    </div>
  );
}
