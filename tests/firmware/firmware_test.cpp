#include "firmware/firmware.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "firmware/families.h"
#include "fixtures/loadsession.h"
#include "fixtures/pioneerimage.h"

namespace tessera {
namespace {

using Session = fixtures::LoadSession;

TEST(ReceiverTypes, TableInvariants) {
  const auto& types = ReceiverTypes();
  MessageTable builtins;
  builtins.LoadBuiltins();
  std::set<int> positions;
  for (size_t i = 0; i < types.size(); ++i) {
    const ReceiverType& t = types[i];
    SCOPED_TRACE(t.Description);
    // The filter index of the open dialog is the type.
    EXPECT_EQ(t.Type, static_cast<int>(i) + 1);
    EXPECT_EQ(FindReceiverType(t.Type), &t);
    // The filter text in the message table is the description, a bar and the pattern.
    EXPECT_EQ(builtins[t.MessagePosition], std::string(t.Description) + "|" + t.Pattern);
    EXPECT_TRUE(positions.insert(t.MessagePosition).second);
    // The CRC table lies in the last 1 KB of the blocks it covers.
    if (t.CrcTableOffset != 0) {
      EXPECT_EQ(t.CrcTableOffset, t.CrcBlockCount * 0x10000u - 0x400);
    } else {
      EXPECT_EQ(t.CrcBlockCount, 0);
    }
    // Patches carry no fonts; the fonts column and the flag agree except for type 16, whose
    // writer keeps its fonts although the font editor does not offer them.
    if (t.IsPatch) {
      EXPECT_FALSE(t.HasFonts);
    }
    if (t.Type != 16) {
      EXPECT_EQ(t.HasFonts, t.Fonts != FontReaderKind::ExternalFiles);
    }
  }
  EXPECT_EQ(FindReceiverType(0), nullptr);
  EXPECT_EQ(FindReceiverType(32), nullptr);

  std::set<int> crc, patches, derived;
  for (const ReceiverType& t : types) {
    if (t.CrcTableOffset != 0) crc.insert(t.Type);
    if (t.IsPatch) patches.insert(t.Type);
    if (t.BaseFromImage) derived.insert(t.Type);
  }
  EXPECT_EQ(crc, (std::set<int>{2, 3, 7, 22}));
  EXPECT_EQ(patches, (std::set<int>{4, 14, 15, 17, 18}));
  EXPECT_EQ(derived, (std::set<int>{7, 8, 11, 26, 28, 29, 30}));
  EXPECT_EQ(FindReceiverType(14)->BaseAddress, 0u);
  EXPECT_EQ(FindReceiverType(19)->BaseAddress2FromImage, true);
}

TEST(ReceiverTypes, SizeRulesOfThePioneerTypes) {
  for (const ReceiverType& t : ReceiverTypes()) {
    const uint32_t smallest = fixtures::SmallestPioneerSize(t.Type);
    if (smallest == 0) continue;
    SCOPED_TRACE(t.Type);
    EXPECT_TRUE(SizeAllowed(t, smallest));
    EXPECT_FALSE(SizeAllowed(t, smallest - 1));
    EXPECT_FALSE(SizeAllowed(t, LargestAllowedSize(t) + 1));
    EXPECT_LE(LargestAllowedSize(t), 0x200000u);
  }
}

TEST(ReceiverTypes, SizeRulesOfTheOtherFamiliesAreInTheTable) {
  struct Case {
    int Type;
    uint32_t Size;
    bool Allowed;
  };
  const Case cases[] = {
      // Compact and module-flash images: one size each.
      {7, 0x180000, true},
      {8, 0x180000, false},
      {8, 0x200000, true},
      {28, 0x180000, true},
      {11, 0x1FFFFF, false},
      {19, 0x200000, true},
      // Pioneer and Sony patches: multiples of 64 KB up to 512 KB.
      {4, 0x10000, true},
      {4, 0x80000, true},
      {4, 0x90000, false},
      {4, 0x18000, false},
      {4, 0, false},
      {15, 0x30000, true},
      {14, 0x200000, true},
      {14, 0x1F0000, false},
      // Sony images; the TS3 files are taken up to 2 MB with their block headers.
      {16, 0x200000, true},
      {24, 0x100000, true},
      {25, 0x200000, false},
      {26, 0x1A0000, true},
      {29, 0x200001, false},
      // Strong record files up to 256 records, Nokia and Asscom images up to 16 MB.
      {5, 256 * 0x10008, true},
      {21, 256 * 0x10008 + 1, false},
      {6, 0, true},
      {9, 0x1000000, true},
      {23, 0x1000001, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.Type << " size " << c.Size);
    EXPECT_EQ(SizeAllowed(*FindReceiverType(c.Type), c.Size), c.Allowed);
  }
}

TEST(FirmwareObject, TypesOutsideTheTableLoadNothingSilently) {
  for (int type : {0, -1, 32, 255, 1000}) {
    Session s;
    TFirmware fw("/nonexistent/file.bin", type, s.tree, s.app);
    EXPECT_FALSE(fw.Loaded);
    EXPECT_TRUE(s.prompt.Messages.empty());
    EXPECT_TRUE(s.tree.Empty());
    EXPECT_EQ(fw.Receiver(), nullptr);
    EXPECT_TRUE(fw.TypeFilter.empty());
    EXPECT_FALSE(fw.Save());
    EXPECT_TRUE(s.prompt.SaveDialogsShown.empty());
  }
}

TEST(FirmwareObject, ConstantsOfTheType) {
  Session s;
  TFirmware t7("/nonexistent/conax.bin", 7, s.tree, s.app);
  EXPECT_EQ(t7.FirmwareType, 7);
  EXPECT_EQ(t7.CrcTableOffset, 0x17FC00u);
  EXPECT_EQ(t7.CrcBlockCount, 24);
  EXPECT_EQ(t7.BaseAddress, 0x405002E4u);
  EXPECT_FALSE(t7.HasFonts);
  EXPECT_FALSE(t7.IsPatch);
  TFirmware t5("/nonexistent/strong.bin", 5, s.tree, s.app);
  EXPECT_EQ(t5.BaseAddress2, 0x9FC00000u);
  EXPECT_TRUE(t5.HasFonts);
  TFirmware t17("/nonexistent/patch.bin", 17, s.tree, s.app);
  EXPECT_TRUE(t17.IsPatch);
  EXPECT_EQ(t17.BaseAddress, 0x9FC90000u);
  EXPECT_EQ(t17.DirRecordOffset, 4);
}

TEST(FirmwareObject, FamiliesNotBuiltYetSayWhichType) {
  for (const ReceiverType& t : ReceiverTypes()) {
    // Every family has a row of its own, with both a loader and a writer or neither.
    const FamilyRow& family = FamilyOf(t.Family);
    EXPECT_EQ(family.Family, t.Family);
    EXPECT_EQ(family.Load == nullptr, family.Save == nullptr);
    if (family.Load != nullptr) continue;
    SCOPED_TRACE(t.Type);
    Session s;
    TFirmware fw("/nonexistent/x.bin", t.Type, s.tree, s.app);
    EXPECT_FALSE(fw.Loaded);
    ASSERT_EQ(s.prompt.Messages.size(), 1u);
    EXPECT_EQ(s.prompt.Messages[0].Icon, MsgIcon::Error);
    EXPECT_NE(s.prompt.Messages[0].Text.find(t.Description), std::string::npos);
    EXPECT_TRUE(s.tree.Empty());
  }
}

TEST(FirmwareObject, FilterTextInTheLanguageOfTheOpen) {
  Session s;
  s.app.Messages.Set(21, "Pioneer BCT-14xx firmware (RCU)|*.rcu");
  TFirmware fw("/nonexistent/a.rcu", 1, s.tree, s.app);
  s.app.Messages.Set(21, "later text|*.xyz");
  EXPECT_EQ(fw.TypeFilter, "Pioneer BCT-14xx firmware (RCU)|*.rcu");
}

TEST(FirmwareObject, SaveSetsUpTheDialogFromTheType) {
  struct Case {
    int Type;
    const char* Extension;
  };
  for (const Case& c :
       {Case{1, "rcu"}, Case{4, "rsc"}, Case{26, "sff"}, Case{2, "bin"}, Case{31, "bin"}}) {
    SCOPED_TRACE(c.Type);
    Session s;
    TFirmware fw("/nonexistent/x", c.Type, s.tree, s.app);
    s.app.LastSavedDirectory = "C:\\out\\";
    s.app.SaveDialog.FileName = "left over";
    s.app.SaveDialog.FilterIndex = 3;
    // Cancelled: False, and nothing else happens.
    EXPECT_FALSE(fw.Save());
    ASSERT_EQ(s.prompt.SaveDialogsShown.size(), 1u);
    const FileDialogState& shown = s.prompt.SaveDialogsShown[0];
    EXPECT_EQ(shown.Filter, s.app.Messages[FindReceiverType(c.Type)->MessagePosition]);
    EXPECT_EQ(shown.FilterIndex, 1);
    EXPECT_EQ(shown.DefaultExt, c.Extension);
    EXPECT_EQ(shown.InitialDir, "C:\\out\\");
    EXPECT_EQ(shown.FileName, "");
    // The closing dialog gives its directory back, without the trailing separator.
    EXPECT_EQ(s.app.LastSavedDirectory, "C:\\out");
    // An empty name counts as cancelled.
    s.prompt.SaveAnswers.push_back({true, "", 0, {}});
    EXPECT_FALSE(fw.Save());
    EXPECT_EQ(s.app.LastSavedDirectory, "C:\\out");
  }
}

TEST(FirmwareObject, SaveRunsTheWriterAndKeepsTheDirectory) {
  fixtures::PioneerImageOptions o;
  o.Type = 1;
  o.Directories = fixtures::SampleDirectories(1, {2});
  Session s;
  TFirmware fw("C:\\in\\a.rcu", 1, s.tree, s.app, fixtures::BuildPioneerImage(o).Bytes);
  ASSERT_TRUE(fw.Loaded);
  s.prompt.SaveAnswers.push_back({true, "D:\\firmware\\new.rcu", 0, {}});
  // A tree the writer refuses (directory 0 no longer carries the image's first name): the refusal
  // is reported as a failure, nothing is written, and the directory chosen is kept all the same.
  s.tree.SetText(s.tree.GetFirstNode()->Child(0), "OTHER");
  EXPECT_FALSE(fw.Save());
  ASSERT_EQ(s.prompt.Messages.size(), 1u);
  EXPECT_EQ(s.prompt.Messages[0].Icon, MsgIcon::Error);
  EXPECT_EQ(s.app.LastSavedDirectory, "D:\\firmware\\");
  s.prompt.SaveAnswers.push_back({true, "/home/user/images/new.rcu", 0, {}});
  EXPECT_FALSE(fw.Save());
  EXPECT_EQ(s.app.LastSavedDirectory, "/home/user/images/");
  s.prompt.SaveAnswers.push_back({true, "E:new.rcu", 0, {}});
  EXPECT_FALSE(fw.Save());
  EXPECT_EQ(s.app.LastSavedDirectory, "E:");
}

TEST(FirmwareObject, PathParts) {
  EXPECT_EQ(FileNameWithoutPath("C:\\a\\b.bin"), "b.bin");
  EXPECT_EQ(FileNameWithoutPath("/a/b\\c.bin"), "c.bin");
  EXPECT_EQ(FileNameWithoutPath("c.bin"), "c.bin");
  EXPECT_EQ(FileNameWithoutPath("dir/"), "");
  EXPECT_EQ(DirectoryOfPath("C:\\a\\b.bin"), "C:\\a\\");
  EXPECT_EQ(DirectoryOfPath("b.bin"), "");
}

}  // namespace
}  // namespace tessera
