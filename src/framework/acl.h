#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::framework {

// A label pattern: plain text, where "*" stands for any run of characters.
class GlobPattern {
 public:
  explicit GlobPattern(std::string pattern) : pattern_(std::move(pattern)) {}
  bool matches(std::string_view text) const;
  const std::string& text() const { return pattern_; }

 private:
  std::string pattern_;
};

GlobPattern new_glob_pattern(std::string pattern);

struct Grant {
  bool local_pages = true;
  std::vector<GlobPattern> windows;
  std::vector<GlobPattern> webviews;
};

struct UrlScope {
  std::vector<GlobPattern> allow;
  std::vector<GlobPattern> deny;
  bool allows(std::string_view url) const;
};

// The resolved permissions the framework checks every page call of a framework operation
// ("plugin:<part>|<operation>") against.
struct CommandPermissions {
  std::map<std::string, std::vector<Grant>, std::less<>> allowed;
  std::set<std::string, std::less<>> denied;
  std::map<std::string, UrlScope, std::less<>> plugin_scopes;
};

struct Caller {
  std::string_view window_label;
  std::string_view webview_label;
  bool local_page = false;
};

// The matching grant, or nullptr when the call is refused.
const Grant* find_grant(const CommandPermissions& permissions, std::string_view operation, const Caller& caller);

std::string not_allowed_by_acl(std::string_view operation);

}  // namespace orvo::framework
