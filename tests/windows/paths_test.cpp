/*
 * Checks the Windows path helpers against the system's own answers. temp_dir must follow a TMP
 * value set by the user, roaming_data_dir must equal the RoamingAppData known folder, and
 * path_text and path_from_text must convert between wide paths and UTF-8.
 */
#include "platform/paths.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "platform/path_text.h"

namespace orvo::platform {
namespace {

TEST(Paths, TemporaryFolderIsTheOneTheUserSet) {
  wchar_t saved[MAX_PATH] = {};
  const bool had = GetEnvironmentVariableW(L"TMP", saved, MAX_PATH) > 0;
  const std::filesystem::path chosen = std::filesystem::temp_directory_path() / L"orvo temp ü";
  std::filesystem::create_directories(chosen);
  SetEnvironmentVariableW(L"TMP", chosen.c_str());
  const std::filesystem::path got = temp_dir();
  // TMP is restored before any check runs, so later tests see the original value.
  SetEnvironmentVariableW(L"TMP", had ? saved : nullptr);
  std::filesystem::remove(chosen);
  EXPECT_EQ(got, chosen / L"");  // GetTempPathW names the folder with a trailing separator
  // Because `got` ends in a separator, appending a name adds exactly one backslash before it.
  EXPECT_EQ(path_text(got / "OrvoFramlet"), path_text(chosen) + "\\OrvoFramlet");
}

TEST(Paths, RoamingFolderIsTheKnownFolderRoamingAppData) {
  wchar_t* known = nullptr;
  // The returned string is allocated by the shell and is freed with CoTaskMemFree once it has been
  // copied into a path.
  ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known), S_OK);
  const std::filesystem::path expected(known);
  CoTaskMemFree(known);
  auto roaming = roaming_data_dir();
  ASSERT_TRUE(roaming.has_value()) << roaming.error();
  EXPECT_EQ(*roaming, expected);
}

TEST(PathText, IsUtf8WithUnpairedSurrogatesReplaced) {
  struct Case {
    std::wstring path;
    std::string text;
  };
  // Each unpaired surrogate, whether alone or in reversed order, becomes the three replacement
  // bytes shown rather than invalid UTF-8.
  const Case cases[] = {
      {L"C:\\plain", "C:\\plain"},
      {L"C:\\caf\u00e9 \u20ac \U0001F4F7", "C:\\caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xb7"},
      {std::wstring(L"C:\\a") + wchar_t(0xD800) + L"z", "C:\\a\xEF\xBF\xBDz"},
      {std::wstring(L"C:\\") + wchar_t(0xDC00) + wchar_t(0xD800), "C:\\\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(path_text(std::filesystem::path(c.path)), c.text);
  }
  // The reverse direction: UTF-8 text decodes back to the wide path.
  EXPECT_EQ(path_from_text("C:\\caf\xc3\xa9").native(), L"C:\\caf\u00e9");
}

}  // namespace
}  // namespace orvo::platform
