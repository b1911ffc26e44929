#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "framework/window_options.h"

class QWebEngineView;
class QWebEngineProfile;
class QWebChannel;
class QTimer;

namespace orvo::framework {

class AppCore;
class PageBridge;

// How a window's page starts: in a window that is open at once, or kept warm, loaded ahead
// of a window that opens later.
enum class PageStart { open, kept_warm };

// A native window showing one page of ours in its own web view, with its own bridge.
class WebviewWindow : public QWidget {
  Q_OBJECT
 public:
  WebviewWindow(AppCore& core, const WindowOptions& options, QWebEngineProfile* profile,
                PageStart start = PageStart::open);

  const std::string& label() const { return label_; }
  const WindowOptions& options() const { return options_; }
  PageBridge& bridge() { return *bridge_; }
  QWebEngineView& view() { return *view_; }
  void set_background(const QImage& image);
  void show_window();
  void focus_window();

  // A warm page becomes the window these options describe: placed, titled, told that its
  // window opened (so it starts afresh), then shown and focused as the options say, once
  // any frame it is drawing unseen is in.
  void open_page(const WindowOptions& options);
  // The page is told that its window closed and stays loaded; the window leaves the screen
  // at once, and the page draws itself closed unseen.
  void close_page();
  // Shows the page to the web engine without putting it on screen until it has drawn a
  // frame, then hides it again (a parked window stays mapped, hidden to the engine) and calls
  // done: a view's first frame is its slowest, and a view shows its last frame when next shown.
  void paint_unseen(std::function<void()> done);
  // Ends whatever the window was waiting for and hides it.
  void leave_screen_now();

 signals:
  // The window left the screen and every look-up, whether it is then destroyed or kept warm.
  void closed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void apply_geometry(const WindowOptions& options);
  // Off the screen at once: parked, or hidden.
  void leave_screen();
  void tell_page_opening(bool open);
  void show_opened();
  // Ends the frame drawn unseen, whether it is in or not; an opening waiting for it shows.
  void end_unseen_paint();
  void count_view_renders();
  // Paints the background that waits for the view's next frame, if one does.
  void paint_waiting_background();

  AppCore& core_;
  std::string label_;
  WindowOptions options_;
  QWebEngineView* view_;
  QWebChannel* channel_;
  PageBridge* bridge_;
  // A window the window manager does not see stays mapped between openings, parked beside
  // the screens while its page is kept warm.
  const bool parks_;
  QImage background_;
  // The window was just opened from its parked place: its background is painted together
  // with the view's first frame since, not before.
  bool background_waits_for_view_ = false;
  // The opening the page serves: the one open now, or the next one while closed.
  int opening_ = 1;
  bool page_open_ = true;
  // Asks the page, while it draws unseen, whether its frame is in.
  QTimer* frame_poll_ = nullptr;
  // Numbers each unseen paint, so that a page's answer belongs to the one that asked.
  int frame_watches_ = 0;
  // Renders of the view's scene, and the widget they are counted on.
  int view_renders_ = 0;
  QPointer<QObject> render_counted_;
  std::function<void()> unseen_painted_;
  // An opening came while the page was drawing unseen: it shows once that is done.
  bool show_when_painted_ = false;
};

}  // namespace orvo::framework
