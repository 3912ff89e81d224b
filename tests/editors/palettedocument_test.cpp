/*
 * Drives the palette editor's document from opening a node to writing it back. The fixture holds
 * an editor context whose prompt hands out queued dialog answers and records the dialogs and
 * messages shown, so an answer has to be queued before Import or Export is called. Edits and
 * imports change the document's sixteen entries and set Modified; Ok packs the entries into the
 * node, marks the firmware as modified, sends a notice and clears Modified. The node's content is
 * checked by unpacking it with a separate test decoder.
 */
#include "editors/palettedocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/editortestcontext.h"
#include "fixtures/pack_reference.h"
#include "fixtures/resourcefixture.h"
#include "fixtures/tempdir.h"

namespace tessera {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::PaletteColour;

std::vector<PaletteColour> SampleColours() {
  std::vector<PaletteColour> c;
  // Red stays within a byte, 15 * 16 + 1 = 241 at most, and no two entries share a red. Entry 3
  // gets mode 7, which lies outside the menu's 0 to 5.
  for (int i = 0; i < 16; ++i) {
    c.push_back({static_cast<uint8_t>(i * 16 + 1), static_cast<uint8_t>(255 - i * 7),
                 static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i == 3 ? 7 : i % 3)});
  }
  return c;
}

// The unpacked bytes that a node holds, by the test model of the decoder.
Bytes Unpacked(const TTreeNode* node) {
  return testing::ReferenceUnpackData(node->Data().Data, 1 << 16).Data;
}

class PaletteDocumentTest : public ::testing::Test {
 protected:
  std::unique_ptr<PaletteDocument> Open(const Bytes& raw) {
    // node_ moves to the new node at every call, so a later Unpacked(node_) reads the palette
    // opened last.
    node_ = testing::AddResourceNode(ctx_.tree, "MAIN.LUT", raw);
    return PaletteDocument::Open(ctx_, *node_);
  }
  void Write(const std::string& name, const std::string& bytes) { dir_.Write(name, bytes); }
  void Write(const std::string& name, const Bytes& bytes) {
    dir_.Write(name, std::string(bytes.begin(), bytes.end()));
  }
  // The next open dialog answered with a file of the scratch folder under a filter index.
  void Choose(const std::string& name, int filterIndex) {
    ctx_.prompt.OpenAnswers.push_back({true, dir_.Path(name), filterIndex, {}});
  }
  std::string JascText(int firstRed) const {
    std::string t = "JASC-PAL\r\n0100\r\n16\r\n";
    for (int i = 0; i < 16; ++i) t += std::to_string(firstRed + i) + " 2 3\r\n";
    return t;
  }
  Bytes Bmp(uint16_t bits) const {
    testing::BmpSpec s;
    s.Width = 2;
    s.Height = 1;
    s.Bits = bits;
    if (bits <= 8) {
      for (int i = 0; i < (1 << bits); ++i) {
        // The table has 2^bits entries, 16 for 4 bits and 256 for 8. Past i = 200 the third value
        // goes negative and the cast wraps it, 200 - 255 becoming 201.
        s.Table.push_back({static_cast<uint8_t>(i), 9, static_cast<uint8_t>(200 - i)});
      }
    }
    s.Rows = {Bytes(bits == 24 ? 6 : 1, 0)};
    return testing::BmpFile(s);
  }

  testing::TestEditorContext ctx_;
  TTreeNode* node_ = nullptr;
  testing::TempDir dir_{"palettedocument"};
};

TEST_F(PaletteDocumentTest, APaletteOfAnotherSizeOpensNothing) {
  // Sixteen entries of four bytes make 64, so these are the nearest wrong sizes on either side.
  for (size_t size : {size_t{63}, size_t{65}}) {
    ctx_.prompt.Messages.clear();
    const Bytes raw(size, 1);
    EXPECT_EQ(Open(raw), nullptr) << size;
    ASSERT_EQ(ctx_.prompt.Messages.size(), 1u);
    EXPECT_EQ(ctx_.prompt.Messages[0].Icon, MsgIcon::Error);
    // A hex escape swallows every hex digit that follows it, so the space after the first escape
    // and the o after the second are what end them.
    EXPECT_EQ(ctx_.prompt.Messages[0].Text, "\xA1 La paleta no tiene el tama\xF1o correcto !");
    EXPECT_EQ(Unpacked(node_), raw) << "the node stays as it was";
  }
  ctx_.prompt.Messages.clear();
  EXPECT_NE(Open(testing::PaletteFile(SampleColours())), nullptr);
  EXPECT_TRUE(ctx_.prompt.Messages.empty());
}

TEST_F(PaletteDocumentTest, ModeHandlersFormOneTable) {
  auto doc = Open(testing::PaletteFile(SampleColours()));
  ASSERT_TRUE(doc);
  // A stored mode outside the menu shows as it stands.
  EXPECT_EQ(doc->ModeLabel(3), "Modo 7");
  struct Row {
    int k, entry, mode;
  };
  // k is entry * 6 + mode: 22 = 3 * 6 + 4 sets entry 3 to mode 4, and 95 is the last valid value.
  // The first row sets the mode that entry 0 already has and still counts as an edit.
  for (const Row& r : {Row{0, 0, 0}, Row{5, 0, 5}, Row{6, 1, 0}, Row{22, 3, 4}, Row{95, 15, 5}}) {
    doc->Modified = false;
    doc->ModeHandler(r.k);
    EXPECT_EQ(doc->Entries()[r.entry].Mode, r.mode) << r.k;
    EXPECT_TRUE(doc->Modified) << r.k;
  }
  EXPECT_EQ(doc->ModeLabel(3), "Modo 4");
  EXPECT_THROW(doc->ModeHandler(96), std::out_of_range);
}

TEST_F(PaletteDocumentTest, AColourSplitsIntoItsBytesAndAlwaysCountsAsAnEdit) {
  auto doc = Open(testing::PaletteFile(SampleColours()));
  ASSERT_TRUE(doc);
  // Red is the lowest byte: 0x00336699 gives R 0x99, G 0x66, B 0x33. The mode is not part of the
  // value and stays.
  doc->SetColour(9, 0x00336699u);
  EXPECT_EQ(doc->Entries()[9], (TPaletteEntry{0x99, 0x66, 0x33, SampleColours()[9].Mode}));
  doc->Modified = false;
  const TPaletteEntry e = doc->Entries()[2];
  doc->SetColour(2, uint32_t{e.R} | uint32_t{e.G} << 8 | uint32_t{e.B} << 16);
  EXPECT_EQ(doc->Entries()[2], e);
  EXPECT_TRUE(doc->Modified);
}

TEST_F(PaletteDocumentTest, TheFilterIndexPicksTheReader) {
  Write("colours.pal", JascText(100));
  Write("colours.bmp", Bmp(4));
  Write("deep.bmp", Bmp(8));
  struct Row {
    const char* file;
    int filterIndex;
    bool imports;
    std::string message;
  };
  const Row rows[] = {
      {"colours.pal", 1, true, ""},
      {"colours.bmp", 2, true, ""},
      // The extension plays no part: a bitmap under the JASC filter reaches the JASC reader.
      {"colours.bmp", 1, false, "\xA1 Archivo PAL incorrecto !"},
      {"deep.bmp", 2, false, "\xA1 El Bitmap tiene que tener 16 colores solamente !"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file + std::string(" ") + std::to_string(row.filterIndex));
    ctx_.prompt.Messages.clear();
    auto doc = Open(testing::PaletteFile(SampleColours()));
    ASSERT_TRUE(doc);
    const PaletteEntries before = doc->Entries();
    ctx_.app.LastOpenedDirectory = dir_.path().string();
    // A name and a filter left by an earlier dialog must not reach this one: Import shows an empty
    // name and filter 1 again.
    ctx_.app.OpenDialog.FileName = "left over.pal";
    ctx_.app.OpenDialog.FilterIndex = 2;
    Choose(row.file, row.filterIndex);
    EXPECT_EQ(doc->Import(), row.imports);
    EXPECT_EQ(doc->Modified, row.imports);
    const FileDialogState& shown = ctx_.prompt.OpenDialogsShown.back();
    EXPECT_EQ(shown.Filter, "Paleta JASC (PAL)|*.pal|Archivo Bitmap (BMP)|*.bmp");
    EXPECT_EQ(shown.FilterIndex, 1);
    EXPECT_EQ(shown.DefaultExt, "pal");
    EXPECT_EQ(shown.FileName, "");
    EXPECT_EQ(shown.InitialDir, dir_.path().string());
    if (row.imports) {
      EXPECT_TRUE(ctx_.prompt.Messages.empty());
      // Neither kind of file brings a mode along, so an import sets mode 1 throughout, over
      // whatever the entries held.
      for (const TPaletteEntry& e : doc->Entries()) EXPECT_EQ(e.Mode, 1);
      EXPECT_NE(doc->Entries(), before);
    } else {
      ASSERT_EQ(ctx_.prompt.Messages.size(), 1u);
      EXPECT_EQ(ctx_.prompt.Messages[0].Icon, MsgIcon::Error);
      EXPECT_EQ(ctx_.prompt.Messages[0].Text, row.message);
      EXPECT_EQ(doc->Entries(), before);
    }
  }
}

TEST_F(PaletteDocumentTest, AHalfReadPaletteFileChangesNothing) {
  std::string text = JascText(10);
  // The bad line is the fifth colour, 10 + 4, so four good ones come before it. A reader that
  // stored colours as it went would leave those four changed.
  text.replace(text.find("14 2 3"), 6, "14 x 3");
  Write("broken.pal", text);
  auto doc = Open(testing::PaletteFile(SampleColours()));
  ASSERT_TRUE(doc);
  const PaletteEntries before = doc->Entries();
  Choose("broken.pal", 1);
  EXPECT_FALSE(doc->Import());
  EXPECT_EQ(doc->Entries(), before);
  EXPECT_FALSE(doc->Modified);
  // OK afterwards writes the palette as it was.
  doc->Ok();
  EXPECT_EQ(Unpacked(node_), testing::PaletteFile(SampleColours()));
}

TEST_F(PaletteDocumentTest, ACancelledDialogChangesNothing) {
  auto doc = Open(testing::PaletteFile(SampleColours()));
  ASSERT_TRUE(doc);
  ctx_.prompt.OpenAnswers.push_back({false, "", 0, {}});
  EXPECT_FALSE(doc->Import());
  // An accepted dialog with an empty file name counts as cancelled too.
  ctx_.prompt.SaveAnswers.push_back({true, "", 0, {}});
  doc->Export();
  EXPECT_FALSE(doc->Modified);
  EXPECT_TRUE(ctx_.prompt.Messages.empty());
}

TEST_F(PaletteDocumentTest, ExportWritesTheColoursAndKeepsTheFileName) {
  auto doc = Open(testing::PaletteFile(SampleColours()));
  ASSERT_TRUE(doc);
  ctx_.app.LastSavedDirectory = dir_.path().string();
  // Unlike Import, Export keeps the earlier file name; the filter index still goes back to 1.
  ctx_.app.SaveDialog.FileName = "earlier.pal";
  ctx_.app.SaveDialog.FilterIndex = 3;
  ctx_.prompt.SaveAnswers.push_back({true, dir_.Path("out.pal"), 0, {}});
  doc->Export();
  const FileDialogState& shown = ctx_.prompt.SaveDialogsShown.back();
  EXPECT_EQ(shown.Filter, "Paleta JASC (PAL)|*.pal");
  EXPECT_EQ(shown.FilterIndex, 1);
  EXPECT_EQ(shown.DefaultExt, "pal");
  EXPECT_EQ(shown.FileName, "earlier.pal");
  EXPECT_EQ(shown.InitialDir, dir_.path().string());
  const std::string text = dir_.Read("out.pal");
  // The header is 10 + 6 + 4 = 20 characters; the 21st is the red value 1 of entry 0.
  ASSERT_EQ(text.substr(0, 21), "JASC-PAL\r\n0100\r\n16\r\n1");
  EXPECT_NE(text.find("\r\n17 248 3\r\n"), std::string::npos);
  EXPECT_FALSE(doc->Modified);
  // The exported file imports back to the same colours.
  Choose("out.pal", 1);
  ASSERT_TRUE(doc->Import());
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(doc->Entries()[i].R, SampleColours()[i].R);
    EXPECT_EQ(doc->Entries()[i].B, SampleColours()[i].B);
  }
}

TEST_F(PaletteDocumentTest, OkWritesTheEditedPaletteIntoTheNode) {
  auto doc = Open(testing::PaletteFile(SampleColours()));
  ASSERT_TRUE(doc);
  // 26 is entry 4, mode 2; its mode was 4 % 3 = 1, so the change is visible in the node.
  doc->ModeHandler(6 * 4 + 2);
  doc->SetColour(0, 0x00010203u);
  doc->Ok();
  std::vector<PaletteColour> expected = SampleColours();
  expected[4].Mode = 2;
  expected[0].R = 3;
  expected[0].G = 2;
  expected[0].B = 1;
  EXPECT_EQ(Unpacked(node_), testing::PaletteFile(expected));
  EXPECT_TRUE(ctx_.app.FirmwareModified);
  EXPECT_EQ(ctx_.notices, std::vector<std::string>{"palette image.bin:MAIN.LUT"});
  EXPECT_FALSE(doc->Modified);
}

}  // namespace
}  // namespace tessera
