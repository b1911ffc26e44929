/*
 * Stores text as generic Credential Manager entries. An entry is only its service and account, and
 * every call derives the target name from them. Writing encodes the text as little-endian UTF-16
 * bytes; reading reverses that and refuses blobs that are not whole, valid UTF-16. A failed system
 * call turns GetLastError into the store's error through credential_error_from_code.
 */
#include "platform/windows/credential_manager_store.h"

#include <windows.h>
#include <wincred.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/windows/credential_errors.h"
#include "platform/windows/wide_text.h"

namespace orvo::platform {
namespace {

// Shown beside the entry in the Credential Manager; no meaning to the program.
constexpr wchar_t credential_comment[] = L"Orvo Framlet credential store, version 1";

// The credential that CredReadW hands back is allocated by the system and must be released with
// CredFree.
struct CredentialRelease {
  void operator()(CREDENTIALW* credential) const { CredFree(credential); }
};

// Must run right after the failing call, before anything else can overwrite the thread's last
// error.
std::unexpected<CredentialError> last_error() {
  return std::unexpected(credential_error_from_code(GetLastError()));
}

// The stored blob read back as text: none when its byte count is odd or it holds an
// unpaired surrogate.
std::optional<std::string> text_from_credential_blob(const unsigned char* bytes, std::size_t size) {
  if (size % 2 != 0) return std::nullopt;
  std::wstring units(size / 2, L'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    // Two bytes make one unit, low byte first: the bytes 0x41 0x00 give L'A'.
    units[i] = static_cast<wchar_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  }
  return narrow_exact(units);
}

// The text as the blob is written: UTF-16 code units, low byte first.
std::vector<unsigned char> credential_blob_from_text(std::string_view text) {
  const std::wstring units = widen(text);
  std::vector<unsigned char> blob;
  blob.reserve(units.size() * 2);
  for (wchar_t unit : units) {
    blob.push_back(static_cast<unsigned char>(unit & 0xFF));
    blob.push_back(static_cast<unsigned char>((unit >> 8) & 0xFF));
  }
  return blob;
}

}  // namespace

// Account first: account "a" and service "s" give the target "a.s".
std::wstring credential_target_name(const CredentialEntry& entry) { return widen(entry.account + "." + entry.service); }

// Opening touches no storage; a missing entry shows up only when it is read or deleted.
CredentialResult<CredentialEntry> CredentialManagerStore::credential_open(std::string_view service,
                                                                          std::string_view account) {
  return CredentialEntry{std::string(service), std::string(account)};
}

CredentialResult<std::string> CredentialManagerStore::credential_get(const CredentialEntry& entry) {
  const std::wstring target = credential_target_name(entry);
  CREDENTIALW* raw = nullptr;
  if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &raw)) return last_error();
  std::unique_ptr<CREDENTIALW, CredentialRelease> credential(raw);
  auto text = text_from_credential_blob(credential->CredentialBlob, credential->CredentialBlobSize);
  // An odd byte count or an unpaired surrogate in the stored blob is reported as bad encoding
  // rather than passed on lossily.
  if (!text) return std::unexpected(CredentialError{CredentialErrorKind::bad_encoding, {}});
  return *text;
}

CredentialResult<void> CredentialManagerStore::write_text(const CredentialEntry& entry, std::string_view text) {
  std::wstring target = credential_target_name(entry);
  std::wstring user_name = widen(entry.account);
  std::wstring comment = credential_comment;
  std::wstring target_alias;
  std::vector<unsigned char> blob = credential_blob_from_text(text);

  CREDENTIALW credential{};
  credential.Flags = 0;
  credential.Type = CRED_TYPE_GENERIC;
  credential.TargetName = target.data();
  credential.Comment = comment.data();
  credential.CredentialBlobSize = static_cast<DWORD>(blob.size());
  // Empty text writes a zero-size blob with a null pointer, so the entry holds no bytes.
  credential.CredentialBlob = blob.empty() ? nullptr : blob.data();
  credential.Persist = CRED_PERSIST_ENTERPRISE;
  credential.AttributeCount = 0;
  credential.Attributes = nullptr;
  credential.TargetAlias = target_alias.data();
  credential.UserName = user_name.data();
  // A generic credential with the same target name is overwritten.
  if (!CredWriteW(&credential, 0)) return last_error();
  return {};
}

CredentialResult<void> CredentialManagerStore::credential_delete(const CredentialEntry& entry) {
  const std::wstring target = credential_target_name(entry);
  if (!CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0)) return last_error();
  return {};
}

}  // namespace orvo::platform
