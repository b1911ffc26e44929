import { is_newer_version } from "./version_compare";

/** The maker's update manifest; members other than these are ignored. */
export interface UpdateManifest {
  version: string;
  url?: string;
}

function non_empty_text(value: unknown): value is string {
  return typeof value === "string" && value.length > 0;
}

/**
 * Where the update banner leads, or null when the manifest offers nothing newer.
 * The manifest is whatever the site's body parsed to, so every member is checked.
 */
export function update_banner_url(manifest: unknown, running_version: string, download_page_url: string): string | null {
  if (typeof manifest !== "object" || manifest === null) return null;
  const { version, url } = manifest as Partial<Record<keyof UpdateManifest, unknown>>;
  if (!non_empty_text(version) || !is_newer_version(version, running_version)) return null;
  return non_empty_text(url) ? url : download_page_url;
}
