/*
 * Checks the conversions between names typed by the user, names of tree nodes and names on disk.
 * Node names are cut to eight characters, a dot and three more, while disk names must be UTF-8 and
 * stay inside their folder. Going to disk can refuse a name or add a "~" prefix; coming back
 * removes that prefix and cuts the name again.
 */
#include "shell/nodenames.h"

#include <gtest/gtest.h>

namespace tessera {
namespace {

TEST(NodeNames, RecortaNombreCutsToEightDotThree) {
  // The part before the dot and the part after it are cut separately, so "MyLongFileName.data"
  // becomes "MyLongFi.dat". A trailing dot is kept here, and an empty part before the dot is
  // accepted.
  const struct {
    const char* In;
    const char* Out;
  } kRows[] = {
      {"verylongname.text", "verylong.tex"},
      {"abcdefghij", "abcdefgh"},
      {"12345678.abcd", "12345678.abc"},
      {"123456789.ab", "12345678.ab"},
      {"a.b.c", "a.b.c"},
      {"MyLongFileName.data", "MyLongFi.dat"},
      {"README.TXT", "README.TXT"},
      {"name.", "name."},
      {".profile", ".pro"},
      {"", ""},
  };
  for (const auto& r : kRows) EXPECT_EQ(RecortaNombre(r.In), r.Out) << r.In;
}

TEST(NodeNames, EditedNamesTakeTheEightDotThreeForm) {
  // A name is cut even when it is not valid: "data file" comes back as "data fil" with Valid
  // false. Unlike the plain cut above, a trailing dot is dropped, which leaves "." empty and
  // therefore invalid.
  const struct {
    const char* Typed;
    const char* Name;
    bool Valid;
  } kRows[] = {
      {"longfilename.text", "longfile.tex", true},
      {"archive", "archive", true},
      {"name.", "name", true},
      {"LOGO.im0", "LOGO.im0", true},
      {"a+b_c.x", "a+b_c.x", true},
      {"directoryname", "director", true},
      {"12345678.abc", "12345678.abc", true},
      {"data file", "data fil", false},
      {".hidden", ".hid", false},
      {".", "", false},
      {"", "", false},
      {"caf\xE9", "caf\xE9", false},
      {"a/b", "a/b", false},
  };
  for (const auto& r : kRows) {
    const EditedName e = CutEditedName(r.Typed);
    EXPECT_EQ(e.Name, r.Name) << r.Typed;
    EXPECT_EQ(e.Valid, r.Valid) << r.Typed;
  }
}

TEST(NodeNames, DiskNamesNeverLeaveTheirFolder) {
  // Windows reserves device names such as COM1 with or without an extension, so a file of that
  // name gets a "~" in front. "COM" and "COMX" are not devices and pass unchanged. Separators, a
  // drive colon and control characters lead to refusal, not to replacement.
  const struct {
    const char* Text;
    bool IsFile;
    const char* Disk;  // null: refused
  } kRows[] = {
      {"LOGO.im0", true, "LOGO.im0"},
      {"COM1.bin", true, "~COM1.bin"},
      {"lpt9", true, "~lpt9"},
      {"COM1", false, "COM1"},  // directories keep their names
      {"COMX.bin", true, "COMX.bin"},
      {"COM", true, "COM"},
      {"caf\xE9.da0", true, "caf\xC3\xA9.da0"},  // the tree's code page, as UTF-8 on disk
      {"...", true, "..."},
      {"", true, nullptr},
      {".", false, nullptr},
      {"..", false, nullptr},
      {"../x", true, nullptr},
      {"a/b", true, nullptr},
      {"/etc", false, nullptr},
      {"..\\..\\x", true, nullptr},
      {"C:x", true, nullptr},
      {"tab\tname", true, nullptr},
      {"nl\n", true, nullptr},
      {"del\x7F", true, nullptr},
      {"c1\x81", true, nullptr},
  };
  for (const auto& r : kRows) {
    const std::optional<std::string> disk = DiskNameOfNode(r.Text, r.IsFile);
    if (r.Disk == nullptr) {
      EXPECT_FALSE(disk.has_value()) << r.Text << " -> " << disk.value_or("");
    } else {
      // The placeholder makes an unexpected refusal readable in the failure output and cannot
      // equal any expected name.
      EXPECT_EQ(disk.value_or("<refused>"), r.Disk) << r.Text;
    }
  }
  EXPECT_TRUE(IsSafeDiskName("~receiver.bin"));
  EXPECT_FALSE(IsSafeDiskName("~a/b"));
}

TEST(NodeNames, DiskNamesComeBackAsNodeNames) {
  // Exactly one leading "~" is removed, so "~~X" keeps its second one. Characters are converted
  // before they reach the tree: the three UTF-8 bytes of the euro sign become the single byte
  // \x80, and a character outside the code page becomes "?".
  const struct {
    const char* Disk;
    bool Lower;
    const char* Node;
  } kRows[] = {
      {"README.TXT", true, "readme.txt"},
      {"README.TXT", false, "README.TXT"},
      {"MyLongFileName.data", false, "MyLongFi.dat"},
      {"~COM1.bin", false, "COM1.bin"},
      {"~~X", false, "~X"},
      {"caf\xC3\xA9.da0", false, "caf\xE9.da0"},
      {"\xE2\x82\xAC.da0", false, "\x80.da0"},  // the euro sign has a place in the code page
      {"\xE4\xB8\xAD.da0", false, "?.da0"},     // other characters do not
  };
  for (const auto& r : kRows) EXPECT_EQ(NodeNameOfDiskName(r.Disk, r.Lower), r.Node) << r.Disk;
}

}  // namespace
}  // namespace tessera
