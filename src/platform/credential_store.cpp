/*
 * Turns credential errors into user-facing text and guards the one public write path.
 * credential_set measures the text in UTF-16, refuses it when it is over credential_size_limit
 * bytes, and only then calls the platform's write_text.
 */
#include "platform/credential_store.h"

#include <string>

namespace orvo::platform {

namespace {

constexpr std::string_view limited_attribute = "password encoded as UTF-16";

}  // namespace

std::string credential_error_text(const CredentialError& error) {
  switch (error.kind) {
    case CredentialErrorKind::platform_failure:
      return "Platform secure storage failure: " + error.detail;
    case CredentialErrorKind::no_storage_access:
      return "Couldn't access platform secure storage: " + error.detail;
    case CredentialErrorKind::no_entry:
      return "No matching entry found in secure storage";
    case CredentialErrorKind::bad_encoding:
      return "Data is not UTF-8 encoded";
    case CredentialErrorKind::too_long:
      return "Attribute '" + std::string(limited_attribute) + "' is longer than platform limit of " +
             std::to_string(credential_size_limit) + " chars";
  }
  // Reached only for a kind outside the listed ones.
  return "Platform secure storage failure: " + error.detail;
}

// Counts from UTF-8 lead bytes: a two-byte "é" is 1 unit and a four-byte character is 2.
std::size_t utf16_length(std::string_view utf8) {
  std::size_t units = 0;
  for (unsigned char byte : utf8) {
    if ((byte & 0xC0) == 0x80) continue;  // continuation bytes add nothing
    units += byte >= 0xF0 ? 2 : 1;        // four-byte sequences need a surrogate pair
  }
  return units;
}

CredentialResult<void> CredentialStore::credential_set(const CredentialEntry& entry, std::string_view text) {
  // The 2560-byte limit allows 1280 units: 1280 two-byte-unit characters pass, and 1281 are
  // refused.
  if (utf16_length(text) * 2 > credential_size_limit) {
    return std::unexpected(CredentialError{CredentialErrorKind::too_long, {}});
  }
  return write_text(entry, text);
}

}  // namespace orvo::platform
