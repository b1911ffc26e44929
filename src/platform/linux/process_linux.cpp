/*
 * Runs a program found through PATH, with stdin and stderr on /dev/null, collects all of its
 * standard output through a pipe, and then waits for its exit code. It also finds the executable's
 * folder through /proc/self/exe. The pipe is close-on-exec, so the child keeps only the stdout
 * copy made by dup2.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

extern char** environ;

namespace orvo::platform {
namespace {

class SpawnActions {
 public:
  SpawnActions() { ::posix_spawn_file_actions_init(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

void close_quietly(int fd) {
  if (fd >= 0) ::close(fd);
}

// Reads until end of file and retries on EINTR; any other read error ends the loop and returns
// what was read so far.
std::string read_to_end(int fd) {
  std::string bytes;
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      bytes.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      return bytes;
    }
  }
}

std::optional<int> wait_for_exit(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  // A child ended by a signal has no exit code, so none is given.
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return std::nullopt;
}

}  // namespace

Result<CommandOutput> run_command_output(const std::string& program, std::span<const std::string> args) {
  std::vector<char*> argv;
  // posix_spawnp takes char* const[] but only reads the strings.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  int pipe_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return fail(program + ": " + std::strerror(errno));
  const int read_end = pipe_ends[0];
  const int write_end = pipe_ends[1];

  SpawnActions actions;
  ::posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_adddup2(actions.get(), write_end, STDOUT_FILENO);
  ::posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  pid_t pid = 0;
  const int spawn_error = ::posix_spawnp(&pid, program.c_str(), actions.get(), nullptr, argv.data(), environ);
  // Only the child may keep the write end open, or reading never sees the end of the output.
  close_quietly(write_end);
  if (spawn_error != 0) {
    close_quietly(read_end);
    return fail(program + ": " + std::strerror(spawn_error));
  }
  CommandOutput output;
  output.standard_output = read_to_end(read_end);
  close_quietly(read_end);
  // Waiting only after the output is drained means a child that fills the pipe cannot block
  // forever.
  output.exit_code = wait_for_exit(pid);
  return output;
}

Result<std::filesystem::path> executable_dir() {
  std::error_code error;
  auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return fail("/proc/self/exe: " + error.message());
  return executable.parent_path();
}

}  // namespace orvo::platform
