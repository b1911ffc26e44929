// A child for the process tests: `print_args.exe args ...` writes each argument as
// CommandLineToArgvW splits its command line, in UTF-8, each followed by a NUL byte;
// `print_args.exe exit N` writes "bye" and ends with exit code N; `print_args.exe bytes N`
// writes N bytes "x"; `print_args.exe stdin` writes how many bytes its standard input held.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "platform/windows/wide_text.h"

namespace {

void write_out(const std::string& bytes) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD written = 0;
  for (std::size_t done = 0; done < bytes.size(); done += written) {
    if (!WriteFile(out, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written, nullptr)) return;
  }
}

}  // namespace

int wmain() {
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!argv || count < 2) return 2;
  const std::wstring mode = argv[1];
  if (mode == L"args") {
    std::string out;
    for (int i = 2; i < count; ++i) out += orvo::platform::narrow_lossy(argv[i]) + '\0';
    write_out(out);
    return 0;
  }
  if (mode == L"exit" && count == 3) {
    write_out("bye");
    return std::stoi(argv[2]);
  }
  if (mode == L"bytes" && count == 3) {
    write_out(std::string(std::stoul(argv[2]), 'x'));
    return 0;
  }
  if (mode == L"stdin") {
    std::size_t total = 0;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &got, nullptr) && got > 0) total += got;
    write_out(std::to_string(total));
    return 0;
  }
  return 2;
}
