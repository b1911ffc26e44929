#include "shell/capture_actions.h"

namespace orvo::shell {

CaptureActions capture_actions() {
  return CaptureActions{
      [](const framework::AppHandle&) {},
      [](const framework::AppHandle&, const SharedAppState&, const Region&) -> Status {
        return fail("Region capture is not available in this build yet");
      },
      [](framework::AppHandle, SharedAppState) {},
  };
}

}  // namespace orvo::shell
