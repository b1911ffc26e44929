#pragma once

#include <string>
#include <string_view>

#include "platform/credential_store.h"

namespace orvo::platform {

// Generic credentials of the Windows Credential Manager. An entry's target name is
// "{account}.{service}"; its blob is the text as UTF-16LE code units without a terminating
// NUL, persisted for the user's logons on any machine of the domain (enterprise).
class CredentialManagerStore final : public CredentialStore {
 public:
  CredentialResult<CredentialEntry> credential_open(std::string_view service, std::string_view account) override;
  CredentialResult<std::string> credential_get(const CredentialEntry& entry) override;
  CredentialResult<void> credential_delete(const CredentialEntry& entry) override;

 protected:
  CredentialResult<void> write_text(const CredentialEntry& entry, std::string_view text) override;
};

// The target name under which the entry is stored.
std::wstring credential_target_name(const CredentialEntry& entry);

}  // namespace orvo::platform
