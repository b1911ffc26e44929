import { open_external_url } from "../../platform";
import { update_banner_style } from "./main_page_styles";

/** Stays after a click, so a failed open can simply be clicked again. */
export function UpdateBanner({ url }: { url: string }) {
  const open_download = () => void open_external_url(url).catch(() => undefined);
  return (
    <div style={update_banner_style} onClick={open_download}>
      🔵 Update available — click to download
    </div>
  );
}
