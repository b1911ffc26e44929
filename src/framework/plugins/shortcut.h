/*
 * A shortcut is modifier bits plus one key, and its events carry the shortcut's id and whether it
 * was pressed or released.
 */
#pragma once

namespace orvo::framework {

enum class Modifier : unsigned { control = 1, shift = 2, alt = 4, super = 8 };

struct Shortcut {
  unsigned modifiers = 0;  // Modifier bits
  char key = 0;            // a letter, upper case
  // Puts the modifiers above the key's byte: control|shift (3) with 'P' (0x50) gives 0x350.
  int id() const { return static_cast<int>(modifiers << 8 | static_cast<unsigned char>(key)); }
};

enum class ShortcutState { pressed, released };

struct ShortcutEvent {
  int id = 0;
  ShortcutState state = ShortcutState::pressed;
};

}  // namespace orvo::framework
