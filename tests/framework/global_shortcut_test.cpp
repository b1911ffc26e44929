/*
 * Drives global shortcuts through a real X server: xdotool sends key events and the test pumps
 * Qt's event loop so the handler is reached. It checks for one press and one release per
 * keystroke, through auto-repeat and NumLock, that other modifier sets are ignored, and that a
 * combination another client already grabbed is refused without firing. The QGuiApplication on the
 * xcb platform is made once for the suite and kept static, since a process can hold only one
 * application object.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdlib>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include "framework/plugins/global_shortcut_plugin.h"

namespace orvo::framework {
namespace {

// Ctrl+Shift+P with the key as the upper-case character; its id() is what each event carries.
constexpr Shortcut ctrl_shift_p{unsigned(Modifier::control) | unsigned(Modifier::shift), 'P'};

class GlobalShortcutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "framework_x11_tests";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "xcb");
    static QGuiApplication application(argc, argv);
  }

  // Processes events for at least ms milliseconds so X input reaches the handler; each round is
  // capped at 20 ms so the timer is checked often.
  void pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  std::vector<ShortcutState> events;
};

TEST_F(GlobalShortcutTest, ARealKeyPressReachesTheHandlerOnceWhileHeld) {
  GlobalShortcuts shortcuts(AppHandle(), [this](const AppHandle&, const Shortcut& shortcut, const ShortcutEvent& event) {
    EXPECT_EQ(shortcut.key, 'P');
    EXPECT_EQ(event.id, ctrl_shift_p.id());
    events.push_back(event.state);
  });
  ASSERT_TRUE(shortcuts.register_shortcut(ctrl_shift_p));
  pump(100);

  // A plain keystroke must give one pressed then one released state, in that order.
  ASSERT_EQ(std::system("xdotool key ctrl+shift+p"), 0);
  pump(300);
  EXPECT_EQ(events, (std::vector{ShortcutState::pressed, ShortcutState::released}));

  // Held past the auto-repeat delay: still one press.
  events.clear();
  // P is let go before the modifiers, so the release must still be reported while Ctrl and Shift
  // are down.
  ASSERT_EQ(std::system("xdotool keydown ctrl+shift+p sleep 1.2 keyup p keyup shift keyup ctrl"), 0);
  pump(300);
  EXPECT_EQ(events, (std::vector{ShortcutState::pressed, ShortcutState::released}));

  // NumLock on: the grab's variants still catch it.
  events.clear();
  // NumLock is toggled back afterwards so the following steps start with it off.
  ASSERT_EQ(std::system("xdotool key Num_Lock key ctrl+shift+p key Num_Lock"), 0);
  pump(300);
  EXPECT_EQ(events, (std::vector{ShortcutState::pressed, ShortcutState::released}));

  // Other combinations are not ours.
  events.clear();
  // Both a subset and a superset of the modifiers miss, so the modifiers must match exactly, not
  // merely include Ctrl+Shift.
  ASSERT_EQ(std::system("xdotool key ctrl+p key ctrl+alt+shift+p"), 0);
  pump(300);
  EXPECT_TRUE(events.empty());
}

TEST_F(GlobalShortcutTest, ACombinationHeldByAnotherClientIsRefusedQuietly) {
  // Another program takes Ctrl+Shift+P first, on its own connection.
  xcb_connection_t* other = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(other));
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
  xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(other);
  xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, 'p');
  ASSERT_TRUE(codes);
  const xcb_keycode_t code = *codes;
  free(codes);
  xcb_key_symbols_free(symbols);
  // The checked grab waits for the server's answer, so the other client holds the key before
  // register_shortcut tries.
  xcb_generic_error_t* error = xcb_request_check(
      other, xcb_grab_key_checked(other, 1, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT, code, XCB_GRAB_MODE_ASYNC,
                                  XCB_GRAB_MODE_ASYNC));
  ASSERT_EQ(error, nullptr) << "the other client must hold the combination first";

  GlobalShortcuts shortcuts(AppHandle(), [this](const AppHandle&, const Shortcut&, const ShortcutEvent& event) {
    events.push_back(event.state);
  });
  // The refusal comes back as a falsy result, and the key press afterwards does not reach the
  // handler.
  auto registered = shortcuts.register_shortcut(ctrl_shift_p);
  EXPECT_FALSE(registered);
  ASSERT_EQ(std::system("xdotool key ctrl+shift+p"), 0);
  pump(300);
  EXPECT_TRUE(events.empty());
  // Closing the other connection lets the X server drop its grab before later tests.
  xcb_disconnect(other);
}

}  // namespace
}  // namespace orvo::framework
