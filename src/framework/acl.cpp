/*
 * Matches labels and URLs against glob patterns and decides whether a caller may run a framework
 * operation. A denied name or a missing entry refuses the call. Otherwise the first grant matching
 * the caller's page kind and its window or webview label wins.
 */
#include "framework/acl.h"

#include <algorithm>

namespace orvo::framework {

namespace {

bool glob_match(std::string_view pattern, std::string_view text) {
  // Iterative matcher with one backtrack point: "*" matches any run, every other character itself.
  size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  // On a mismatch after a star, the star absorbs one more text character and matching resumes; for
  // example, "a*c" against "abbc" lets the star take "b", then "bb", before "c" matches.
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool any_matches(const std::vector<GlobPattern>& patterns, std::string_view text) {
  return std::any_of(patterns.begin(), patterns.end(), [&](const GlobPattern& p) { return p.matches(text); });
}

}  // namespace

bool GlobPattern::matches(std::string_view text) const { return glob_match(pattern_, text); }

GlobPattern new_glob_pattern(std::string pattern) { return GlobPattern(std::move(pattern)); }

// Deny wins over allow, and an empty allow list refuses every URL.
bool UrlScope::allows(std::string_view url) const { return any_matches(allow, url) && !any_matches(deny, url); }

const Grant* find_grant(const CommandPermissions& permissions, std::string_view operation, const Caller& caller) {
  if (permissions.denied.contains(operation)) return nullptr;
  auto found = permissions.allowed.find(operation);
  if (found == permissions.allowed.end()) return nullptr;
  for (const Grant& grant : found->second) {
    // Grants for local pages never serve remote callers, and the reverse holds too.
    if (grant.local_pages != caller.local_page) continue;
    if (any_matches(grant.windows, caller.window_label) || any_matches(grant.webviews, caller.webview_label)) return &grant;
  }
  return nullptr;
}

std::string not_allowed_by_acl(std::string_view operation) {
  return "Command " + std::string(operation) + " not allowed by ACL";
}

}  // namespace orvo::framework
