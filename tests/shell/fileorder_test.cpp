/*
 * Checks the list that records the order of directories and files in an image, both its export and
 * its import. Export writes a SECTION line for a directory and a FILE line, with a name and a
 * path, for a file; import reads such a list, loads the files from beside it and replaces the tree
 * below the root. The tests cover a full round trip, files that cannot be had, and lists refused
 * before the tree is touched.
 */
#include "shell/fileorder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "firmware/pack.h"
#include "fixtures/externaltool.h"
#include "fixtures/resourcefixture.h"
#include "fixtures/tempdir.h"
#include "fixtures/treesession.h"
#include "shell/transfer.h"

namespace tessera {
namespace {

namespace fs = std::filesystem;
using fixtures::SampleFileBytes;
using fixtures::TreeSession;
using testing::TempDir;

// These are positions in the message table; expected texts are looked up there instead of being
// spelled out.
constexpr int kMsgCannotOpen = 3;
constexpr int kMsgNodeInUse = 11;
constexpr int kMsgTooManyDirs = 281;
constexpr int kMsgNotFound = 282;
constexpr int kMsgNotFoundHere = 283;

const fs::path kGolden = fs::path(TESSERA_SOURCE_DIR) / "tests" / "shell" / "golden";

// A golden file's bytes as text.
std::string Golden(const std::string& name) {
  const std::vector<uint8_t> bytes = testing::ReadWholeFile((kGolden / name).string());
  return std::string(bytes.begin(), bytes.end());
}

std::string AsText(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

// Two directories of three files, one of them named like a device; every file holds packed
// bytes, as in an image.
void BuildOrderedImage(TreeSession& s) {
  // The seed sets both length and content, from 40 + 13 = 53 bytes for the first file to 40 + 78 =
  // 118 for the sixth, so files swapped by mistake would not compare equal.
  TTreeNode* boot = s.AddDir(s.Root(), "boot");
  TTreeNode* menus = s.AddDir(s.Root(), "menus");
  uint32_t seed = 1;
  for (const auto& [dir, name] :
       std::vector<std::pair<TTreeNode*, std::string>>{{boot, "LOGO.im0"},
                                                       {boot, "COM2.dat"},
                                                       {boot, "a.pa0"},
                                                       {menus, "M.cl0"},
                                                       {menus, "longname.txt"},
                                                       {menus, "x"}}) {
    const std::vector<uint8_t> raw = SampleFileBytes(40 + 13 * seed, seed);
    s.AddFile(dir, name, testing::LiteralPack(raw));
    ++seed;
  }
}

// The tree below the root as "dir:file,file;dir:...".
std::string Shape(const TreeSession& s) {
  // Marks a file that sits directly below the root, so it cannot pass for an empty directory.
  std::string text;
  for (const TTreeNode* d = s.Root()->GetFirstChild(); d != nullptr; d = d->GetNextSibling()) {
    text += d->Text() + (d->IsFile() ? "(file)" : "") + ":" + TreeSession::Children(d) + ";";
  }
  return text;
}

TEST(FileOrderExport, WritesDirectoriesAndPaddedFileLines) {
  TreeSession s(false);
  BuildOrderedImage(s);
  TempDir dir("fileorder-export");
  const std::string list = dir.Path("order.tsl");
  ASSERT_TRUE(ExportFileOrder(s.Root(), s.fw.RootName, list));
  EXPECT_EQ(dir.Read("order.tsl"), Golden("fileorder_sample.tsl"));
  // Exporting only reads the image, so it must not count as a change.
  EXPECT_FALSE(s.app.FirmwareModified);
}

// Extracting the root with decompression writes the tree and the list beside it; importing the
// list into another image rebuilds the same tree, the stored bytes being the extracted ones, or
// those packed again under the option.
TEST(FileOrderImport, RoundTripsThroughAnExtraction) {
  for (const bool compress : {false, true}) {
    SCOPED_TRACE(compress ? "compressed" : "plain");
    TreeSession source(false);
    BuildOrderedImage(source);
    TempDir dir("fileorder-roundtrip");
    source.Select("");
    TreeCommandContext sctx = source.Ctx();
    const ExtractOutcome extracted =
        ExtractNode(sctx, dir.Dir(), true, [&](const std::string& folder, const std::string& n) {
          return ExportFileOrder(source.Root(), source.fw.RootName, folder + n);
        });
    ASSERT_TRUE(extracted.Failed.empty());
    // A device name such as COM2 cannot be used for a file on Windows, so the extracted file gets
    // a leading tilde; the list still has to give back the plain name, as the shape comparison
    // below shows.
    ASSERT_TRUE(fs::exists(dir.path() / "~receiver.bin" / "boot" / "~COM2.dat"));

    TreeSession target(false);
    // The target begins with a different tree, so equal shapes prove that the import replaced the
    // old content and did not add to it.
    fixtures::BuildSampleImage(target);
    target.app.Comprimirinsertandoarchivosdesdetslozub1 = compress;
    TreeCommandContext tctx = target.Ctx();
    const FileOrderImport result = ImportFileOrder(tctx, dir.Path("receiver.bin.tsl"));
    EXPECT_FALSE(result.Refused);
    EXPECT_TRUE(result.NotFound.empty());
    EXPECT_TRUE(target.prompt.Messages.empty());
    // The report file is made only when something is missing.
    EXPECT_FALSE(fs::exists(dir.path() / "NotFound.txt"));
    EXPECT_EQ(Shape(target), Shape(source));
    EXPECT_TRUE(target.app.FirmwareModified);
    for (const char* path : {"boot/LOGO.im0", "boot/COM2.dat", "menus/x"}) {
      // The source holds packed bytes, so they are unpacked to get what the extraction wrote to
      // disk.
      const std::vector<uint8_t> raw = UnpackData(source.At(path)->Data().Data).Data;
      const std::vector<uint8_t>& stored = target.At(path)->Data().Data;
      if (compress) {
        // With the option on, the stored bytes must differ from the plain ones and still unpack to
        // them.
        EXPECT_NE(stored, raw) << path;
        EXPECT_EQ(UnpackData(stored).Data, raw) << path;
      } else {
        EXPECT_EQ(stored, raw) << path;
      }
    }
    // The list has two SECTION and six FILE lines; the first is 1/8 = 12.5 percent, shown without
    // its fraction.
    EXPECT_EQ(target.status.front(), "Insertando archivos... 12%");  // line 1 of 8
    EXPECT_EQ(target.status.back(), "");
  }
}

// Lines whose file cannot be had stay out of the tree and are listed, in list order, in
// NotFound.txt beside the list; paths that leave the list's folder are among them.
TEST(FileOrderImport, ReportsMissingAndOutsideFiles) {
  TempDir dir("fileorder-hostile");
  dir.Write("lists/~fw/d/ok.bin", "good bytes");
  dir.Write("lists/~fw/d/empty.bin", "");
  dir.Write("secret.bin", "outside");
  dir.Write("lists/other/linked.bin", "behind a link");
  // The links lie inside the list's folder but lead elsewhere, one as a directory on the path and
  // one as the file itself. Checking the path's text alone would let both pass.
  fs::create_directory_symlink(dir.path() / "lists" / "other", dir.path() / "lists" / "~fw" / "ln");
  fs::create_symlink(dir.path() / "secret.bin", dir.path() / "lists" / "~fw" / "d" / "sl.bin");
  // Opening a pipe that has no writer normally waits for one, so the import has to recognise it as
  // no regular file before reading.
  ASSERT_EQ(mkfifo(dir.Path("lists/~fw/d/pipe").c_str(), 0600), 0);
  const std::string outside = dir.Path("secret.bin");
  // In order: a file that does not exist, a climb out at the start and one in mid-path, an
  // absolute path, a linked directory, a linked file, a pipe, and a directory in place of a file.
  const std::vector<std::string> rejected = {"~fw\\d\\gone.bin",
                                             "..\\secret.bin",
                                             "~fw\\..\\..\\secret.bin",
                                             outside,
                                             "~fw\\ln\\linked.bin",
                                             "~fw\\d\\sl.bin",
                                             "~fw\\d\\pipe",
                                             "~fw\\d"};
  // The first line names a file that exists but has no directory to go into, so it is reported as
  // well. Blank lines and comments are skipped, and the last line shows that forward slashes and a
  // bare line feed are accepted.
  std::string list =
      "FILE    early.bin    ~fw\\d\\ok.bin\r\n"  // before any directory
      "SECTION   d  \r\n"
      "\r\n"
      "; a comment\r\n"
      "FILE    ok.bin       ~fw\\d\\ok.bin\r\n"
      "FILE    empty.bin    ~fw/d/empty.bin\n";
  for (size_t i = 0; i < rejected.size(); ++i) {
    // The blanks after the path have to be trimmed: the expected report holds the paths without
    // them.
    list += "FILE    f" + std::to_string(i) + ".bin  " + rejected[i] + "  \r\n";
  }
  dir.Write("lists/order.tsl", list);

  TreeSession s(false);
  fixtures::BuildSampleImage(s);
  TreeCommandContext ctx = s.Ctx();
  const FileOrderImport result = ImportFileOrder(ctx, dir.Path("lists/order.tsl"));
  EXPECT_FALSE(result.Refused);
  EXPECT_EQ(Shape(s), "d:ok.bin,empty.bin;");
  EXPECT_EQ(AsText(s.At("d/ok.bin")->Data().Data), "good bytes");
  // An empty file must stay a file of size 0 and not turn into a directory or be reported as
  // missing.
  EXPECT_TRUE(s.At("d/empty.bin")->IsFile());
  EXPECT_EQ(s.At("d/empty.bin")->Data().Size, 0);

  // The report gives paths, not node names, so the early line appears under the path of ok.bin
  // although that file was also loaded successfully.
  std::string expected = "~fw\\d\\ok.bin\r\n";
  for (const std::string& path : rejected) expected += path + "\r\n";
  EXPECT_EQ(dir.Read("lists/NotFound.txt"), expected);
  EXPECT_EQ(result.NotFoundFile, dir.Path("lists/NotFound.txt"));
  // One message stands for all nine lines and points to the report.
  ASSERT_EQ(s.prompt.Messages.size(), 1u);
  EXPECT_EQ(s.prompt.Messages[0].Text, s.app.Messages[kMsgNotFound] + "\r\n\r\n" +
                                           s.app.Messages[kMsgNotFoundHere] + "\r\n" +
                                           dir.Path("lists/NotFound.txt"));
  // The file outside the list's folder keeps its content.
  EXPECT_EQ(dir.Read("secret.bin"), "outside");
}

TEST(FileOrderImport, AllFilesMissingLeavesEmptyDirectories) {
  TempDir dir("fileorder-missing");
  // The old report is longer than the new one, so any remainder of it would show if the file were
  // overwritten without being cut.
  dir.Write("NotFound.txt", "an older report that is longer than the new one\r\n");
  dir.Write("order.tsl",
            "SECTION a\r\nFILE    x.bin        ~fw\\a\\x.bin\r\nSECTION b\r\n"
            "FILE    y.bin        ~fw\\b\\y.bin\r\n");
  TreeSession s(false);
  fixtures::BuildSampleImage(s);
  TreeCommandContext ctx = s.Ctx();
  ImportFileOrder(ctx, dir.Path("order.tsl"));
  // A SECTION line makes its directory whether or not any of its files can be loaded, and missing
  // files do not stop the import.
  EXPECT_EQ(Shape(s), "a:;b:;");
  EXPECT_EQ(dir.Read("NotFound.txt"), "~fw\\a\\x.bin\r\n~fw\\b\\y.bin\r\n");
}

// A list refused before it starts leaves the tree as it was.
TEST(FileOrderImport, RefusedListsLeaveTheTreeWhole) {
  // Modified is the expected FirmwareModified flag: the first row sets it even though the tree
  // keeps its shape, while the others leave it clear.
  const struct {
    const char* Label;
    const char* List;  // null: no list file at all
    bool InUse;
    const char* Message;  // empty: a message-table text given by position below
    int Position;
    bool Modified;
  } kRows[] = {
      {"too many directories", "SECTION a\r\nSECTION b\r\nSECTION c\r\n", false, "",
       kMsgTooManyDirs, true},
      {"no directory", "FILE    x.bin  x.bin\r\nsome text\r\n", false,
       "\xA1 La lista no contiene ning\xFAn directorio !", 0, false},
      {"unreadable", nullptr, false, "", kMsgCannotOpen, false},
      {"editor open", "SECTION a\r\n", true, "", kMsgNodeInUse, false},
  };
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.Label);
    TempDir dir("fileorder-refused");
    if (r.List != nullptr) dir.Write("order.tsl", r.List);
    TreeSession s(false, 2);
    fixtures::BuildSampleImage(s);
    // One open editor on a single file is enough to refuse the import, because the import would
    // replace every node, that one included.
    if (r.InUse) s.inUse.push_back(s.At("DIR0/B.im0"));
    const std::string before = Shape(s);
    TreeCommandContext ctx = s.Ctx();
    const FileOrderImport result = ImportFileOrder(ctx, dir.Path("order.tsl"));
    EXPECT_TRUE(result.Refused);
    EXPECT_EQ(Shape(s), before);
    ASSERT_EQ(s.prompt.Messages.size(), 1u);
    // A row with its own Message is compared with that text, written in Windows-1252 bytes; the
    // others take theirs from the table at Position.
    EXPECT_EQ(s.prompt.Messages[0].Text,
              *r.Message != '\0' ? std::string(r.Message) : s.app.Messages[r.Position]);
    EXPECT_EQ(s.app.FirmwareModified, r.Modified);
  }
}

}  // namespace
}  // namespace tessera
