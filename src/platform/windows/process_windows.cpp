/*
 * Runs a program with its standard output captured, and finds the running executable's folder.
 * run_command_output builds a quoted command line, a pipe and two NUL handles, and lets the child
 * inherit exactly those three through an attribute list. It starts the child with no window and
 * closes the parent's copies so the read reaches end of file. It then waits for the exit code.
 * UniqueHandle closes every handle on early returns.
 */
#include "platform/process.h"

#include <windows.h>

#include <vector>

#include "platform/windows/command_line.h"
#include "platform/windows/system_message.h"
#include "platform/windows/unique_handle.h"
#include "platform/windows/wide_text.h"

namespace orvo::platform {
namespace {

class AttributeList {
 public:
  // The first call only reports the size needed and is expected to fail; the second builds the
  // list in that storage. If that fails, get() is null.
  explicit AttributeList(DWORD count) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, count, 0, &size);
    storage_.resize(size);
    list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    if (!InitializeProcThreadAttributeList(list_, count, 0, &size)) list_ = nullptr;
  }
  AttributeList(const AttributeList&) = delete;
  AttributeList& operator=(const AttributeList&) = delete;
  ~AttributeList() {
    if (list_) DeleteProcThreadAttributeList(list_);
  }
  LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

 private:
  // storage_ is never resized after construction, so list_ keeps pointing into it.
  std::vector<unsigned char> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

UniqueHandle open_null_device(DWORD access, SECURITY_ATTRIBUTES& inheritable) {
  return UniqueHandle(CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

std::string read_to_end(HANDLE pipe) {
  std::string bytes;
  char buffer[16384];
  DWORD got = 0;
  // Ends with ERROR_BROKEN_PIPE once the child (and any process it handed the pipe on to)
  // has closed its end.
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  return bytes;
}

}  // namespace

Result<CommandOutput> run_command_output(const std::string& program, std::span<const std::string> args) {
  const auto failure = [&](const std::string& message) { return fail(program + ": " + message); };
  std::vector<std::wstring> wide_args;
  for (const auto& arg : args) wide_args.push_back(widen(arg));
  auto line = command_line(widen(program), wide_args);
  if (!line) return fail(line.error());

  // Everything created with these attributes can be inherited; the read end is taken back out
  // right after, since only the parent reads.
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_raw = nullptr;
  HANDLE write_raw = nullptr;
  if (!CreatePipe(&read_raw, &write_raw, &inheritable, 0)) return failure(last_error_message());
  UniqueHandle read_end(read_raw);
  UniqueHandle write_end(write_raw);
  SetHandleInformation(read_end.get(), HANDLE_FLAG_INHERIT, 0);
  UniqueHandle null_input = open_null_device(GENERIC_READ, inheritable);
  UniqueHandle null_output = open_null_device(GENERIC_WRITE, inheritable);
  if (!null_input || !null_output) return failure(last_error_message());

  // Only these three handles go to the child: a pipe end that leaked into a process started
  // at the same moment by another thread would keep this read from ever ending.
  HANDLE inherited[] = {null_input.get(), write_end.get(), null_output.get()};
  AttributeList attributes(1);
  if (!attributes.get() || !UpdateProcThreadAttribute(attributes.get(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                                      inherited, sizeof inherited, nullptr, nullptr)) {
    return failure(last_error_message());
  }
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = null_input.get();
  startup.StartupInfo.hStdOutput = write_end.get();
  startup.StartupInfo.hStdError = null_output.get();
  startup.lpAttributeList = attributes.get();

  PROCESS_INFORMATION started{};
  // Inheritance must be on for the handle list to apply; the list then limits the child to the
  // three handles.
  if (!CreateProcessW(nullptr, line->data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT,
                      nullptr, nullptr, &startup.StartupInfo, &started)) {
    return failure(last_error_message());
  }
  UniqueHandle process(started.hProcess);
  UniqueHandle thread(started.hThread);
  // Only the child may keep the write end open, or reading never sees the end of the output.
  write_end.reset();
  // The child holds its own copies of the NUL handles, so the parent's are no longer needed.
  null_input.reset();
  null_output.reset();

  CommandOutput output;
  // Reading comes before waiting: a child that fills the pipe would block on its write while the
  // parent waited for it to exit.
  output.standard_output = read_to_end(read_end.get());
  WaitForSingleObject(process.get(), INFINITE);
  DWORD exit_code = 0;
  // If the exit code cannot be read, exit_code keeps its default.
  if (GetExitCodeProcess(process.get(), &exit_code)) output.exit_code = static_cast<int>(exit_code);
  return output;
}

// A result that fills the whole buffer means the path was cut off, so the buffer doubles (260,
// 520, and so on) until the path fits.
Result<std::filesystem::path> executable_dir() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return fail("GetModuleFileNameW: " + last_error_message());
    if (length < path.size()) {
      path.resize(length);
      return std::filesystem::path(path).parent_path();
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace orvo::platform
