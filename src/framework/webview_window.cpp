#include "framework/webview_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <QWindow>
#include <utility>

#include "framework/app_core.h"
#include "framework/native_window.h"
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
constexpr int frame_wait_bound_ms = 20000;
constexpr int frame_poll_ms = 16;
// The page's frame reaches the view a while after the page drew it, on a busy machine
// hundreds of milliseconds: it is in once the view has rendered since the page said it had
// drawn (every later look at the page draws one more frame, so a render follows), or after
// a second for a view that renders nothing more.
constexpr int frame_settle_ms = 1000;
// How long a background set at an opening waits for the page's first frame at most: only
// against a view that renders nothing more; on a busy machine that frame takes hundreds of ms.
constexpr int background_wait_bound_ms = 1000;

WebviewWindow::WebviewWindow(AppCore& core, const WindowOptions& options, QWebEngineProfile* profile, PageStart start)
    : QWidget(nullptr), core_(core), label_(options.label), options_(options), parks_(options.bypass_window_manager) {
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

  apply_geometry(options);
  if (options.skip_taskbar) keep_out_of_taskbar(*this);
  if (start == PageStart::kept_warm) {
    // Before the navigation starts, so that the page's first script already sees it.
    tell_page_opening(false);
    // A window built before its page had loaded told a document that was not there yet.
    connect(page, &QWebEnginePage::loadFinished, this, [this] {
      view_->page()->runJavaScript(QString::fromStdString(window_opening_script(opening_, page_open_)));
    });
  }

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
    const QRect logical = logical_rect_for_physical(*options.physical_position, *options.physical_size);
    // A parked window comes on screen only once it shows the opening's frame (show_opened).
    if (parks_ && isVisible()) {
      resize(logical.size());
    } else {
      setGeometry(logical);
    }
  } else {
    resize(options.inner_size.width, options.inner_size.height);
  }
  if (!options.resizable) setFixedSize(size());
  if (options.min_inner_size) setMinimumSize(options.min_inner_size->width, options.min_inner_size->height);
}

void WebviewWindow::tell_page_opening(bool open) {
  page_open_ = open;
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
  const QSize warm_size = size();
  options_ = options;
  setWindowTitle(QString::fromStdString(options.title));
  apply_geometry(options);
  // A page made ready at another size starts again at this one.
  if (size() != warm_size) ++opening_;
  if (!options.visible) return tell_page_opening(true);
  // Shown now, the view would show what it drew before its unseen frame (its last opening,
  // or nothing yet): the window comes on screen once that frame is in, and only then is the
  // page told that it is open, so that it takes no input meant for what lies beneath.
  if (frame_poll_) {
    show_when_painted_ = true;
    return;
  }
  show_opened();
}

void WebviewWindow::show_opened() {
  tell_page_opening(true);
  if (parks_ && isVisible()) {
    view_->page()->setVisible(true);
    // Hidden, the view let go of its frame: until the page's next frame is in, a paint of the
    // window would show its background bare, a flash of the screen without the page over it.
    // Meanwhile the window shows what it paints below as it moves on screen: the page's frame
    // from before it was hidden, over the live screen.
    background_waits_for_view_ = true;
    QTimer::singleShot(background_wait_bound_ms, this, [this, opening = opening_] {
      if (opening == opening_) paint_waiting_background();
    });
    // What the parked window shows is in the X server before it moves on screen: the
    // frame painted while closed, or any paint still pending.
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    if (options_.physical_position) move_window_to(*this, *options_.physical_position);
  } else {
    show();
  }
  if (options_.focused) focus_window();
}

void WebviewWindow::close_page() {
  show_when_painted_ = false;
  // The page unsubscribes as it unmounts; nothing it left behind reaches its next opening.
  bridge_->clear_subscriptions();
  ++opening_;
  tell_page_opening(false);
  background_ = QImage();
  background_waits_for_view_ = false;
  // A web view shows its last frame again when it is next shown, until it draws anew: the
  // page draws itself closed, unseen, so that this is the frame kept for the next opening.
  leave_screen();
  paint_unseen(nullptr);
}

void WebviewWindow::paint_unseen(std::function<void()> done) {
  end_unseen_paint();
  if (parks_) {
    // Mapped once, beside the screens, and kept mapped: where the window is see-through and
    // the X server composites it, every map costs the server a fresh picture of the window's
    // size, over a hundred milliseconds at 4K.
    if (!isVisible()) park_window(*this);
    view_->page()->setVisible(true);
  } else {
    // Shown to the web engine, which then draws, but never mapped on the display.
    setAttribute(Qt::WA_DontShowOnScreen, true);
  }
  show();
  unseen_painted_ = std::move(done);
  frame_poll_ = new QTimer(this);
  frame_poll_->setInterval(frame_poll_ms);
  count_view_renders();
  struct Watch {
    int waited_ms = 0;
    // When the page had drawn (-1: not yet), and how often the view had rendered by then.
    int drawn_at_ms = -1;
    int renders_at_drawn = 0;
  };
  auto watch = std::make_shared<Watch>();
  const QString probe = QString::fromStdString(frame_drawn_probe_script(++frame_watches_));
  connect(frame_poll_, &QTimer::timeout, this, [this, watch, probe] {
    watch->waited_ms += frame_poll_ms;
    if (watch->waited_ms > frame_wait_bound_ms) return end_unseen_paint();
    if (watch->drawn_at_ms >= 0) {
      if (view_renders_ > watch->renders_at_drawn || watch->waited_ms - watch->drawn_at_ms >= frame_settle_ms) {
        return end_unseen_paint();
      }
    }
    view_->page()->runJavaScript(probe, [this, watch](const QVariant& drawn) {
      if (!drawn.toBool() || watch->drawn_at_ms >= 0) return;
      watch->drawn_at_ms = watch->waited_ms;
      watch->renders_at_drawn = view_renders_;
    });
  });
  frame_poll_->start();
}

void WebviewWindow::end_unseen_paint() {
  if (!frame_poll_) return;
  // Often called from the timer's own tick.
  QTimer* poll = std::exchange(frame_poll_, nullptr);
  poll->stop();
  poll->deleteLater();
  if (parks_) {
    // Hidden to the engine, as a page without a window is: it stops drawing frames, and the
    // parked window keeps the last one.
    view_->page()->setVisible(false);
  } else {
    hide();
    setAttribute(Qt::WA_DontShowOnScreen, false);
  }
  if (std::exchange(show_when_painted_, false)) show_opened();
  if (auto painted = std::exchange(unseen_painted_, nullptr)) painted();
}

void WebviewWindow::leave_screen_now() {
  show_when_painted_ = false;
  end_unseen_paint();
  hide();
}

void WebviewWindow::leave_screen() {
  if (parks_ && isVisible()) return park_window(*this);
  hide();
}

void WebviewWindow::count_view_renders() {
  // The view's own widget, which renders the page's frames; the engine makes it once the page
  // has a renderer, and may make it anew.
  auto* shown = qobject_cast<QQuickWidget*>(view_->focusProxy());
  if (!shown || shown == render_counted_) return;
  render_counted_ = shown;
  connect(shown->quickWindow(), &QQuickWindow::afterRendering, this, [this] {
    ++view_renders_;
    paint_waiting_background();
  });
}

void WebviewWindow::closeEvent(QCloseEvent* event) {
  // Every close (the page's, the window manager's) goes through the core, which decides
  // whether the window is destroyed or its page kept warm.
  event->ignore();
  core_.close_window(*this);
}

void WebviewWindow::set_background(const QImage& image) {
  background_ = image;
  if (!background_waits_for_view_) update();
}

void WebviewWindow::paint_waiting_background() {
  if (std::exchange(background_waits_for_view_, false)) update();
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
