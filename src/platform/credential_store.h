#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace orvo::platform {

// What went wrong in the platform's secure storage. A missing entry is its own kind so that
// callers can tell "never stored" from every real failure.
enum class CredentialErrorKind {
  platform_failure,   // the store answered with an error of its own
  no_storage_access,  // no secure storage reachable (no service, no logon session, locked)
  no_entry,           // nothing is stored under the entry
  bad_encoding,       // the stored data is not text
  too_long,           // the text is over the storage's size limit; nothing was written
};

struct CredentialError {
  CredentialErrorKind kind;
  std::string detail;  // the platform's own message, where the kind carries one
};

template <typename T>
using CredentialResult = std::expected<T, CredentialError>;

// One entry of the store, named by the application's service name and an account.
struct CredentialEntry {
  std::string service;
  std::string account;
};

// A text is stored only if its UTF-16 form is at most this many bytes (the limit of the
// Windows credential blob, kept on every platform so that a store that works here also
// works there).
inline constexpr std::size_t credential_size_limit = 2560;

// The user-facing message for an error of the store.
std::string credential_error_text(const CredentialError& error);

// Length of a UTF-8 text in UTF-16 code units.
std::size_t utf16_length(std::string_view utf8);

// The platform's secure storage of small secret texts. Implementations are per OS
// (linux/, windows/); tests may put a fake in its place.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;

  // A handle for the pair; touches nothing in the store.
  virtual CredentialResult<CredentialEntry> credential_open(std::string_view service,
                                                            std::string_view account) = 0;

  // The stored text; kind no_entry when nothing is stored under the entry.
  virtual CredentialResult<std::string> credential_get(const CredentialEntry& entry) = 0;

  // Creates or replaces the whole entry. A text over the size limit is refused before
  // the store is touched, so the entry keeps what it had.
  CredentialResult<void> credential_set(const CredentialEntry& entry, std::string_view text);

  virtual CredentialResult<void> credential_delete(const CredentialEntry& entry) = 0;

 protected:
  // Writes a text that is known to be within the size limit.
  virtual CredentialResult<void> write_text(const CredentialEntry& entry, std::string_view text) = 0;
};

}  // namespace orvo::platform
