#pragma once

#include "platform/credential_store.h"

namespace orvo::platform {

// Credentials in the freedesktop Secret Service (gnome-keyring, KWallet) over the session
// bus. An entry is the item whose attributes "service" and "account" equal the entry's
// names; its secret is the text as UTF-8. Nothing here asks the user anything: a keyring
// that is locked counts as storage that cannot be reached, so a call never waits on an
// unlock prompt.
class SecretServiceStore final : public CredentialStore {
 public:
  CredentialResult<CredentialEntry> credential_open(std::string_view service, std::string_view account) override;
  CredentialResult<std::string> credential_get(const CredentialEntry& entry) override;
  CredentialResult<void> credential_delete(const CredentialEntry& entry) override;

 protected:
  CredentialResult<void> write_text(const CredentialEntry& entry, std::string_view text) override;
};

}  // namespace orvo::platform
