import { maker_web_host } from "../../build_settings";
import { get_app_version } from "../../platform";
import { update_banner_url } from "./update_manifest";

const manifest_url = `${maker_web_host}/updates/win.json`;
const download_page_url = `${maker_web_host}/download/windows`;

function fetch_manifest(): Promise<unknown> {
  // The body is read whatever the status: the site may answer an error status with a valid manifest.
  return fetch(manifest_url, { cache: "no-store" }).then((response) => response.json());
}

/** The banner URL when the site offers a newer version; null on anything else, failures included. */
export async function check_for_update(): Promise<string | null> {
  try {
    const [running_version, manifest] = await Promise.all([get_app_version(), fetch_manifest()]);
    return update_banner_url(manifest, running_version, download_page_url);
  } catch {
    return null;
  }
}
