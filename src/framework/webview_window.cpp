#include "framework/webview_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <QWindow>

#include "framework/app_core.h"
#include "framework/origin.h"
#include "framework/page_bridge.h"
#include "framework/page_scripts.h"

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

// Long enough for a renderer that starts on a busy machine; it only ends the wait.
constexpr int paint_unseen_bound_ms = 20000;
constexpr int paint_unseen_poll_ms = 16;

WebviewWindow::WebviewWindow(AppCore& core, const WindowOptions& options, QWebEngineProfile* profile, PageStart start)
    : QWidget(nullptr), core_(core), label_(options.label), options_(options) {
  Qt::WindowFlags flags = Qt::Window;
  if (!options.decorations) flags |= Qt::FramelessWindowHint;
  if (options.always_on_top) flags |= Qt::WindowStaysOnTopHint;
  if (options.skip_taskbar) flags |= Qt::Tool;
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

  apply_geometry(options);
  // Before the navigation starts, so that the page's first script already sees it.
  if (start == PageStart::kept_warm) tell_page_opening(false);

  const QString base = config.development_build ? dev_origin : QString::fromStdString(app_origin());
  view_->setUrl(QUrl(base + "/" + QString::fromStdString(options.page)));

  if (options.visible) {
    show();
    if (options.focused) focus_window();
  }
}

void WebviewWindow::apply_geometry(const WindowOptions& options) {
  // A warm page's window was sized for another opening: its old bounds must not clamp the new.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (options.physical_position && options.physical_size) {
    setGeometry(logical_rect_for_physical(*options.physical_position, *options.physical_size));
  } else {
    resize(options.inner_size.width, options.inner_size.height);
  }
  if (!options.resizable) setFixedSize(size());
  if (options.min_inner_size) setMinimumSize(options.min_inner_size->width, options.min_inner_size->height);
}

void WebviewWindow::tell_page_opening(bool open) {
  // Both: the script for a document still to come (a reload, a navigation not yet
  // committed), the call for the one loaded now.
  const QString name = QStringLiteral("window-opening");
  QWebEngineScriptCollection& scripts = view_->page()->scripts();
  for (const QWebEngineScript& old : scripts.find(name)) scripts.remove(old);
  QWebEngineScript script;
  script.setName(name);
  script.setSourceCode(QString::fromStdString(window_opening_script(opening_, open)));
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  scripts.insert(script);
  view_->page()->runJavaScript(script.sourceCode());
}

void WebviewWindow::open_page(const WindowOptions& options) {
  end_paint_unseen();
  const QRect warm_geometry = geometry();
  options_ = options;
  setWindowTitle(QString::fromStdString(options.title));
  apply_geometry(options);
  // A page made ready at another size starts again at this one.
  if (geometry() != warm_geometry) ++opening_;
  tell_page_opening(true);
  if (options.visible) {
    show();
    if (options.focused) focus_window();
  }
}

void WebviewWindow::close_page() {
  end_paint_unseen();
  hide();
  background_ = QImage();
  // The page unsubscribes as it unmounts; nothing it left behind reaches its next opening.
  bridge_->clear_subscriptions();
  ++opening_;
  tell_page_opening(false);
}

void WebviewWindow::paint_unseen(std::function<void()> done) {
  end_paint_unseen();
  painted_ = std::move(done);
  // Shown to the web engine, which then draws, but never mapped on the display.
  setAttribute(Qt::WA_DontShowOnScreen, true);
  show();
  paint_poll_ = new QTimer(this);
  paint_poll_->setInterval(paint_unseen_poll_ms);
  auto waited = std::make_shared<int>(0);
  connect(paint_poll_, &QTimer::timeout, this, [this, poll = paint_poll_, waited] {
    if ((*waited += paint_unseen_poll_ms) > paint_unseen_bound_ms) return end_paint_unseen();
    view_->page()->runJavaScript(QString::fromStdString(frame_drawn_probe_script()), [this, poll](const QVariant& drawn) {
      if (drawn.toBool() && paint_poll_ == poll) end_paint_unseen();
    });
  });
  paint_poll_->start();
}

void WebviewWindow::end_paint_unseen() {
  if (!paint_poll_) return;
  delete std::exchange(paint_poll_, nullptr);
  hide();
  setAttribute(Qt::WA_DontShowOnScreen, false);
  if (auto done = std::exchange(painted_, nullptr)) done();
}

void WebviewWindow::closeEvent(QCloseEvent* event) {
  // Every close (the page's, the window manager's) goes through the core, which decides
  // whether the window is destroyed or its page kept warm.
  event->ignore();
  core_.close_window(*this);
}

void WebviewWindow::set_background(const QImage& image) {
  background_ = image;
  update();
}

void WebviewWindow::focus_window() {
  raise();
  activateWindow();
  view_->setFocus();
}

void WebviewWindow::paintEvent(QPaintEvent*) {
  if (background_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(rect(), background_);
}

void WebviewWindow::resizeEvent(QResizeEvent*) { view_->setGeometry(rect()); }

}  // namespace orvo::framework
