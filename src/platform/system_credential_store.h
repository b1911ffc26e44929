#pragma once

#ifdef _WIN32
#include "platform/windows/credential_manager_store.h"
#else
#include "platform/linux/secret_service_store.h"
#endif

namespace orvo::platform {

// The credential store of the system the program runs on.
#ifdef _WIN32
using SystemCredentialStore = CredentialManagerStore;
#else
using SystemCredentialStore = SecretServiceStore;
#endif

}  // namespace orvo::platform
