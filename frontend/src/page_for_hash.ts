export type PageName = "overlay" | "editor" | "main";

/** Exact, case-sensitive: anything but the two page hashes is the main page. */
export function page_for_hash(hash: string): PageName {
  if (hash === "#overlay") return "overlay";
  if (hash === "#editor") return "editor";
  return "main";
}
