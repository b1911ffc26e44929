/*
 * Checks the sentence credential_error_text builds for each CredentialErrorKind. Platform and
 * access failures put a fixed prefix before the error's own detail. The kinds built with an empty
 * detail map to fixed sentences.
 */
#include "platform/credential_store.h"

#include <gtest/gtest.h>

namespace orvo::platform {
namespace {

TEST(CredentialErrorText, NamesEachKindOfFailure) {
  struct Case {
    CredentialError error;
    const char* text;
  };
  const Case cases[] = {
      {{CredentialErrorKind::platform_failure, "Timeout was reached"},
       "Platform secure storage failure: Timeout was reached"},
      {{CredentialErrorKind::no_storage_access, "The name is not activatable"},
       "Couldn't access platform secure storage: The name is not activatable"},
      {{CredentialErrorKind::no_entry, {}}, "No matching entry found in secure storage"},
      {{CredentialErrorKind::bad_encoding, {}}, "Data is not UTF-8 encoded"},
      {{CredentialErrorKind::too_long, {}},
       "Attribute 'password encoded as UTF-16' is longer than platform limit of 2560 chars"},
  };
  // Each text is compared exactly, so wording and punctuation are part of what is tested.
  for (const auto& c : cases) EXPECT_EQ(credential_error_text(c.error), c.text);
}

}  // namespace
}  // namespace orvo::platform
