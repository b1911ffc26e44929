#include "framework/asset_scheme.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "framework/heap_trim.h"
#include "framework/shared_text_device.h"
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
  if (path.starts_with(PayloadStore::prefix)) {
    auto payload = payloads_.take(path);
    if (!payload) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    // Once the engine has read the body and let go of its copies, and off the time the page
    // takes the value up: the trim walks every thread's heap.
    connect(job, &QObject::destroyed, this, [this] { trim_timer_.start(); });
    job->reply(QByteArray::fromStdString(payload->type), new SharedTextDevice(std::move(payload->bytes), job));
    return;
  }
  auto bytes = assets_->get(path);
  if (!bytes) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  auto* buffer = new QBuffer(job);
  buffer->setData(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
  const std::string_view type = mime_type_for(path);
  job->reply(QByteArray(type.data(), static_cast<qsizetype>(type.size())), buffer);
}

}  // namespace orvo::framework
