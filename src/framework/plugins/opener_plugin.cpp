/*
 * Answers the opener plug-in's open_url command. It reads a string url from the call's arguments
 * and checks it against the scope kept under "opener" in the caller's permissions. It then hands
 * the url to the desktop's default handler through QDesktopServices. Each path that claims the
 * operation ends the call with exactly one reply or reject.
 */
#include "framework/plugins/opener_plugin.h"

#include <QDesktopServices>
#include <QUrl>

#include "framework/page_scripts.h"

namespace orvo::framework {

std::vector<std::string> OpenerPlugin::page_scripts() const {
  // The clicked-link script is added only when the plug-in was made with open_clicked_links.
  if (!open_clicked_links_) return {};
  return {open_clicked_links_script()};
}

Status check_url_scope(const CommandPermissions& permissions, const std::string& url) {
  auto scope = permissions.plugin_scopes.find("opener");
  // Having no "opener" scope refuses every url, as a scope that does not allow it does.
  if (scope == permissions.plugin_scopes.end() || !scope->second.allows(url)) {
    return fail("Not allowed to open url " + url);
  }
  return {};
}

bool OpenerPlugin::handle(const std::string& operation, const CommandCall& call, const CommandPermissions& permissions) {
  // Returns false for any other operation, leaving the call unanswered here.
  if (operation != "open_url") return false;
  const Json& url = call.args().contains("url") ? call.args()["url"] : Json();
  if (!url.is_string()) {
    call.reject("invalid args `url` for command `open_url`: expected a string");
    return true;
  }
  const std::string text = url.get<std::string>();
  if (auto allowed = check_url_scope(permissions, text); !allowed) {
    call.reject(allowed.error());
    return true;
  }
  if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(text)))) {
    call.reject("Failed to open url " + text);
    return true;
  }
  call.reply(nullptr);
  return true;
}

}  // namespace orvo::framework
