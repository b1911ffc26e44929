/*
 * Chooses the resource folder from the executable's folder and a fixed relative path, preferring
 * the installed folder when it exists.
 */
#include "framework/resource_dir.h"

#include <system_error>

#include "platform/process.h"

namespace orvo::framework {

Result<std::filesystem::path> resource_dir() {
  auto program_dir = platform::executable_dir();
  if (!program_dir) return fail(program_dir.error());
  const auto installed = (*program_dir / ORVO_RESOURCE_DIR_FROM_PROGRAM).lexically_normal();
  std::error_code error;
  // An error reading the path counts as no directory, not as a failure.
  if (std::filesystem::is_directory(installed, error)) return installed;
  return *program_dir;
}

}  // namespace orvo::framework
