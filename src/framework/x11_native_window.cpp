#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

#include "framework/native_window.h"

namespace orvo::framework {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

constexpr uint32_t iconic_state = 3;
constexpr uint32_t on_all_desktops = 0xFFFFFFFF;
constexpr uint32_t source_application = 1;

// Qt's own connection, so that our requests are ordered after Qt's (a window's map first).
struct X11 {
  xcb_connection_t* connection;
  xcb_window_t root;
};

std::optional<X11> x11() {
  auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!app || !app->connection()) return std::nullopt;
  return X11{app->connection(), xcb_setup_roots_iterator(xcb_get_setup(app->connection())).data->root};
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr),
      &std::free);
  return reply ? reply->atom : XCB_ATOM_NONE;
}

// The first 32-bit value of a property, whatever its type (CARDINAL, WINDOW, WM_STATE).
std::optional<uint32_t> property_value(const X11& x, xcb_window_t window, const char* name) {
  Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(x.connection,
                             xcb_get_property(x.connection, 0, window, atom(x.connection, name), XCB_ATOM_ANY, 0, 1),
                             nullptr),
      &std::free);
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
  return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

bool window_manager_running(const X11& x) { return property_value(x, x.root, "_NET_SUPPORTING_WM_CHECK").has_value(); }

bool viewable(const X11& x, xcb_window_t window) {
  Reply<xcb_get_window_attributes_reply_t> reply(
      xcb_get_window_attributes_reply(x.connection, xcb_get_window_attributes(x.connection, window), nullptr),
      &std::free);
  return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// A request to the window manager about one of our windows (EWMH client message).
void ask_window_manager(const X11& x, xcb_window_t window, const char* message, std::array<uint32_t, 5> data) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = atom(x.connection, message);
  for (size_t i = 0; i < data.size(); ++i) event.data.data32[i] = data[i];
  xcb_send_event(x.connection, 0, x.root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
}

// The server's time now. X has no request for it: a property change on a window of a
// connection of our own is answered by an event carrying it (Qt's connection cannot wait
// for events; its reader thread takes them).
xcb_timestamp_t server_time() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  xcb_timestamp_t time = XCB_CURRENT_TIME;
  if (!xcb_connection_has_error(connection)) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_window_t probe = xcb_generate_id(connection);
    const uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(connection, 0, probe, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, probe, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
      const bool found = (event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY;
      if (found) time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
      std::free(event);
      if (found) break;
    }
  }
  xcb_disconnect(connection);
  return time;
}

bool bypasses_window_manager(const QWidget& window) {
  return window.windowFlags().testFlag(Qt::X11BypassWindowManagerHint);
}

qreal pixel_ratio(const QWidget& window) {
  if (window.screen()) return window.screen()->devicePixelRatio();
  return QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
}

// One configure request for two values (x and y, or width and height); without X11, Qt's
// own move or resize in logical pixels.
void configure_window(QWidget& window, uint16_t mask, int first, int second) {
  auto x = x11();
  if (!x) {
    const qreal ratio = pixel_ratio(window);
    const int logical_first = qRound(first / ratio), logical_second = qRound(second / ratio);
    if (mask & XCB_CONFIG_WINDOW_X) window.move(logical_first, logical_second);
    else window.resize(logical_first, logical_second);
    return;
  }
  const uint32_t values[] = {uint32_t(first), uint32_t(second)};
  xcb_configure_window(x->connection, xcb_window_t(window.winId()), mask, values);
  xcb_flush(x->connection);
}

}  // namespace

void keep_out_of_taskbar(QWidget& window) {
  auto x = x11();
  if (!x) return;
  // Qt adds its own states (above) to these when it maps the window and keeps the rest.
  const xcb_atom_t states[] = {atom(x->connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                               atom(x->connection, "_NET_WM_STATE_SKIP_PAGER")};
  xcb_change_property(x->connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()),
                      atom(x->connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 2, states);
  xcb_flush(x->connection);
}

void move_window_to(QWidget& window, Position physical) {
  configure_window(window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, physical.x, physical.y);
}

void resize_window_to(QWidget& window, Size physical) {
  configure_window(window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, physical.width, physical.height);
}

void restore_window(QWidget& window) {
  auto x = x11();
  if (!x || bypasses_window_manager(window) || !window_manager_running(*x)) {
    if (window.isMinimized()) window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    return;
  }
  window.show();
  const xcb_window_t id = xcb_window_t(window.winId());
  const auto current = property_value(*x, x->root, "_NET_CURRENT_DESKTOP");
  const auto desktop = property_value(*x, id, "_NET_WM_DESKTOP");
  if (current && desktop && *desktop != on_all_desktops && *desktop != *current) {
    ask_window_manager(*x, id, "_NET_WM_DESKTOP", {*current, source_application, 0, 0, 0});
  }
  // Mapping an iconic window asks the manager to make it normal again (ICCCM 4.1.4).
  if (property_value(*x, id, "WM_STATE") == iconic_state) xcb_map_window(x->connection, id);
  xcb_flush(x->connection);
}

void activate_window(QWidget& window) {
  window.raise();
  auto x = x11();
  const xcb_window_t id = x ? xcb_window_t(window.winId()) : 0;
  if (x && !bypasses_window_manager(window) && window_manager_running(*x)) {
    const uint32_t active = property_value(*x, x->root, "_NET_ACTIVE_WINDOW").value_or(0);
    ask_window_manager(*x, id, "_NET_ACTIVE_WINDOW", {source_application, server_time(), active, 0, 0});
    xcb_flush(x->connection);
    return;
  }
  // No manager to ask (or one the window bypasses): the focus is ours to set, which needs
  // the window on screen; Qt itself waits for that.
  if (!x || !viewable(*x, id)) {
    window.activateWindow();
    return;
  }
  xcb_set_input_focus(x->connection, XCB_INPUT_FOCUS_PARENT, id, server_time());
  xcb_flush(x->connection);
}

void park_window(QWidget& window) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  const QRect desktop = screen ? screen->virtualGeometry() : QRect();
  // Above and left of the desktop's top-left corner, by the window's own size.
  const QPoint logical(desktop.left() - window.width(), desktop.top() - window.height());
  auto x = x11();
  if (!x || !window.isVisible()) {
    window.move(logical);
    return;
  }
  const qreal ratio = pixel_ratio(window);
  const xcb_window_t id = xcb_window_t(window.winId());
  configure_window(window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, qRound(logical.x() * ratio),
                   qRound(logical.y() * ratio));
  // Unmapped, a window focused with "revert to parent" (as activate_window and Qt focus
  // ours) passes the focus to the root window, reverting to nothing.
  Reply<xcb_get_input_focus_reply_t> focus(
      xcb_get_input_focus_reply(x->connection, xcb_get_input_focus(x->connection), nullptr), &std::free);
  if (focus && focus->focus == id) {
    xcb_set_input_focus(x->connection, XCB_INPUT_FOCUS_NONE, x->root, XCB_CURRENT_TIME);
    xcb_flush(x->connection);
  }
}

}  // namespace orvo::framework
