#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tessera {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tessera-files-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(FilesTest, ReadsWithinTheLimitOnly) {
  const std::string p = Path("a.bin");
  ASSERT_TRUE(WriteFileReplacing(p, std::vector<uint8_t>{1, 2, 3}));
  std::vector<uint8_t> got;
  EXPECT_EQ(ReadFileLimited(p, 3, got, 1), ReadStatus::Ok);
  EXPECT_EQ(got, (std::vector<uint8_t>{1, 2, 3, 0}));
  EXPECT_EQ(ReadFileLimited(p, 2, got), ReadStatus::TooLarge);
  EXPECT_EQ(ReadFileLimited(Path("missing"), 10, got), ReadStatus::CannotOpen);
  EXPECT_EQ(ReadFileLimited(dir_.string(), 10, got), ReadStatus::CannotOpen);
  EXPECT_EQ(FileSizeOf(p), 3);
  // A pipe is no file: refused at once instead of waiting for a writer.
  const std::string fifo = Path("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ReadFileLimited(fifo, 10, got), ReadStatus::CannotOpen);
  EXPECT_EQ(FileSizeOf(fifo), -1);
  EXPECT_EQ(FileSizeOf(Path("missing")), -1);
}

TEST_F(FilesTest, FailedReplaceLeavesTheTargetWhole) {
  const std::string p = Path("t.bin");
  ASSERT_TRUE(WriteFileReplacing(p, std::vector<uint8_t>{9, 9}));
  ASSERT_TRUE(WriteFileReplacing(p, std::vector<uint8_t>{7}));
  std::vector<uint8_t> got;
  ASSERT_EQ(ReadFileLimited(p, 10, got), ReadStatus::Ok);
  EXPECT_EQ(got, (std::vector<uint8_t>{7}));
  // A target that cannot be replaced (a directory stands there) fails and leaves no temporary
  // file behind; this holds for root too, who may write into read-only directories.
  const std::string blocked = Path("blocked");
  fs::create_directories(fs::path(blocked) / "inner");
  EXPECT_FALSE(WriteFileReplacing(blocked, std::vector<uint8_t>{1, 2, 3}));
  EXPECT_TRUE(fs::is_directory(fs::path(blocked) / "inner"));
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 2u);  // t.bin and blocked
  if (::geteuid() != 0) {
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(WriteFileReplacing(p, std::vector<uint8_t>{1, 2, 3}));
    ASSERT_EQ(ReadFileLimited(p, 10, got), ReadStatus::Ok);
    EXPECT_EQ(got, (std::vector<uint8_t>{7}));
  }
}

TEST_F(FilesTest, ReplacingThroughALinkReplacesTheFileItNames) {
  const std::string real = Path("real.bin");
  const std::string link = Path("link.bin");
  ASSERT_TRUE(WriteFileReplacing(real, std::vector<uint8_t>{1, 2, 3}));
  fs::create_symlink(real, link);
  ASSERT_TRUE(WriteFileReplacing(link, std::vector<uint8_t>{4, 5}));
  EXPECT_TRUE(fs::is_symlink(link));
  std::vector<uint8_t> got;
  ASSERT_EQ(ReadFileLimited(real, 10, got), ReadStatus::Ok);
  EXPECT_EQ(got, (std::vector<uint8_t>{4, 5}));
}

TEST_F(FilesTest, ReplaceIntoAMissingDirectoryFails) {
  EXPECT_FALSE(WriteFileReplacing(Path("no/such/dir/x.bin"), std::vector<uint8_t>{1}));
}

}  // namespace
}  // namespace tessera
