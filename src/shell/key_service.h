#pragma once

#include "integrations/key_store.h"
#include "platform/linux/secret_service_store.h"

namespace orvo::shell {

// The credential store and the key store's one process-wide lock, created once at start-up
// and found through the managed state by the key commands and the summary task.
struct KeyService {
  platform::SecretServiceStore credentials;
  integrations::KeyStoreAccess access{credentials};
};

}  // namespace orvo::shell
