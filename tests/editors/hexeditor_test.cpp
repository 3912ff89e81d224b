#include "editors/hexeditor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editors/editortestcontext.h"
#include "firmware/nodes.h"
#include "fixtures/pack_reference.h"
#include "fixtures/sample_bytes.h"
#include "fixtures/tempdir.h"
#include "platform/prompt.h"
#include "shell/appstate.h"

namespace tessera {
namespace {

using Bytes = std::vector<uint8_t>;

// The program around the editor with its built-in texts, and a small tree: a root, a directory
// and files.
struct Fixture {
  Fixture() {
    root = AddNode(nullptr, 0, "receiver.bin", nullptr, tree);
    dir = AddNode(nullptr, 0, "MENUS", root, tree, NodeKind::Directory);
  }
  TTreeNode* File(const std::string& name, const Bytes& bytes) {
    return AddNode(bytes.data(), static_cast<int32_t>(bytes.size()), name, dir, tree,
                   NodeKind::File);
  }
  std::unique_ptr<HexEditorDocument> Open(TTreeNode* node, bool decompress) {
    return HexEditorDocument::Open(context, node, decompress);
  }
  // Exactly one error box showing text.
  ::testing::AssertionResult ShowedError(const std::string& text) {
    if (prompt.Messages.size() != 1) {
      return ::testing::AssertionFailure() << prompt.Messages.size() << " messages shown";
    }
    const ScriptedPrompt::Shown m = prompt.Messages.front();
    prompt.Messages.clear();
    if (m.Icon != MsgIcon::Error || m.Buttons != MsgButtons::Ok) {
      return ::testing::AssertionFailure() << "not an error box with OK";
    }
    if (m.Text.rfind(text, 0) != 0) return ::testing::AssertionFailure() << "shown " << m.Text;
    return ::testing::AssertionSuccess();
  }

  testing::TestEditorContext context;
  ScriptedPrompt& prompt = context.prompt;
  AppState& app = context.app;
  TNodeTree& tree = context.tree;
  TTreeNode* root;
  TTreeNode* dir;
};

// A stream of n matches of distance 1 and length 64 at the very start: each is the 16 bits
// 0 000 0000 11 111111 and, with nothing before it, produces 64 zero bytes.
Bytes ZeroRuns(size_t n) {
  Bytes s;
  for (size_t i = 0; i < n; ++i) {
    s.push_back(0x00);
    s.push_back(0xFF);
  }
  return s;
}

TEST(HexEditorDocument, OpensTheStoredOrTheUnpackedBytes) {
  Fixture f;
  const Bytes plain = testing::TextBytes(3000, 3);
  const Bytes packed = testing::ReferencePackData(plain, 7);
  TTreeNode* node = f.File("TEXTS.mp0", packed);

  auto stored = f.Open(node, false);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->Document().AllBytes(), packed);
  EXPECT_FALSE(stored->Decompressed());
  auto unpacked = f.Open(node, true);
  ASSERT_NE(unpacked, nullptr);
  EXPECT_EQ(unpacked->Document().AllBytes(), plain);
  for (auto* s : {stored.get(), unpacked.get()}) {
    EXPECT_FALSE(s->Modified);
    EXPECT_EQ(s->Document().GetCursorPosition(), 0u);
    EXPECT_FALSE(s->Document().HasSelection());
    // Loading the bytes is no step that the window undoes.
    s->Undo();
    EXPECT_FALSE(s->Modified);
    EXPECT_EQ(s->Document().GetDataSize(), s == stored.get() ? packed.size() : plain.size());
  }
  EXPECT_EQ(stored->Caption(), "Editor Hexadecimal - MENUS:TEXTS.mp0");
  EXPECT_TRUE(f.prompt.Messages.empty());

  // Only files open.
  EXPECT_EQ(f.Open(f.dir, false), nullptr);
  EXPECT_EQ(f.Open(nullptr, true), nullptr);
}

TEST(HexEditorDocument, AnUnpackIsShownWholeOrRefused) {
  Fixture f;
  // 200 stream bytes that expand to 6400, more than thirty times their size: shown whole.
  TTreeNode* dense = f.File("DENSE.da0", ZeroRuns(100));
  auto s = f.Open(dense, true);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Document().AllBytes(), Bytes(6400, 0));

  // One run more than a document may hold: refused, no window.
  const size_t runs = kMaxHexDocument / 64 + 1;
  TTreeNode* huge = f.File("HUGE.da0", ZeroRuns(runs));
  EXPECT_EQ(f.Open(huge, true), nullptr);
  EXPECT_TRUE(f.ShowedError(kHexTextTooLargeToShow));
  // Exactly the limit still opens.
  TTreeNode* full = f.File("FULL.da0", ZeroRuns(runs - 1));
  auto whole = f.Open(full, true);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->Document().GetDataSize(), kMaxHexDocument);
}

TEST(HexEditorDocument, LayoutFromTheSettingsIsClamped) {
  struct Row {
    int bytesPerLine, columnWidth, lineShown, columnShown;
  };
  const Row rows[] = {
      {.bytesPerLine = 0, .columnWidth = 200, .lineShown = 16, .columnShown = 4},
      {.bytesPerLine = 200, .columnWidth = 0, .lineShown = 16, .columnShown = 4},
      {.bytesPerLine = 12, .columnWidth = 1, .lineShown = 12, .columnShown = 1},
      {.bytesPerLine = 32, .columnWidth = 2, .lineShown = 32, .columnShown = 2},
  };
  for (const Row& r : rows) {
    Fixture f;
    f.app.BytesPerLine = r.bytesPerLine;
    f.app.ColumnWidth = r.columnWidth;
    auto s = f.Open(f.File("A.da0", {1, 2, 3}), false);
    EXPECT_EQ(s->Document().BytesPerLine(), r.lineShown);
    EXPECT_EQ(s->Document().BytesPerColumn(), r.columnShown);
    s->Document().SetBytesPerLine(20);
    s->StoreSettings(700);
    EXPECT_EQ(f.app.BytesPerLine, 20);
    EXPECT_EQ(f.app.ColumnWidth, r.columnShown);
    EXPECT_EQ(f.app.HexEditorWidth, 700);
  }
  // A width the window refuses leaves the one it has.
  EXPECT_EQ(HexWindowWidth(600, kHexWindowWidth), kHexWindowWidth);
  EXPECT_EQ(HexWindowWidth(-5, kHexWindowWidth), kHexWindowWidth);
  EXPECT_EQ(HexWindowWidth(601, kHexWindowWidth), 601);
  EXPECT_EQ(HexWindowWidth(1200, kHexWindowWidth), 1200);
}

TEST(HexEditorDocument, StatusValues) {
  struct Row {
    Bytes selected;
    const char* bigEndian;
    const char* littleEndian;
  };
  const Row rows[] = {
      {.selected = {1, 2, 3, 4, 5}, .bigEndian = "33752069", .littleEndian = "67305985"},
      {.selected = {0xFF}, .bigEndian = "255", .littleEndian = "255"},
      {.selected = {0xFF, 0xFF, 0xFF, 0xFF}, .bigEndian = "-1", .littleEndian = "4294967295"},
      {.selected = {0x12, 0x34}, .bigEndian = "4660", .littleEndian = "13330"},
  };
  for (const Row& r : rows) {
    Fixture f;
    Bytes bytes = {0xEE};
    bytes.insert(bytes.end(), r.selected.begin(), r.selected.end());
    auto s = f.Open(f.File("A.da0", bytes), false);
    s->Document().SetSelStart(bytes.size() - 1);
    s->Document().SetSelEnd(1);
    const HexStatus st = s->Status();
    EXPECT_EQ(st.Position, "0000000" + std::to_string(bytes.size() - 1));
    EXPECT_EQ(st.BigEndian, r.bigEndian);
    EXPECT_EQ(st.LittleEndian, r.littleEndian);
  }
  // A long selection still shows the first four bytes as little-endian, whatever its length.
  Fixture f;
  Bytes big(256 + 2, 0);
  big[0] = 0x78;
  big[1] = 0x56;
  auto s = f.Open(f.File("B.da0", big), false);
  s->Document().SetSelStart(0);
  s->Document().SetSelEnd(255);
  EXPECT_EQ(s->Status().LittleEndian, "22136");
  // Nothing selected: only the position.
  s->Document().SetSelStart(0x101);
  const HexStatus none = s->Status();
  EXPECT_EQ(none.Position, "00000101");
  EXPECT_FALSE(none.BigEndian.has_value());
  EXPECT_FALSE(none.LittleEndian.has_value());
}

TEST(HexEditorDocument, ClipboardCommands) {
  Fixture f;
  auto s = f.Open(f.File("A.da0", {0x10, 0x20, 0x30, 0x40}), false);
  HexDocument& d = s->Document();
  // Nothing selected: copy gives nothing, so the clipboard keeps what it held.
  EXPECT_FALSE(s->Copy().has_value());
  d.SelectAll();
  EXPECT_FALSE(s->Modified);
  d.SetSelStart(1);
  d.SetSelEnd(2);
  EXPECT_EQ(s->Copy(), "2030");
  EXPECT_FALSE(s->Modified);

  EXPECT_EQ(s->Cut(), "2030");
  EXPECT_TRUE(s->Modified);
  EXPECT_EQ(d.AllBytes(), (Bytes{0x10, 0x40}));
  // A cut without a selection gives an empty text and changes no byte.
  EXPECT_EQ(s->Cut(), "");
  EXPECT_EQ(d.AllBytes(), (Bytes{0x10, 0x40}));

  // A paste at the caret inserts, and is no step that the window undoes.
  s->Modified = false;
  d.SetSelStart(1);
  s->Paste("dead-BE EF 1");
  EXPECT_TRUE(s->Modified);
  EXPECT_EQ(d.AllBytes(), (Bytes{0x10, 0xDE, 0xAD, 0xBE, 0xEF, 0x40}));
  s->Undo();
  EXPECT_EQ(d.AllBytes(), (Bytes{0x10, 0xDE, 0xAD, 0xBE, 0xEF, 0x40}));
  // A paste over a selection replaces it and can be undone.
  d.SetSelStart(1);
  d.SetSelEnd(4);
  s->Paste("01");
  EXPECT_EQ(d.AllBytes(), (Bytes{0x10, 0x01, 0x40}));
  s->Undo();
  EXPECT_EQ(d.AllBytes(), (Bytes{0x10, 0xDE, 0xAD, 0xBE, 0xEF, 0x40}));

  d.SetSelStart(0);
  d.SetSelEnd(1);
  s->Modified = false;
  s->Delete();
  EXPECT_TRUE(s->Modified);
  EXPECT_EQ(d.AllBytes(), (Bytes{0xAD, 0xBE, 0xEF, 0x40}));
  EXPECT_TRUE(f.prompt.Messages.empty());
}

TEST(HexEditorDocument, TypingMarksTheWindowModified) {
  Fixture f;
  auto s = f.Open(f.File("A.da0", {0x00, 0x00}), false);
  EXPECT_FALSE(s->Type('x'));
  EXPECT_FALSE(s->Modified);
  EXPECT_TRUE(s->Type('7'));
  EXPECT_TRUE(s->Modified);
  EXPECT_EQ(s->Document().AllBytes(), (Bytes{0x70, 0x00}));
  // Undo after typing a digit reverts that digit.
  s->Undo();
  EXPECT_EQ(s->Document().AllBytes(), (Bytes{0x00, 0x00}));
  s->Modified = false;
  s->Document().SetInCharField(true);
  EXPECT_TRUE(s->Type('x'));
  EXPECT_TRUE(s->Modified);
  EXPECT_EQ(s->Document().AllBytes(), (Bytes{'x', 0x00}));
}

TEST(HexEditorDocument, FindShowsTheMessageOnAMiss) {
  Fixture f;
  auto s = f.Open(f.File("A.da0", {'a', 'b', 'A', 'B', 0x00}), false);
  EXPECT_TRUE(s->Find("AB", FindMode::Text));
  EXPECT_EQ(s->Document().GetSelStart(), 0u);
  EXPECT_TRUE(s->Find("ab", FindMode::Text));
  EXPECT_EQ(s->Document().GetSelStart(), 2u);
  EXPECT_TRUE(f.prompt.Messages.empty());
  EXPECT_FALSE(s->Find("6162", FindMode::Hexadecimal));
  EXPECT_TRUE(f.ShowedError("\xA1 No se ha encontrado esa cadena !"));
  // The selection stays on the last hit.
  EXPECT_EQ(s->Document().GetSelStart(), 2u);
  EXPECT_EQ(s->Document().GetSelCount(), 2u);
  EXPECT_FALSE(s->Modified);
}

TEST(HexEditorDocument, SavingIntoTheNode) {
  struct Row {
    const char* what;
    bool decompress;
  };
  for (const Row& r : {Row{.what = "stored bytes", .decompress = false},
                       Row{.what = "unpacked bytes", .decompress = true}}) {
    Fixture f;
    const Bytes plain = testing::CodeLikeBytes(5000, 11);
    const Bytes packed = testing::ReferencePackData(plain, 7);
    TTreeNode* node = f.File("CODE.da0", r.decompress ? packed : plain);
    auto s = f.Open(node, r.decompress);

    // OK without an edit leaves the node and the image alone.
    s->Accept();
    EXPECT_FALSE(f.app.FirmwareModified) << r.what;
    EXPECT_EQ(node->Data().Data, r.decompress ? packed : plain) << r.what;

    s->Document().SetSelStart(10);
    s->Type('A');
    s->Type('b');
    Bytes edited = plain;
    edited[10] = 0xAB;
    s->Accept();
    EXPECT_FALSE(s->Modified) << r.what;
    EXPECT_TRUE(f.app.FirmwareModified) << r.what;
    const Bytes expected = r.decompress ? testing::ReferencePackData(edited, 7) : edited;
    EXPECT_EQ(node->Data().Data, expected) << r.what;
    EXPECT_EQ(node->Data().Size, static_cast<int32_t>(expected.size())) << r.what;
    EXPECT_TRUE(f.prompt.Messages.empty()) << r.what;
  }
}

TEST(HexEditorDocument, AnEmptiedBufferIsNeverSaved) {
  Fixture f;
  TTreeNode* node = f.File("A.da0", {1, 2, 3});
  auto s = f.Open(node, false);
  s->Document().SelectAll();
  s->Delete();
  // OK, and Yes in the close question, both refuse; the window shows the text and stays open.
  auto refusal = [&](const std::function<void()>& save) {
    try {
      save();
    } catch (const HexSaveRefused& e) {
      return std::string(e.what());
    }
    return std::string("<saved>");
  };
  EXPECT_EQ(refusal([&] { s->Accept(); }), kHexTextEmptyFile);
  f.prompt.Answers.push_back(MsgResult::Yes);
  EXPECT_EQ(refusal([&] { s->QueryClose(); }), kHexTextEmptyFile);
  EXPECT_TRUE(s->Modified);
  EXPECT_FALSE(f.app.FirmwareModified);
  EXPECT_EQ(node->Data().Data, (Bytes{1, 2, 3}));
  EXPECT_EQ(node->Data().Size, 3);
  // Typing a byte again makes the file savable.
  s->Type('5');
  EXPECT_EQ(refusal([&] { s->Accept(); }), "<saved>");
  EXPECT_EQ(node->Data().Data, (Bytes{0x50}));
}

TEST(HexEditorDocument, ImportAndExport) {
  Fixture f;
  const testing::TempDir tmp("hexsession");
  tmp.Write("in.bin", std::string("\x01\x02\x03\x04\x05", 5));
  f.app.LastOpenedDirectory = tmp.Dir();
  f.app.LastSavedDirectory = tmp.Dir() + "out";
  f.app.OpenDialog.DefaultExt = "pal";
  f.app.OpenDialog.FileName = "old.pal";
  auto s = f.Open(f.File("A.da0", {9}), false);

  f.prompt.OpenAnswers.push_back({.Accept = true, .FileName = tmp.Path("in.bin")});
  s->Import();
  ASSERT_EQ(f.prompt.OpenDialogsShown.size(), 1u);
  const FileDialogState& shown = f.prompt.OpenDialogsShown[0];
  EXPECT_EQ(shown.Filter, "Todos los archivos (*.*)|*.*");
  EXPECT_EQ(shown.FilterIndex, 1);
  EXPECT_EQ(shown.FileName, "");
  EXPECT_EQ(shown.InitialDir, tmp.Dir());
  // The default extension is not the import's to set.
  EXPECT_EQ(shown.DefaultExt, "pal");
  EXPECT_TRUE(s->Modified);
  EXPECT_EQ(s->Document().AllBytes(), (Bytes{1, 2, 3, 4, 5}));
  EXPECT_FALSE(s->Document().CanUndo());

  // A cancelled dialog changes nothing.
  s->Modified = false;
  s->Import();
  EXPECT_FALSE(s->Modified);

  // A file that cannot be read, and one larger than a document may hold.
  f.prompt.OpenAnswers.push_back({.Accept = true, .FileName = tmp.Path("missing.bin")});
  s->Import();
  EXPECT_TRUE(f.ShowedError(kHexTextCannotRead));
  std::filesystem::resize_file(tmp.Path("in.bin"), kMaxHexDocument + 1);
  f.prompt.OpenAnswers.push_back({.Accept = true, .FileName = tmp.Path("in.bin")});
  s->Import();
  EXPECT_TRUE(f.ShowedError(kHexTextTooLarge));
  EXPECT_FALSE(s->Modified);
  EXPECT_EQ(s->Document().GetDataSize(), 5u);

  f.prompt.SaveAnswers.push_back({.Accept = true, .FileName = tmp.Path("out.bin")});
  s->Export();
  ASSERT_EQ(f.prompt.SaveDialogsShown.size(), 1u);
  EXPECT_EQ(f.prompt.SaveDialogsShown[0].InitialDir, tmp.Dir() + "out");
  EXPECT_EQ(f.prompt.SaveDialogsShown[0].FilterIndex, 1);
  EXPECT_EQ(tmp.Read("out.bin"), std::string("\x01\x02\x03\x04\x05", 5));
  EXPECT_FALSE(s->Modified);
  // A directory is no file to write.
  f.prompt.SaveAnswers.push_back({.Accept = true, .FileName = tmp.Dir()});
  s->Export();
  EXPECT_TRUE(f.ShowedError(kHexTextCannotWrite));
}

}  // namespace
}  // namespace tessera
