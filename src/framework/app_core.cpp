/*
 * Holds the running application on the main thread: it builds the web profile with its scheme
 * handler and scripts, keeps windows by label, and turns page messages into command calls. A page
 * message becomes a CommandCall whose sender queues the answer back onto the main thread;
 * send_to_page then puts it inline or, above 256 KiB, in the payload store, which the scheme
 * handler serves by URL. attach must precede start, since start gives plug-ins a handle built from
 * the stored weak pointer. Closing a window removes it from the map at once and either hands its
 * page to the warm pages or deletes it later, and the loop ends when the map is empty.
 */
#include "framework/app_core.h"

#include <QCoreApplication>
#include <QTimer>
#include <QFile>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include "framework/asset_scheme.h"
#include "framework/origin.h"
#include "framework/page_message.h"
#include "framework/page_bridge.h"
#include "framework/page_scripts.h"
#include "framework/webview_window.h"

namespace orvo::framework {

namespace {

// The channel serialises on the GUI thread (hundreds of ms for 10 MB); larger values go by URL.
constexpr size_t inline_value_limit = 256 * 1024;

// Runs at document creation in the main world, in the top frame only, so page code can already use
// what the script defines.
QWebEngineScript page_script(const QString& name, const QString& source) {
  QWebEngineScript script;
  script.setName(name);
  script.setSourceCode(source);
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  return script;
}

}  // namespace

AppCore::AppCore(AppContext context, std::vector<std::unique_ptr<Plugin>> plugins, CommandHandler handler)
    : context_(std::move(context)), plugins_(std::move(plugins)), command_handler_(std::move(handler)) {}

AppCore::~AppCore() = default;

void AppCore::start() {
  profile_ = make_profile();
  // Every plug-in is initialised before any plug-in's page scripts are added; each script is named
  // after its plug-in.
  for (auto& plugin : plugins_) plugin->initialize(handle());
  for (auto& plugin : plugins_) {
    for (const auto& source : plugin->page_scripts()) {
      profile_->scripts()->insert(page_script(QString::fromStdString(plugin->name()), QString::fromStdString(source)));
    }
  }
}

AppHandle AppCore::handle() const { return AppHandle(self_.lock()); }

QWebEngineProfile* AppCore::make_profile() {
  // Off the record: the pages keep nothing in browser storage.
  auto* profile = new QWebEngineProfile(this);
  // The handler shares payloads_ with send_to_page, so a URL put in a message can be fetched by
  // the page; the profile owns the handler.
  profile->installUrlSchemeHandler(app_scheme, new AssetSchemeHandler(context_.assets, payloads_, profile));
  // Pages may write to the clipboard but not paste from it.
  profile->settings()->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
  profile->settings()->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);

  QFile channel_script(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  channel_script.open(QIODevice::ReadOnly);
  profile->scripts()->insert(page_script("qwebchannel", QString::fromUtf8(channel_script.readAll())));
  profile->scripts()->insert(page_script("bridge", QString::fromStdString(bridge_bootstrap_script())));
  if (context_.config.global_page_interface) {
    int index = 0;
    for (const auto& source : context_.page_scripts) {
      // Named framework-0, framework-1 and so on, in the order of page_scripts.
      profile->scripts()->insert(page_script(QString("framework-%1").arg(index++), QString::fromStdString(source)));
    }
  }

  // Downloads go to the user's download folder under the engine's own unique name, so an
  // existing file is never overwritten.
  connect(profile, &QWebEngineProfile::downloadRequested, this, [](QWebEngineDownloadRequest* download) {
    download->setDownloadDirectory(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    download->accept();
  });
  return profile;
}

Result<WebviewWindow*> AppCore::create_window(const WindowOptions& options) {
  // window() treats a destroyed window's leftover entry as absent, so its label can be used again.
  if (window(options.label)) return fail("a webview with label `" + options.label + "` already exists");
  // A warm page for the label is reused and only given the new options; otherwise a new window is
  // built and watched for destruction.
  WebviewWindow* created = warm_pages_.adopt(options);
  if (created) {
    created->open_page(options);
  } else {
    created = new WebviewWindow(*this, options, profile_);
    const std::string label = options.label;
    connect(created, &QObject::destroyed, this, [this, label] { window_gone(label); });
  }
  // Overwrites any stale entry left under the same label.
  windows_[options.label] = created;
  return created;
}

WebviewWindow* AppCore::window(const std::string& label) const {
  auto found = windows_.find(label);
  // A QPointer reads null once its window has been destroyed.
  return found == windows_.end() ? nullptr : found->second.data();
}

void AppCore::close_window(const std::string& label) {
  if (auto* closing = window(label)) close_window(*closing);
}

void AppCore::close_window(WebviewWindow& closing) {
  auto found = windows_.find(closing.label());
  // A window no longer registered, or replaced under its label by another, is left alone, so a
  // second close does nothing.
  if (found == windows_.end() || found->second != &closing) return;
  // Erased before closed is emitted, so handlers of closed no longer find the window by its label.
  windows_.erase(found);
  emit closing.closed();
  // A page kept warm is not deleted, so the check for the last window is made here.
  if (warm_pages_.give_back(closing)) {
    end_loop_without_windows();
    return;
  }
  // Otherwise the check for the last window happens through window_gone once the deferred delete
  // has destroyed the window.
  closing.hide();
  // Tearing a web view down holds the main thread for tens of milliseconds; deferred, it
  // comes after what the close made way for, such as a capture reaching the editor.
  QTimer::singleShot(250, &closing, [&closing] { closing.deleteLater(); });
}

void AppCore::window_gone(const std::string& label) {
  auto found = windows_.find(label);
  // Erased only while the entry is still null: if a window reopened the label within the 250 ms
  // delay, the new entry stays.
  if (found != windows_.end() && found->second.isNull()) windows_.erase(found);
  end_loop_without_windows();
}

void AppCore::end_loop_without_windows() {
  // The loop ends by itself once the last window has gone (the hidden main window never
  // goes); warm pages are no windows.
  if (!windows_.empty()) return;
  warm_pages_.hide_all();
  QCoreApplication::quit();
}

void AppCore::keep_tray_icon(QSystemTrayIcon* icon) {
  // Parented to the core, so Qt deletes the icon together with the core.
  icon->setParent(this);
  tray_icons_.push_back(icon);
}

void AppCore::emit_event(const std::string& name, const PageValue& payload) {
  for (auto& [label, window] : windows_) {
    if (!window) continue;
    QPointer<PageBridge> bridge(&window->bridge());
    // Each matching subscription gets its own message with its own id; a page that listened twice
    // for a name receives the event twice.
    for (const auto& [id, event] : bridge->subscriptions()) {
      if (event != name) continue;
      send_to_page(bridge, Json{{"event", name}, {"id", id}}, payload, "payload");
    }
  }
}

// Chooses how a value travels: a large string goes by text reference; other JSON goes inline
// unless its dump exceeds 256 KiB, when it goes by URL. For example, a 300 KB array goes by URL,
// while a 100 KB object is sent inline.
void AppCore::send_to_page(QPointer<PageBridge> bridge, Json message, const PageValue& value, const char* value_key) {
  if (!bridge) return;
  // A large string (a capture) is served as it is, sparing both sides a pass over megabytes
  // of JSON; any other large value is served as its JSON text.
  if (const auto* shared = std::get_if<SharedText>(&value)) {
    // A null shared text is sent as an empty string.
    if (*shared && (*shared)->size() > inline_value_limit) put_text_reference(message, *shared);
    else message[value_key] = *shared ? **shared : std::string();
  } else if (const Json& json = std::get<Json>(value);
             json.is_string() && json.get_ref<const std::string&>().size() > inline_value_limit) {
    // A JSON string is copied into shared text so it can be served as plain text, like SharedText.
    put_text_reference(message, std::make_shared<const std::string>(json.get<std::string>()));
  } else if (std::string text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
             text.size() > inline_value_limit) {
    message["url"] = app_origin() + payloads_.put({std::make_shared<const std::string>(std::move(text)), "application/json"});
  } else {
    message[value_key] = json;
  }
  // Invalid UTF-8 is replaced rather than thrown on, so a bad string cannot stop the delivery.
  bridge->deliver(message.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void AppCore::put_text_reference(Json& message, SharedText text) {
  // The preview is looked up before the text is moved into the store.
  auto preview = payloads_.put_preview_of(*text);
  message["text_url"] = app_origin() + payloads_.put({std::move(text), "text/plain; charset=utf-8"});
  if (preview) {
    message["preview_url"] = app_origin() + preview->path;
    message["preview_size"] = Json{{"width", preview->width}, {"height", preview->height}};
  }
}

void AppCore::handle_page_message(PageBridge& bridge, std::string text) {
  PageMessage message = read_page_message(std::move(text));
  // A message without an id gets no answer at all, not even a rejection.
  if (!message.id) return;
  const Json id = *message.id;
  const std::string cmd = message.cmd;

  QPointer<PageBridge> target(&bridge);
  std::weak_ptr<AppCore> weak = self_;
  // Answers may come from any thread; they are queued onto the main thread and dropped if the core
  // has gone, while send_to_page drops them if the bridge has gone.
  auto sender = [weak, target, id](bool ok, PageValue value) {
    auto core = weak.lock();
    if (!core) return;
    core->handle().run_on_main([core, target, id, ok, value = std::move(value)] {
      core->send_to_page(target, Json{{"id", id}, {"ok", ok}}, value, "value");
    });
  };
  // Built before the checks, so every rejection below reaches the page through the same sender.
  CommandCall call(cmd, std::move(message.args), bridge.window_label(), handle(), sender);

  if (!bridge.local_page()) {
    // Only our own pages get answers; anything else loaded in a window runs nothing here.
    call.reject(not_allowed_by_acl(cmd));
    return;
  }
  // A non-empty refusal from reading the message rejects the call with that text.
  if (!message.refusal.empty()) {
    call.reject(std::move(message.refusal));
    return;
  }
  if (cmd.starts_with("plugin:")) {
    handle_framework_operation(call, bridge);
    return;
  }
  // An absent handler, or one that returns false, leads to a not-found rejection.
  if (!command_handler_ || !command_handler_(call)) call.reject("Command " + cmd + " not found");
}

void AppCore::handle_framework_operation(const CommandCall& call, PageBridge& bridge) {
  const std::string& full = call.name();
  Caller caller{bridge.window_label(), bridge.window_label(), bridge.local_page()};
  // Every plugin: operation, built-in ones included, must pass the permission check first.
  if (!find_grant(context_.permissions, full, caller)) {
    call.reject(not_allowed_by_acl(full));
    return;
  }
  const auto bar = full.find('|');
  // "plugin:" is seven characters: "plugin:event|listen" gives part "event" and operation
  // "listen"; without a bar both are empty.
  const std::string part = bar == std::string::npos ? "" : full.substr(7, bar - 7);
  const std::string operation = bar == std::string::npos ? "" : full.substr(bar + 1);

  if (full == "plugin:event|listen") {
    const Json& event = call.args().contains("event") ? call.args()["event"] : Json();
    if (!event.is_string()) return call.reject("event name is missing");
    // One counter for all windows, starting at 1, so ids never repeat within a run.
    const int id = next_subscription_++;
    bridge.subscribe(id, event.get<std::string>());
    return call.reply(id);
  }
  if (full == "plugin:event|unlisten") {
    const Json& id = call.args().contains("eventId") ? call.args()["eventId"] : Json();
    // An id that is not an integer is ignored, yet the call is still answered.
    if (id.is_number_integer()) bridge.unsubscribe(id.get<int>());
    return call.reply(nullptr);
  }
  if (full == "plugin:event|emit") {
    const Json& event = call.args().contains("event") ? call.args()["event"] : Json();
    if (!event.is_string()) return call.reject("event name is missing");
    // A missing payload is emitted as JSON null.
    emit_event(event.get<std::string>(), call.args().contains("payload") ? call.args()["payload"] : Json());
    return call.reply(nullptr);
  }
  if (full == "plugin:app|version") return call.reply(context_.config.version);
  if (full == "plugin:app|name") return call.reply(context_.config.product_name);
  if (full == "plugin:app|identifier") return call.reply(context_.config.identifier);
  if (full == "plugin:window|close") {
    // Closes only the calling window, and only while this bridge is still that window's bridge.
    if (auto* own = window(bridge.window_label()); own && &own->bridge() == &bridge) close_window(*own);
    return call.reply(nullptr);
  }
  for (auto& plugin : plugins_) {
    // The first plug-in with the matching name that accepts the operation answers; if none does,
    // the call is rejected.
    if (plugin->name() == part && plugin->handle(operation, call, context_.permissions)) return;
  }
  call.reject("Command " + full + " is not supported");
}

}  // namespace orvo::framework
