/*
 * Sets the allocator's large-block policy, then runs the shell.
 */
#include "platform/memory.h"
#include "shell/run.h"

int main() {
  orvo::platform::return_large_blocks_to_system();
  orvo::shell::run();
  return 0;
}
