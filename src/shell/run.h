#pragma once

namespace orvo::shell {

// Puts the application together and runs its event loop on the calling (main) thread.
// Comes back only when the loop ends by itself; a start-up failure ends the process with
// exit code 101.
void run();

}  // namespace orvo::shell
