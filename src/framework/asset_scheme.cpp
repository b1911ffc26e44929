#include "framework/asset_scheme.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "framework/heap_trim.h"
#include "framework/mime_types.h"
#include "framework/origin.h"

namespace orvo::framework {

void register_app_scheme() {
  QWebEngineUrlScheme scheme(app_scheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  // Not LocalScheme: that flag silently blocks every remote request of the pages, and the
  // update check and the feedback post must reach HTTPS hosts.
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(scheme);
}

AssetSchemeHandler::AssetSchemeHandler(std::shared_ptr<const AssetProvider> assets, PayloadStore& payloads,
                                       QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), assets_(std::move(assets)), payloads_(payloads) {
  trim_timer_.setSingleShot(true);
  trim_timer_.setInterval(1000);
  connect(&trim_timer_, &QTimer::timeout, [] { return_free_heap_pages(); });
}

void AssetSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  const QUrl url = job->requestUrl();
  if (!is_app_origin(url)) {
    job->fail(QWebEngineUrlRequestJob::UrlInvalid);
    return;
  }
  const std::string path = url.path(QUrl::FullyEncoded).toStdString();
  QByteArray body;
  std::string type;
  if (path.starts_with(PayloadStore::prefix)) {
    auto payload = payloads_.take(path);
    if (!payload) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    body = QByteArray::fromStdString(payload->bytes);
    type = std::move(payload->type);
    // Once the engine has read the body and let go of its copies, and off the time the page
    // takes the value up: the trim walks every thread's heap.
    connect(job, &QObject::destroyed, this, [this] { trim_timer_.start(); });
  } else {
    auto bytes = assets_->get(path);
    if (!bytes) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    body = QByteArray(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
    type = mime_type_for(path);
  }
  auto* buffer = new QBuffer(job);
  buffer->setData(body);
  job->reply(QByteArray(type.data(), static_cast<qsizetype>(type.size())), buffer);
}

}  // namespace orvo::framework
