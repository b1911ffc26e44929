#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The stored blob read back as text: none when its byte count is odd or it holds an
// unpaired surrogate.
std::optional<std::string> text_from_credential_blob(const unsigned char* bytes, std::size_t size);

// The text as the blob is written: UTF-16 code units, low byte first.
std::vector<unsigned char> credential_blob_from_text(std::string_view text);

}  // namespace orvo::platform
