#pragma once

#include "integrations/key_store.h"
#include "platform/system_credential_store.h"

namespace orvo::shell {

// The credential store and the key store's one process-wide lock, created once at start-up
// and found through the managed state by the key commands and the summary task.
struct KeyService {
  platform::SystemCredentialStore credentials;
  integrations::KeyStoreAccess access{credentials};
};

}  // namespace orvo::shell
