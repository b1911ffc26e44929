#pragma once

#include <QTimer>
#include <QWebEngineUrlSchemeHandler>
#include <memory>

#include "framework/app_context.h"
#include "framework/payload_store.h"

namespace orvo::framework {

// Must run before the QApplication is created.
void register_app_scheme();

// Serves the embedded files (decompressed on every request) and the one-time payloads.
class AssetSchemeHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
 public:
  AssetSchemeHandler(std::shared_ptr<const AssetProvider> assets, PayloadStore& payloads, QObject* parent);
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  std::shared_ptr<const AssetProvider> assets_;
  PayloadStore& payloads_;
  // Bodies served in a row are trimmed after once.
  QTimer trim_timer_;
};

}  // namespace orvo::framework
