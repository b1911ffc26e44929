/*
 * Maps the error codes of failed Credential Manager calls to the store's error kinds and readable
 * text; credential_error_from_code picks the kind and uses windows_credential_error_text for the
 * detail.
 */
#include "platform/windows/credential_errors.h"

namespace orvo::platform {
namespace {

constexpr std::uint32_t error_invalid_parameter = 87;
constexpr std::uint32_t error_invalid_flags = 1004;
constexpr std::uint32_t error_not_found = 1168;
constexpr std::uint32_t error_no_such_logon_session = 1312;
constexpr std::uint32_t error_bad_username = 2202;

}  // namespace

std::string windows_credential_error_text(std::uint32_t code) {
  switch (code) {
    case error_invalid_parameter:
      return "Windows ERROR_INVALID_PARAMETER";
    case error_invalid_flags:
      return "Windows ERROR_INVALID_FLAGS";
    case error_not_found:
      return "Windows ERROR_NOT_FOUND";
    case error_no_such_logon_session:
      return "Windows ERROR_NO_SUCH_LOGON_SESSION";
    case error_bad_username:
      return "Windows ERROR_BAD_USERNAME";
    default:
      return "Windows error code " + std::to_string(code);
  }
}

// A missing entry carries empty text, since the kind alone says what happened; other codes keep
// their text, so code 5 becomes a platform failure reading "Windows error code 5".
CredentialError credential_error_from_code(std::uint32_t code) {
  switch (code) {
    case error_not_found:
      return {CredentialErrorKind::no_entry, {}};
    case error_no_such_logon_session:
      return {CredentialErrorKind::no_storage_access, windows_credential_error_text(code)};
    default:
      return {CredentialErrorKind::platform_failure, windows_credential_error_text(code)};
  }
}

}  // namespace orvo::platform
