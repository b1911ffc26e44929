// Stands in for the system's `where` in the Node.js finder's tests: built as "where.exe" next
// to the test programs, where CreateProcessW looks first. Writes the bytes of the file named
// by ORVO_FAKE_WHERE_OUTPUT and ends with the exit code in ORVO_FAKE_WHERE_EXIT; without
// them it finds nothing (exit code 1).
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

int wmain() {
  wchar_t path[MAX_PATH];
  wchar_t code[16];
  if (!GetEnvironmentVariableW(L"ORVO_FAKE_WHERE_OUTPUT", path, MAX_PATH) ||
      !GetEnvironmentVariableW(L"ORVO_FAKE_WHERE_EXIT", code, 16)) {
    return 1;
  }
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  return std::stoi(code);
}
