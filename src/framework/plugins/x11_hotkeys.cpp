/*
 * Implements the hot-key backend on X11 with passive key grabs on the root window, using the xcb
 * connection Qt already holds. The backend installs itself as a native event filter, so key events
 * reach it through Qt's event loop. grab turns the shortcut's letter into a key code, grabs it
 * under each Caps Lock and Num Lock combination, and records it. The filter matches press and
 * release events against those records and reports one press until its release. The destructor
 * removes the filter and releases every grab.
 */
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
// xkb.h names a struct member "explicit".
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

#include "framework/plugins/hotkey_backend.h"

namespace orvo::framework {

namespace {

// Num Lock is taken as Mod2; the four variants cover neither lock, either one, or both.
constexpr uint16_t num_lock = XCB_MOD_MASK_2;
// Caps Lock and Num Lock must not keep the shortcut from firing.
constexpr uint16_t lock_variants[] = {0, XCB_MOD_MASK_LOCK, num_lock, XCB_MOD_MASK_LOCK | num_lock};
// Only these bits are compared on a press, so Ctrl+Shift+P with Caps Lock on still matches a
// CONTROL|SHIFT grab.
constexpr uint16_t relevant = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

// Alt maps to Mod1 and super to Mod4: control|alt (5) gives CONTROL|MOD_1.
uint16_t x11_modifiers(unsigned modifiers) {
  uint16_t mask = 0;
  if (modifiers & unsigned(Modifier::control)) mask |= XCB_MOD_MASK_CONTROL;
  if (modifiers & unsigned(Modifier::shift)) mask |= XCB_MOD_MASK_SHIFT;
  if (modifiers & unsigned(Modifier::alt)) mask |= XCB_MOD_MASK_1;
  if (modifiers & unsigned(Modifier::super)) mask |= XCB_MOD_MASK_4;
  return mask;
}

// Passive key grabs on the root window, seen through Qt's own connection.
class X11Hotkeys : public HotkeyBackend, public QAbstractNativeEventFilter {
 public:
  X11Hotkeys(xcb_connection_t* connection, Listener listener)
      : connection_(connection), listener_(std::move(listener)) {
    // The grabs go on the first screen's root window.
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    symbols_ = xcb_key_symbols_alloc(connection_);
    // Auto-repeat then sends presses only, no fake releases in between.
    xcb_xkb_use_extension_reply_t* xkb =
        xcb_xkb_use_extension_reply(connection_, xcb_xkb_use_extension(connection_, 1, 0), nullptr);
    if (xkb && xkb->supported) {
      const uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
      // Waiting for the reply puts the flag in place before any grab; the reply is freed unread.
      free(xcb_xkb_per_client_flags_reply(
          connection_, xcb_xkb_per_client_flags(connection_, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0), nullptr));
    }
    free(xkb);
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

  ~X11Hotkeys() override {
    QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const Grab& grab : grabs_) ungrab(grab.code, grab.mask);
    xcb_key_symbols_free(symbols_);
  }

  Status grab(const Shortcut& shortcut) override {
    // Letter keysyms are lower case: 'P' (0x50) becomes 0x70, the keysym of p.
    const xcb_keysym_t keysym = static_cast<xcb_keysym_t>(shortcut.key >= 'A' && shortcut.key <= 'Z' ? shortcut.key + 32 : shortcut.key);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, keysym);
    if (!codes || *codes == XCB_NO_SYMBOL) {
      free(codes);
      return fail("the key has no key code on this keyboard");
    }
    // Only the first key code found for the symbol is grabbed.
    const xcb_keycode_t code = *codes;
    free(codes);
    const uint16_t mask = x11_modifiers(shortcut.modifiers);
    std::vector<xcb_void_cookie_t> cookies;
    for (uint16_t extra : lock_variants) {
      // Not owner events: the press and its release come to the root window even while one
      // of our own windows has the focus, so the shortcut works there too and no release is missed.
      cookies.push_back(xcb_grab_key_checked(connection_, 0, root_, mask | extra, code, XCB_GRAB_MODE_ASYNC,
                                             XCB_GRAB_MODE_ASYNC));
    }
    // Every cookie is checked so that each error is freed; a single refusal undoes all four
    // variants.
    bool refused = false;
    for (auto cookie : cookies) {
      if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
        refused = true;
        free(error);
      }
    }
    if (refused) {
      // Releases all four variants, including any that did succeed.
      ungrab(code, mask);
      return fail("HotKey already registered");
    }
    xcb_flush(connection_);
    grabs_.push_back({shortcut, code, mask, false});
    return {};
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // Clearing the high bit also matches events that another client sent.
    const uint8_t kind = event->response_type & ~0x80;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    for (auto& grab : grabs_) {
      if (grab.code != key->detail) continue;
      if (kind == XCB_KEY_PRESS) {
        // A press reaching one of our windows is ordinary typing, not the grab.
        if (key->event != root_) return false;
        // A press with other modifiers, or one that repeats while the key is still down, is
        // consumed without a report.
        if ((key->state & relevant) != grab.mask || grab.down) return true;
        grab.down = true;
        listener_(grab.shortcut, ShortcutState::pressed);
        return true;
      }
      // A release without a reported press goes on to Qt.
      if (!grab.down) return false;
      grab.down = false;
      listener_(grab.shortcut, ShortcutState::released);
      return true;
    }
    return false;
  }

 private:
  // Flushes so that the release reaches the server without waiting for other traffic.
  void ungrab(xcb_keycode_t code, uint16_t mask) {
    for (uint16_t extra : lock_variants) xcb_ungrab_key(connection_, code, root_, mask | extra);
    xcb_flush(connection_);
  }

  struct Grab {
    Shortcut shortcut;
    xcb_keycode_t code;
    uint16_t mask;
    bool down;
  };
  xcb_connection_t* connection_;
  Listener listener_;
  xcb_window_t root_;
  xcb_key_symbols_t* symbols_;
  std::vector<Grab> grabs_;
};

}  // namespace

std::unique_ptr<HotkeyBackend> make_hotkey_backend(HotkeyBackend::Listener listener) {
  // Null when there is no GUI application or it does not run on X11, so no backend is made.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return nullptr;
  return std::make_unique<X11Hotkeys>(x11->connection(), std::move(listener));
}

}  // namespace orvo::framework
