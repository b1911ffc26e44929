#include "framework/webview_window.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

#include "framework/app_core.h"
#include "framework/native_window.h"
#include "framework/origin.h"
#include "framework/page_bridge.h"

namespace orvo::framework {

namespace {

// Keeps every window on our own origin: other addresses leave through the link opener,
// never inside the window, and pages open no windows of their own.
class LocalOnlyPage : public QWebEnginePage {
 public:
  LocalOnlyPage(QWebEngineProfile* profile, QString dev_origin, QObject* parent)
      : QWebEnginePage(profile, parent), dev_origin_(std::move(dev_origin)) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool is_main_frame) override {
    if (!is_main_frame) return true;
    return is_app_origin(url) || (!dev_origin_.isEmpty() && url.toString().startsWith(dev_origin_));
  }
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

 private:
  QString dev_origin_;
};

QRect logical_rect_for_physical(Position position, Size size) {
  const qreal ratio = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
  return QRect(qRound(position.x / ratio), qRound(position.y / ratio), qRound(size.width / ratio),
               qRound(size.height / ratio));
}

}  // namespace

WebviewWindow::WebviewWindow(AppCore& core, const WindowOptions& options, QWebEngineProfile* profile)
    : QWidget(nullptr), label_(options.label) {
  setAttribute(Qt::WA_DeleteOnClose);
  Qt::WindowFlags flags = Qt::Window;
  if (!options.decorations) flags |= Qt::FramelessWindowHint;
  if (options.always_on_top) flags |= Qt::WindowStaysOnTopHint;
  if (options.skip_taskbar) flags |= Qt::Tool;
  if (options.bypass_window_manager) flags |= Qt::X11BypassWindowManagerHint;
  setWindowFlags(flags);
  setWindowTitle(QString::fromStdString(options.title));
  if (options.transparent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
  }

  const Config& config = core.context().config;
  const QString dev_origin = config.development_build ? QString::fromStdString(config.dev_server_url) : QString();
  view_ = new QWebEngineView(this);
  auto* page = new LocalOnlyPage(profile, dev_origin, view_);
  if (options.transparent) page->setBackgroundColor(Qt::transparent);
  view_->setPage(page);
  view_->setContextMenuPolicy(Qt::NoContextMenu);

  bridge_ = new PageBridge(core, label_, this);
  channel_ = new QWebChannel(this);
  channel_->registerObject(QStringLiteral("bridge"), bridge_);
  page->setWebChannel(channel_);
  connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) { bridge_->set_local_page(is_app_origin(url)); });
  connect(page, &QWebEnginePage::loadStarted, this, [this] { bridge_->clear_subscriptions(); });

  if (options.physical_position && options.physical_size) {
    setGeometry(logical_rect_for_physical(*options.physical_position, *options.physical_size));
  } else {
    resize(options.inner_size.width, options.inner_size.height);
  }
  if (!options.resizable) setFixedSize(size());
  if (options.skip_taskbar) keep_out_of_taskbar(*this);
  if (options.min_inner_size) setMinimumSize(options.min_inner_size->width, options.min_inner_size->height);

  const QString base = config.development_build ? dev_origin : QString::fromStdString(app_origin());
  view_->setUrl(QUrl(base + "/" + QString::fromStdString(options.page)));

  if (options.visible) {
    show();
    if (options.focused) focus_window();
  }
}

void WebviewWindow::set_background(const QImage& image) {
  background_ = image;
  update();
}

void WebviewWindow::show_window() { restore_window(*this); }

void WebviewWindow::focus_window() {
  activate_window(*this);
  view_->setFocus();
}

void WebviewWindow::paintEvent(QPaintEvent*) {
  if (background_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(rect(), background_);
}

void WebviewWindow::resizeEvent(QResizeEvent*) { view_->setGeometry(rect()); }

}  // namespace orvo::framework
