#include "platform/folderwriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/tempdir.h"

namespace tessera {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

bool Write(const FolderWriter& f, const std::string& name, const std::string& bytes) {
  return f.WriteFile(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(FolderWriter, WritesFilesAndFoldersInsideOnly) {
  TempDir dir("folderwriter");
  fs::create_directory(dir.path() / "chosen");
  const auto chosen = FolderWriter::Open(dir.Path("chosen"));
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->Path(), dir.Path("chosen") + "/");

  const auto sub = chosen->Subfolder("boot");
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(Write(*sub, "LOGO.im0", "picture"));
  EXPECT_EQ(dir.Read("chosen/boot/LOGO.im0"), "picture");
  // An existing folder is used as it is; an existing file gets the new bytes.
  const auto again = chosen->Subfolder("boot");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(Write(*again, "LOGO.im0", "new"));
  EXPECT_EQ(dir.Read("chosen/boot/LOGO.im0"), "new");
  EXPECT_EQ(chosen->Entry("boot"), FolderWriter::EntryKind::Folder);
  EXPECT_EQ(again->Entry("LOGO.im0"), FolderWriter::EntryKind::File);
  EXPECT_EQ(again->Entry("none"), FolderWriter::EntryKind::Missing);

  for (const std::string& bad :
       std::vector<std::string>{"", ".", "..", "../x", "a/b", std::string("a\0b", 3)}) {
    EXPECT_FALSE(Write(*chosen, bad, "x")) << bad;
    EXPECT_EQ(chosen->Subfolder(bad), nullptr) << bad;
  }
  EXPECT_FALSE(fs::exists(dir.path() / "x"));
  EXPECT_FALSE(fs::exists(dir.path() / "chosen" / "a"));

  // A folder name taken by a file, and a file name taken by a folder, stay as they were.
  EXPECT_EQ(sub->Subfolder("LOGO.im0"), nullptr);
  EXPECT_FALSE(Write(*chosen, "boot", "x"));
  EXPECT_TRUE(fs::is_directory(dir.path() / "chosen" / "boot"));
  EXPECT_EQ(FolderWriter::Open(dir.Path("missing")), nullptr);
}

TEST(FolderWriter, FollowsNoLinkBelowTheFolder) {
  TempDir dir("folderwriter");
  fs::create_directory(dir.path() / "chosen");
  fs::create_directory(dir.path() / "outside");
  dir.Write("outside/victim", "kept");
  fs::create_directory_symlink(dir.path() / "outside", dir.path() / "chosen" / "boot");
  fs::create_symlink(dir.path() / "outside" / "victim", dir.path() / "chosen" / "file");
  fs::create_symlink(dir.path() / "outside" / "new", dir.path() / "chosen" / "dangling");
  // A hard link to a file elsewhere: replacing it must not write into the other file.
  fs::create_hard_link(dir.path() / "outside" / "victim", dir.path() / "chosen" / "hard");

  const auto chosen = FolderWriter::Open(dir.Path("chosen"));
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->Subfolder("boot"), nullptr);
  EXPECT_EQ(chosen->Entry("boot"), FolderWriter::EntryKind::Other);
  EXPECT_FALSE(Write(*chosen, "file", "evil"));
  EXPECT_FALSE(Write(*chosen, "dangling", "evil"));
  EXPECT_TRUE(Write(*chosen, "hard", "replaced"));

  EXPECT_EQ(dir.Read("outside/victim"), "kept");
  EXPECT_FALSE(fs::exists(dir.path() / "outside" / "new"));
  EXPECT_EQ(dir.Read("chosen/hard"), "replaced");
  EXPECT_TRUE(fs::is_symlink(dir.path() / "chosen" / "file"));

  // The chosen folder itself may be a link: the user picked it.
  fs::create_directory_symlink(dir.path() / "outside", dir.path() / "picked");
  const auto picked = FolderWriter::Open(dir.Path("picked"));
  ASSERT_NE(picked, nullptr);
  EXPECT_TRUE(Write(*picked, "through", "ok"));
  EXPECT_EQ(dir.Read("outside/through"), "ok");
}

TEST(FolderWriter, NeverOpensAPipe) {
  TempDir dir("folderwriter");
  const std::string fifo = dir.Path("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto folder = FolderWriter::Open(dir.path().string());
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->Entry("pipe"), FolderWriter::EntryKind::Other);
  // Returns at once instead of waiting for a reader.
  EXPECT_FALSE(Write(*folder, "pipe", "x"));
}

}  // namespace
}  // namespace tessera
