/*
 * Tests the saving and closing rules that editors inherit from EditorDocument, using a subclass
 * that counts its saves. GuardarDatos lets the subclass write the node, marks the image as
 * modified and sends a change notice chosen by the editor kind. Ok saves without asking and clears
 * Modified, while QueryClose asks only when there are edits and saves only on Yes. The context
 * records notices and messages so that the tests can count them.
 */
#include "editors/editordocument.h"

#include <gtest/gtest.h>

#include "editors/editortestcontext.h"

namespace tessera {
namespace {

using testing::TestEditorContext;

// A document whose save writes a recognisable byte into the node, counting the saves.
class CountingDocument : public EditorDocument {
 public:
  using EditorDocument::EditorDocument;
  int saves = 0;

 protected:
  void SaveToNode() override {
    ++saves;
    // The first save writes 0xA1, which differs from the 0x11 the fixture starts with, so the byte
    // tells whether a save reached the node.
    const uint8_t b[1] = {static_cast<uint8_t>(0xA0 + saves)};
    SetNodeBytes(nodoAbierto, b, 1);
  }
};

struct Fixture {
  // Builds image.bin, basic and PAL.lut as a chain. The middle level is needed because the
  // resource key joins the parent's name and the node's own.
  Fixture() {
    TTreeNode* root = AddNode(nullptr, 0, "image.bin", nullptr, ctx.tree);
    dir = AddNode(nullptr, 0, "basic", root, ctx.tree);
    const uint8_t b[1] = {0x11};
    file = AddNode(b, 1, "PAL.lut", dir, ctx.tree);
  }
  TestEditorContext ctx;
  TTreeNode* dir = nullptr;
  TTreeNode* file = nullptr;
};

TEST(EditorDocument, CaptionAndKeyNameTheParentAndTheNode) {
  Fixture f;
  EXPECT_EQ(ResourceKey(*f.file), "basic:PAL.lut");
  // The second argument stands between title and key. This title already ends in a dash, so a
  // space is enough; the next one needs the whole " - ".
  EXPECT_EQ(EditorCaption("Paleta de colores -", " ", *f.file),
            "Paleta de colores - basic:PAL.lut");
  EXPECT_EQ(EditorCaption("Editor de clases", " - ", *f.file), "Editor de clases - basic:PAL.lut");
}

TEST(EditorDocument, SavingSendsTheNoticeOfItsKind) {
  struct Row {
    EditorKind kind;
    std::vector<std::string> notices;
  };
  // Palette and image notices carry the full key, the icon notice only the node's name, and the
  // hex and class editors send none.
  const Row rows[] = {
      {EditorKind::Palette, {"palette basic:PAL.lut"}},
      {EditorKind::Image, {"image basic:PAL.lut"}},
      {EditorKind::IconCollection, {"icon PAL.lut"}},
      {EditorKind::Hex, {}},
      {EditorKind::Class, {}},
  };
  for (const Row& row : rows) {
    Fixture f;
    CountingDocument doc(f.ctx, row.kind, *f.file);
    // The notice goes out after the node holds the new bytes and the image is marked.
    f.ctx.app.FirmwareModified = false;
    doc.GuardarDatos();
    EXPECT_EQ(f.ctx.notices, row.notices) << static_cast<int>(row.kind);
    EXPECT_EQ(doc.saves, 1);
    EXPECT_EQ(f.file->Data().Data[0], 0xA1);
    EXPECT_TRUE(f.ctx.app.FirmwareModified);
  }
}

TEST(EditorDocument, OkSavesEvenWithoutEditsAndClearsTheFlag) {
  // Unlike closing, Ok saves even when Modified is false, so both cases expect one save and one
  // notice.
  for (bool edited : {false, true}) {
    Fixture f;
    CountingDocument doc(f.ctx, EditorKind::Palette, *f.file);
    doc.Modified = edited;
    doc.Ok();
    EXPECT_EQ(doc.saves, 1);
    EXPECT_FALSE(doc.Modified);
    EXPECT_TRUE(f.ctx.app.FirmwareModified);
    EXPECT_EQ(f.ctx.notices.size(), 1u);
    // Nothing is asked: after OK the window closes without a question.
    EXPECT_TRUE(doc.QueryClose());
    EXPECT_TRUE(f.ctx.prompt.Messages.empty());
  }
}

TEST(EditorDocument, TheCloseQuestionDecidesSavingAndClosing) {
  struct Row {
    const char* name;
    MsgResult answer;
    bool closes;
    bool saves;
  };
  const Row rows[] = {
      {"yes", MsgResult::Yes, true, true},
      {"no", MsgResult::No, true, false},
      {"cancel", MsgResult::Cancel, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fixture f;
    CountingDocument doc(f.ctx, EditorKind::Image, *f.file);
    doc.Modified = true;
    // The answer has to be queued before QueryClose, which asks and acts on it within the same
    // call.
    f.ctx.prompt.Answers = {row.answer};
    EXPECT_EQ(doc.QueryClose(), row.closes);
    ASSERT_EQ(f.ctx.prompt.Messages.size(), 1u);
    EXPECT_EQ(f.ctx.prompt.Messages[0].Icon, MsgIcon::Confirmation);
    EXPECT_EQ(f.ctx.prompt.Messages[0].Buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(f.ctx.prompt.Messages[0].Text, "\xBF Guardar los cambios ?");
    EXPECT_EQ(doc.saves, row.saves ? 1 : 0);
    // After No or Cancel the node still holds its first byte, 0x11.
    EXPECT_EQ(f.file->Data().Data[0], row.saves ? 0xA1 : 0x11);
    EXPECT_EQ(f.ctx.app.FirmwareModified, row.saves);
    EXPECT_EQ(f.ctx.notices.size(), row.saves ? 1u : 0u);
    // Only a save clears the flag: after Cancel the next close asks again.
    EXPECT_EQ(doc.Modified, !row.saves);
  }
}

TEST(EditorDocument, WithoutEditsClosingAsksNothing) {
  Fixture f;
  CountingDocument doc(f.ctx, EditorKind::Palette, *f.file);
  EXPECT_TRUE(doc.QueryClose());
  EXPECT_TRUE(f.ctx.prompt.Messages.empty());
  EXPECT_EQ(doc.saves, 0);
  EXPECT_FALSE(f.ctx.app.FirmwareModified);
}

}  // namespace
}  // namespace tessera
