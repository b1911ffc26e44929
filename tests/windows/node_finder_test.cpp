/*
 * Runs find_node_executable against a fixed order of candidates. The first is the first line
 * printed by the `where` helper. Then come the two Program Files places reported by
 * default_node_install_places, and last a per-user copy under LOCALAPPDATA. Each case builds its
 * own set of fake node.exe files, sets the helper's environment variables and LOCALAPPDATA, and
 * compares the result with the path of the expected place. The real environment is restored and
 * every file removed at the end.
 */
#include "integrations/node_finder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "platform/node_places.h"
#include "platform/path_text.h"

namespace orvo::integrations {
namespace {

namespace fs = std::filesystem;

// Bit flags so that a case's `existing` field can OR several places together; ~0u creates every
// one.
enum Place : unsigned { first = 1, second = 2, program_files = 4, program_files_x86 = 8, per_user = 16 };

struct Case {
  const char* name;
  std::optional<std::string> where_output;  // none: `where` finds nothing (exit code 1, no output)
  int where_exit;
  unsigned existing;  // Place bits
  bool local_app_data_set;
  std::optional<Place> expected;
};

void set_env(const wchar_t* name, const std::optional<std::wstring>& value) {
  SetEnvironmentVariableW(name, value ? value->c_str() : nullptr);
}

// The real candidates of this Windows (the Program Files ones are the private Wine prefix's),
// `where` played by tests/windows/helpers/fake_where.cpp, LOCALAPPDATA a folder of the test.
// All cases run in one test: they share the Program Files places.
TEST(FindNodeExecutable, TriesTheCandidatesInOrder) {
  // The non-ASCII character makes each test path under the root non-ASCII, so the paths must
  // survive conversion to and from UTF-8 text.
  const fs::path root = fs::temp_directory_path() / L"orvo node finder ü";
  const fs::path local = root / "local";
  const auto places = platform::default_node_install_places();
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0], fs::path(L"C:\\Program Files\\nodejs\\node.exe"));
  EXPECT_EQ(places[1], fs::path(L"C:\\Program Files (x86)\\nodejs\\node.exe"));
  const std::pair<Place, fs::path> files[] = {
      {first, root / "first" / "node.exe"},
      {second, root / "second" / "node.exe"},
      {program_files, places[0]},
      {program_files_x86, places[1]},
      {per_user, local / "Programs" / "nodejs" / "node.exe"},
  };
  // Maps a Place to its file; every Place value appears in `files`, so the empty path is never
  // returned for a real case.
  const auto path_of = [&](Place place) {
    for (const auto& [p, path] : files) {
      if (p == place) return path;
    }
    return fs::path();
  };
  const std::string first_text = platform::path_text(path_of(first));
  const std::string second_text = platform::path_text(path_of(second));

  // For example, "WhereSecondLineNeverTried" lists a missing first file and an existing second
  // one. The expected answer is still Program Files, so only the first line of `where` output
  // counts. "WhereFailingIsNotUsed" names an existing file but exits with 1, so the search moves
  // on to the x86 place.
  const Case cases[] = {
      {"WhereFirstLine", first_text + "\r\n" + second_text + "\r\n", 0, ~0u, true, first},
      {"WhereLineTrimmed", " \t" + first_text + " \r\n", 0, ~0u, true, first},
      {"WhereWithoutLineFeed", first_text, 0, first | program_files, true, first},
      {"WhereSecondLineNeverTried", first_text + "\r\n" + second_text + "\r\n", 0,
       second | program_files | per_user, true, program_files},
      {"WhereFailingIsNotUsed", first_text + "\r\n", 1, first | program_files_x86, true, program_files_x86},
      {"WhereEmpty", std::string(), 0, 0, true, std::nullopt},
      {"ProgramFilesBeforeX86", std::nullopt, 1, program_files | program_files_x86 | per_user, true, program_files},
      {"X86BeforePerUser", std::nullopt, 1, program_files_x86 | per_user, true, program_files_x86},
      {"PerUserUnderLocalAppData", std::nullopt, 1, per_user, true, per_user},
      {"LocalAppDataUnset", std::nullopt, 1, per_user, false, std::nullopt},
  };

  const fs::path where_output = root / "where-output";
  wchar_t saved_local[MAX_PATH] = {};
  const bool had_local = GetEnvironmentVariableW(L"LOCALAPPDATA", saved_local, MAX_PATH) > 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing the root clears the first, second and per-user files, which all lie under it. The
    // Program Files files do not, so each listed file is also removed one by one.
    fs::remove_all(root);
    for (const auto& [place, path] : files) {
      fs::remove(path);
      if (c.existing & place) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "fake";
      }
    }
    // Created even when no candidate exists, because the where-output file is written inside it.
    fs::create_directories(root);
    if (c.where_output) {
      std::ofstream(where_output, std::ios::binary) << *c.where_output;
      set_env(L"ORVO_FAKE_WHERE_OUTPUT", where_output.native());
      set_env(L"ORVO_FAKE_WHERE_EXIT", std::to_wstring(c.where_exit));
    } else {
      set_env(L"ORVO_FAKE_WHERE_OUTPUT", std::nullopt);
      set_env(L"ORVO_FAKE_WHERE_EXIT", std::nullopt);
    }
    set_env(L"LOCALAPPDATA", c.local_app_data_set ? std::optional(local.native()) : std::nullopt);

    const auto found = find_node_executable(places);
    EXPECT_EQ(found, c.expected ? std::optional(path_of(*c.expected)) : std::nullopt);
  }
  set_env(L"LOCALAPPDATA", had_local ? std::optional<std::wstring>(saved_local) : std::nullopt);
  // The Program Files files lie outside the root, so they need their own removal here.
  for (const auto& [place, path] : files) fs::remove(path);
  fs::remove_all(root);
}

}  // namespace
}  // namespace orvo::integrations
