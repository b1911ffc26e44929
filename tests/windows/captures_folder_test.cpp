#include "capture/captures_folder.h"

#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/path_text.h"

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

TEST_F(CapturesFolder, AJunctionOrSymbolicLinkIsRefused) {
  const fs::path elsewhere = root_ / "elsewhere";
  fs::create_directories(elsewhere);
  const fs::path junction = root_ / "junction" / "OrvoFramlet";
  fs::create_directories(junction.parent_path());
  ASSERT_TRUE(make_junction(junction, elsewhere)) << GetLastError();

  const fs::path link = root_ / "link" / "OrvoFramlet";
  fs::create_directories(link.parent_path());
  const bool have_link = CreateSymbolicLinkW(link.c_str(), elsewhere.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY |
                                                                                SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
  std::vector<fs::path> links{junction};
  if (have_link) links.push_back(link);
  for (const auto& folder : links) {
    auto saved = save_capture_file(folder, bytes, 1);
    ASSERT_FALSE(saved.has_value()) << platform::path_text(folder);
    EXPECT_EQ(saved.error(), "The captures folder " + platform::path_text(folder) +
                                 " is a junction or symbolic link; captures are saved only into a folder of its own");
  }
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
