#pragma once

#include <cstdint>
#include <string>

#include "platform/credential_store.h"

namespace orvo::platform {

// The text of a Windows error code as the credential messages show it: the name of the
// codes the Credential Manager gives, else "Windows error code {}".
std::string windows_credential_error_text(std::uint32_t code);

// The store's error for a failed Credential Manager call: ERROR_NOT_FOUND is a missing
// entry, ERROR_NO_SUCH_LOGON_SESSION no storage access, anything else a platform failure.
CredentialError credential_error_from_code(std::uint32_t code);

}  // namespace orvo::platform
