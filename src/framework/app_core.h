#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/app_context.h"
#include "framework/app_handle.h"
#include "framework/command_call.h"
#include "framework/managed_state.h"
#include "framework/page_value.h"
#include "framework/payload_store.h"
#include "framework/plugin.h"
#include "framework/warm_pages.h"

class QWebEngineProfile;
class QSystemTrayIcon;

namespace orvo::framework {

class PageBridge;
class WebviewWindow;

// Returns false when the name is not one of the program's commands.
using CommandHandler = std::function<bool(const CommandCall&)>;

// The running application, on the main thread: its windows by label, the pages' calls
// and subscriptions, the plug-ins and the managed state.
class AppCore : public QObject {
  Q_OBJECT
 public:
  AppCore(AppContext context, std::vector<std::unique_ptr<Plugin>> plugins, CommandHandler handler);
  ~AppCore() override;

  // The core's own handle; then start() sets up the web profile and the plug-ins.
  void attach(std::weak_ptr<AppCore> self) { self_ = std::move(self); }
  void start();
  AppHandle handle() const;

  const AppContext& context() const { return context_; }
  ManagedState& state() { return state_; }

  QWebEngineProfile* profile() const { return profile_; }
  WarmPages& warm_pages() { return warm_pages_; }
  PayloadStore& payloads() { return payloads_; }

  // Adopts the label's warm page when there is one, else builds a new window.
  Result<WebviewWindow*> create_window(const WindowOptions& options);
  WebviewWindow* window(const std::string& label) const;
  // The window leaves the screen and every look-up at once; then its page is kept warm, or
  // the window is destroyed a moment later.
  void close_window(const std::string& label);
  void close_window(WebviewWindow& closing);

  void emit_event(const std::string& name, const PageValue& payload);
  void handle_page_message(PageBridge& bridge, std::string text);

  // Keeps a tray icon alive for the rest of the process.
  void keep_tray_icon(QSystemTrayIcon* icon);
  const std::vector<QSystemTrayIcon*>& tray_icons() const { return tray_icons_; }

 private:
  void handle_framework_operation(const CommandCall& call, PageBridge& bridge);
  void send_to_page(QPointer<PageBridge> bridge, Json message, const PageValue& value, const char* value_key);
  // A large string goes by reference, with its preview when it has one.
  void put_text_reference(Json& message, SharedText text);
  void window_gone(const std::string& label);
  void end_loop_without_windows();
  QWebEngineProfile* make_profile();

  AppContext context_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  CommandHandler command_handler_;
  ManagedState state_;
  PayloadStore payloads_;
  std::weak_ptr<AppCore> self_;
  QWebEngineProfile* profile_ = nullptr;
  std::map<std::string, QPointer<WebviewWindow>> windows_;
  WarmPages warm_pages_{*this};
  std::vector<QSystemTrayIcon*> tray_icons_;
  int next_subscription_ = 1;
};

}  // namespace orvo::framework
