#pragma once

#include <QImage>
#include <QWidget>
#include <string>

#include "framework/window_options.h"

class QWebEngineView;
class QWebEngineProfile;
class QWebChannel;

namespace orvo::framework {

class AppCore;
class PageBridge;

// A native window showing one page of ours in its own web view, with its own bridge.
class WebviewWindow : public QWidget {
  Q_OBJECT
 public:
  WebviewWindow(AppCore& core, const WindowOptions& options, QWebEngineProfile* profile);

  const std::string& label() const { return label_; }
  PageBridge& bridge() { return *bridge_; }
  QWebEngineView& view() { return *view_; }
  void set_background(const QImage& image);
  void show_window();
  void focus_window();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::string label_;
  QWebEngineView* view_;
  QWebChannel* channel_;
  PageBridge* bridge_;
  QImage background_;
};

}  // namespace orvo::framework
