#include "capture/captures_folder.h"

#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/path_text.h"
#include "platform/process.h"

namespace orvo::capture {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class CapturesFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() / (std::string("orvo captures ") + test->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  fs::path root_;
  const std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', 0, 1, 2};
};

TEST_F(CapturesFolder, SavesIntoANewFolderAndNeverOverwrites) {
  const fs::path folder = root_ / "missing parent" / "OrvoFramlet";
  auto first = save_capture_file(folder, bytes, 1700000000123);
  ASSERT_TRUE(first.has_value()) << first.error();
  EXPECT_EQ(*first, folder / "orvofram-1700000000123.png");
  EXPECT_EQ(read_file(*first), std::string(bytes.begin(), bytes.end()));

  // The same millisecond again: the next free name, the first file untouched.
  auto second = save_capture_file(folder, std::vector<std::uint8_t>{1}, 1700000000123);
  ASSERT_TRUE(second.has_value()) << second.error();
  EXPECT_EQ(*second, folder / "orvofram-1700000000124.png");
  EXPECT_EQ(read_file(*first), std::string(bytes.begin(), bytes.end()));
}

TEST_F(CapturesFolder, ANameTakenByAFolderIsSkipped) {
  const fs::path folder = root_ / "OrvoFramlet";
  fs::create_directories(folder / "orvofram-5.png");
  auto saved = save_capture_file(folder, bytes, 5);
  ASSERT_TRUE(saved.has_value()) << saved.error();
  EXPECT_EQ(*saved, folder / "orvofram-6.png");
}

// A junction (a mount-point reparse point) made as any user can make one.
bool make_junction(const fs::path& at, const fs::path& target) {
  if (!CreateDirectoryW(at.c_str(), nullptr)) return false;
  HANDLE directory = CreateFileW(at.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (directory == INVALID_HANDLE_VALUE) return false;
  const std::wstring substitute = L"\\??\\" + target.native();
  const std::wstring print = target.native();
  // REPARSE_DATA_BUFFER's mount-point form, written out: tag, lengths, then both names.
  std::vector<unsigned char> buffer(16 + (substitute.size() + print.size() + 2) * 2);
  auto put16 = [&](std::size_t at_byte, std::size_t value) {
    buffer[at_byte] = static_cast<unsigned char>(value & 0xFF);
    buffer[at_byte + 1] = static_cast<unsigned char>(value >> 8);
  };
  const std::size_t names = (substitute.size() + print.size() + 2) * 2;
  buffer[0] = 0x03, buffer[1] = 0x00, buffer[2] = 0x00, buffer[3] = 0xA0;  // IO_REPARSE_TAG_MOUNT_POINT
  put16(4, names + 8);
  put16(8, 0);
  put16(10, substitute.size() * 2);
  put16(12, (substitute.size() + 1) * 2);
  put16(14, print.size() * 2);
  std::memcpy(&buffer[16], substitute.c_str(), (substitute.size() + 1) * 2);
  std::memcpy(&buffer[16 + (substitute.size() + 1) * 2], print.c_str(), (print.size() + 1) * 2);
  DWORD returned = 0;
  const bool made = DeviceIoControl(directory, FSCTL_SET_REPARSE_POINT, buffer.data(),
                                    static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
  CloseHandle(directory);
  return made;
}

// Wine makes no reparse points (FSCTL_SET_REPARSE_POINT is unsupported, CreateSymbolicLinkW
// does nothing) and shows a Unix symbolic link as one: there the link is made by Unix `ln`.
bool make_link_as_wine_shows_one(const fs::path& at, const fs::path& target) {
  using UnixName = char*(__cdecl*)(const wchar_t*);
  auto unix_name = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!unix_name) return false;
  char* unix_at = unix_name(at.c_str());
  char* unix_target = unix_name(target.c_str());
  if (!unix_at || !unix_target) return false;
  const std::vector<std::string> args{"-s", unix_target, unix_at};
  HeapFree(GetProcessHeap(), 0, unix_at);
  HeapFree(GetProcessHeap(), 0, unix_target);
  if (!platform::run_command_output("Z:\\bin\\ln", args)) return false;
  // Wine does not wait for a Unix child: wait for the link to appear.
  const ULONGLONG give_up = GetTickCount64() + 60'000;
  while (GetFileAttributesW(at.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (GetTickCount64() > give_up) return false;
    Sleep(20);
  }
  return true;
}

TEST_F(CapturesFolder, AJunctionIsRefused) {
  const fs::path elsewhere = root_ / "elsewhere";
  fs::create_directories(elsewhere);
  const fs::path junction = root_ / "junction" / "OrvoFramlet";
  fs::create_directories(junction.parent_path());
  if (!make_junction(junction, elsewhere)) {
    fs::remove(junction);
    ASSERT_TRUE(make_link_as_wine_shows_one(junction, elsewhere));
  }

  auto saved = save_capture_file(junction, bytes, 1);
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error(), "The captures folder " + platform::path_text(junction) +
                               " is a junction or symbolic link; captures are saved only into a folder of its own");
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(CapturesFolder, AFileInTheFoldersPlaceIsTheSystemsError) {
  const fs::path folder = root_ / "OrvoFramlet";
  std::ofstream(folder) << "a file";
  auto saved = save_capture_file(folder, bytes, 1);
  ASSERT_FALSE(saved.has_value());
  EXPECT_TRUE(saved.error().starts_with(platform::path_text(folder) + ": ")) << saved.error();
}

}  // namespace
}  // namespace orvo::capture
