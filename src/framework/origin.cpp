/*
 * Builds the pages' origin string and tests whether a URL belongs to it.
 */
#include "framework/origin.h"

#include <QUrl>

namespace orvo::framework {

std::string app_origin() { return std::string(app_scheme) + "://" + app_host; }

bool is_app_origin(const QUrl& url) {
  return url.scheme() == QLatin1String(app_scheme) && url.host() == QLatin1String(app_host) && url.port() == -1;
}

}  // namespace orvo::framework
