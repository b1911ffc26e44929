#include "platform/windows/command_line.h"

#include <string_view>

#include "platform/windows/wide_text.h"

namespace orvo::platform {
namespace {

// Inside quotation marks, backslashes count only before a quotation mark: there, and at the
// end (before the closing mark), each is doubled, and a quotation mark of the text gets one
// more backslash before it.
void append_argument(std::wstring& line, std::wstring_view arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring_view::npos) {
    line += arg;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

}  // namespace

Result<std::wstring> command_line(const std::wstring& program, std::span<const std::wstring> args) {
  // The program name is read up to the next quotation mark with no backslash rules, so it is
  // quoted whole and must hold none.
  if (program.find(L'"') != std::wstring::npos) {
    return fail(narrow_lossy(program) + ": a program name cannot hold a quotation mark");
  }
  std::wstring line = L"\"" + program + L"\"";
  for (const auto& arg : args) {
    line += L' ';
    append_argument(line, arg);
  }
  return line;
}

}  // namespace orvo::platform
