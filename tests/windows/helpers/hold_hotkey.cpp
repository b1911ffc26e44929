// Another program holding Ctrl+Shift+P: registers it, writes "held" or "refused" to standard
// output, and keeps it until its standard input ends.
#include <windows.h>

int wmain() {
  const bool held = RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_SHIFT | MOD_NOREPEAT, 0x50);
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), held ? "held\n" : "refused\n", held ? 5 : 8, &written, nullptr);
  char byte;
  DWORD got = 0;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &got, nullptr) && got > 0) {
  }
  return held ? 0 : 1;
}
