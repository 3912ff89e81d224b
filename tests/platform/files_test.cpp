/*
 * Checks reading with a size limit and replacing a file as a whole, on a real directory that the
 * fixture creates and removes. The replacing tests look at more than the new bytes: a failure must
 * leave the old file and no temporary one, symbolic links must survive, and owner, group and mode
 * must carry over where the user may set them. Some checks depend on privileges: one part runs
 * only for ordinary users, and two tests need root.
 */
#include "platform/files.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tessera {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test programs that run at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("tessera-files-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // A test may have taken write permission from the directory and failed before the end; without
    // it the entries could not be removed.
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
  // The final argument asks for one extra zero byte after the data. It does not count towards the
  // limit, so a 3-byte file passes a limit of 3 and yields 4 bytes.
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
  // The new content is shorter, so leftovers of the old would show.
  ASSERT_TRUE(WriteFileReplacing(p, std::vector<uint8_t>{7}));
  std::vector<uint8_t> got;
  ASSERT_EQ(ReadFileLimited(p, 10, got), ReadStatus::Ok);
  EXPECT_EQ(got, (std::vector<uint8_t>{7}));
  // A target that cannot be replaced (a directory stands there) fails and leaves no temporary
  // file behind; this holds for root too, who may write into read-only directories.
  const std::string blocked = Path("blocked");
  // The inner entry makes the directory non-empty, so a rename cannot take its place.
  fs::create_directories(fs::path(blocked) / "inner");
  EXPECT_FALSE(WriteFileReplacing(blocked, std::vector<uint8_t>{1, 2, 3}));
  EXPECT_TRUE(fs::is_directory(fs::path(blocked) / "inner"));
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 2u);  // t.bin and blocked
  // Root is not bound by the mode bits. For others a directory without write permission admits no
  // new file, so the replacement fails although t.bin itself is writable.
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

TEST_F(FilesTest, ReplacingThroughADanglingLinkCreatesTheFileItNames) {
  fs::create_directories(dir_ / "data");
  fs::create_directories(dir_ / "links");
  struct Case {
    const char* name;
    std::string link;
    // A relative text counts from the directory of the link, not from the working directory:
    // "../data/up.bin" in links leads to data/up.bin.
    std::string points;  // what the link holds
    std::string named;   // the file that must receive the bytes
  };
  const Case cases[] = {
      {"absolute", Path("links/abs.bin"), Path("data/abs.bin"), Path("data/abs.bin")},
      {"relative, same directory", Path("links/same.bin"), "same-target.bin",
       Path("links/same-target.bin")},
      {"relative, other directory", Path("links/up.bin"), "../data/up.bin", Path("data/up.bin")},
      {"to another dangling link", Path("links/chain.bin"), "chain2.bin", Path("data/chain.bin")},
  };
  // The second link of the chain must stand before the loop saves through the first: chain.bin
  // leads to chain2.bin, and that to data/chain.bin.
  fs::create_symlink("../data/chain.bin", Path("links/chain2.bin"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_symlink(c.points, c.link);
    // Proves that the link dangles, so the bytes read later come from this save.
    ASSERT_FALSE(fs::exists(c.named));
    ASSERT_TRUE(WriteFileReplacing(c.link, std::vector<uint8_t>{6, 5, 4}));
    EXPECT_TRUE(fs::is_symlink(c.link));
    EXPECT_EQ(fs::read_symlink(c.link).string(), c.points);
    std::vector<uint8_t> got;
    ASSERT_EQ(ReadFileLimited(c.named, 10, got), ReadStatus::Ok);
    EXPECT_EQ(got, (std::vector<uint8_t>{6, 5, 4}));
  }
  EXPECT_TRUE(fs::is_symlink(Path("links/chain2.bin")));

  // Links that name each other lead to no file: nothing is written and both stay.
  fs::create_symlink("loop-b", Path("loop-a"));
  fs::create_symlink("loop-a", Path("loop-b"));
  EXPECT_FALSE(WriteFileReplacing(Path("loop-a"), std::vector<uint8_t>{1}));
  EXPECT_TRUE(fs::is_symlink(Path("loop-a")));
  EXPECT_TRUE(fs::is_symlink(Path("loop-b")));
}

TEST_F(FilesTest, ReplacingKeepsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  const std::string p = Path("owned.bin");
  ASSERT_TRUE(WriteFileReplacing(p, std::vector<uint8_t>{1}));
  // Numeric ids need no matching accounts. They differ from each other, so a swap of owner and
  // group would be noticed.
  ASSERT_EQ(::chown(p.c_str(), 12345, 12346), 0);
  ASSERT_EQ(::chmod(p.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileReplacing(p, std::vector<uint8_t>{2, 3}));
  struct stat st {};
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 12345u);
  EXPECT_EQ(st.st_gid, 12346u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  std::vector<uint8_t> got;
  ASSERT_EQ(ReadFileLimited(p, 10, got), ReadStatus::Ok);
  EXPECT_EQ(got, (std::vector<uint8_t>{2, 3}));
}

// A user other than root cannot give the new file away; the save still goes through, the file
// becomes the user's own and keeps its group when the user belongs to that group.
TEST_F(FilesTest, ReplacingAnotherUsersFileAsAPlainUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "becoming another user needs root";
  constexpr uid_t kUser = 12345;
  constexpr gid_t kOwnGroup = 12345;
  constexpr gid_t kSharedGroup = 12347;
  struct Case {
    const char* name;
    gid_t group;     // of the file before the save
    gid_t expected;  // after it
  };
  const Case cases[] = {
      {"a group of the user", kSharedGroup, kSharedGroup},
      {"a group the user is not in", 12348, kOwnGroup},
  };
  // The child process, no longer root, must be able to create files here.
  fs::permissions(dir_, fs::perms::all);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string p = Path("shared.bin");
    ASSERT_TRUE(WriteFileReplacing(p, std::vector<uint8_t>{1}));
    // Both cases use the same path, so owner, group and mode are set anew after the file is
    // written as root.
    ASSERT_EQ(::chown(p.c_str(), 12346, c.group), 0);
    ASSERT_EQ(::chmod(p.c_str(), 0666), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The change of user cannot be taken back, so it happens in a child. That leaves through
    // _exit, without running the parent's test cleanup, and reports by code: 0 saved, 1 save
    // failed, 2 user not changed.
    if (child == 0) {
      const gid_t groups[] = {kSharedGroup};
      // Groups come first and the user last, because after setuid the process lacks the right to
      // change its groups.
      const bool becameUser =
          ::setgroups(1, groups) == 0 && ::setgid(kOwnGroup) == 0 && ::setuid(kUser) == 0;
      ::_exit(!becameUser ? 2 : WriteFileReplacing(p, std::vector<uint8_t>{7, 8}) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "could not become the user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save failed";
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kUser);
    // A group the user belongs to is kept. For 12348 the user has no right to assign it, so the
    // file ends up with the user's own group.
    EXPECT_EQ(st.st_gid, c.expected);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    std::vector<uint8_t> got;
    ASSERT_EQ(ReadFileLimited(p, 10, got), ReadStatus::Ok);
    EXPECT_EQ(got, (std::vector<uint8_t>{7, 8}));
  }
}

TEST_F(FilesTest, ReplaceIntoAMissingDirectoryFails) {
  EXPECT_FALSE(WriteFileReplacing(Path("no/such/dir/x.bin"), std::vector<uint8_t>{1}));
}

}  // namespace
}  // namespace tessera
