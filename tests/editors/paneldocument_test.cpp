/*
 * Tests the panel editor's logic without a window: the lists of screens and widgets, the filter
 * and bounds behind the number fields, and the document that joins them. A spec is written out as
 * a panel file, put in a node and parsed back into a TMHWPanel, on which the free functions work
 * directly. The document adds a chosen screen, the list of widget indices shown on it and a
 * position in that list, so a position and a widget index can differ. Its edits set Modified, and
 * Ok writes the panel to the node.
 */
#include "editors/paneldocument.h"

#include <gtest/gtest.h>

#include "editors/editortestcontext.h"
#include "fixtures/panelfixture.h"
#include "fixtures/resourcefixture.h"

namespace tessera {
namespace {

using testing::PanelSpec;
using testing::WidgetSpec;

WidgetSpec Shown(uint32_t screens, uint8_t type = kWidgetTextBox) {
  WidgetSpec w;
  w.Type = type;
  w.X2 = 30;
  w.Y2 = 20;
  // Value is the visibility mask: bit n set means that the widget shows on screen n.
  w.Value = screens;
  w.Styles = {testing::StyleSpec{}};
  w.Texts = {""};
  return w;
}

std::unique_ptr<TMHWPanel> PanelOf(TNodeTree& tree, const PanelSpec& spec) {
  return TMHWPanel::Create(testing::AddResourceNode(tree, "MENU.pan", testing::PanelFile(spec)));
}

TEST(PanelLists, ScreensAndTheWidgetsTheyList) {
  TNodeTree tree;
  PanelSpec spec;
  // Bits 0 and 31, no bit, all 32 bits.
  spec.Widgets = {Shown(0x80000001u), Shown(0), Shown(0xFFFFFFFFu)};
  const auto panel = PanelOf(tree, spec);
  // Bit 31 becomes 1F because entries are hexadecimal. FF stands for widgets with no bit set; the
  // widget with all 32 bits adds no entry of its own, or every screen would be offered.
  EXPECT_EQ(ScreenEntries(*panel), (std::vector<std::string>{"00", "1F", "FF"}));
  EXPECT_EQ(WidgetsOnScreen(*panel, "00"), (std::vector<int>{0, 2}));
  EXPECT_EQ(WidgetsOnScreen(*panel, "1F"), (std::vector<int>{0, 2}));
  EXPECT_EQ(WidgetsOnScreen(*panel, "FF"), (std::vector<int>{1}));
  EXPECT_EQ(WidgetsOnScreen(*panel, "05"), (std::vector<int>{2}));  // all 32 bits
  EXPECT_EQ(WidgetsOnScreen(*panel, "zz"), (std::vector<int>{}));

  // Screens sort as text, and a panel shown everywhere still offers screen 00.
  TNodeTree tree2;
  PanelSpec spec2;
  spec2.Widgets = {Shown(0xFFFFFFFFu), Shown(1u << 10), Shown(1u << 3)};
  EXPECT_EQ(ScreenEntries(*PanelOf(tree2, spec2)), (std::vector<std::string>{"03", "0A"}));
  TNodeTree tree3;
  PanelSpec spec3;
  spec3.Widgets = {Shown(0xFFFFFFFFu)};
  EXPECT_EQ(ScreenEntries(*PanelOf(tree3, spec3)), (std::vector<std::string>{"00"}));
}

TEST(PanelFields, NumberFieldFilter) {
  struct Row {
    const char* text;
    int caret;
    const char* defaultText;
    bool hex;
    const char* shown;
    int newCaret;
  };
  // The caret moves back by the characters dropped before it: 1x2 with the caret after x becomes
  // 12 with the caret at 1. Empty text is replaced by the default with the caret at its end, and
  // hex digits come out in upper case.
  const Row rows[] = {
      {"1x2", 2, "FFFF", true, "12", 1}, {"", 0, "FFFF", true, "FFFF", 4},
      {"1ff", 3, "00", true, "1FF", 3},  {"abcdefg", 7, "00", true, "ABCDEF", 6},
      {"12a", 3, "0", false, "12", 2},   {"-5", 2, "100", false, "5", 1},
      {"", 0, "100", false, "100", 3},
  };
  for (const Row& row : rows) {
    const FilteredText f = EditarMetodo(row.text, row.caret, row.defaultText, row.hex);
    EXPECT_EQ(f.Text, row.shown) << row.text;
    EXPECT_EQ(f.Caret, row.newCaret) << row.text;
  }
  EXPECT_EQ(FieldHexValue("FFFF"), 65535u);
  // The value is not cut to a field's size, so a byte has to be masked out: 0x1FF & 0xFF is 255.
  EXPECT_EQ(FieldHexValue("1FF") & 0xFF, 255u);
  // Past 16 digits the first ones are pushed out; nothing overflows.
  EXPECT_EQ(FieldHexValue("1234567890ABCDEF12"), 0x34567890ABCDEF12u);
}

TEST(PanelFields, CoordinateFieldsKeepTheirBounds) {
  struct Row {
    const char* name;
    bool relative;
    int widget;
    CoordinateField field;
    int position, size;
    bool applied;
    std::string shown;
    int32_t x1, x2;  // widget's stored X1, X2 after (or Y1, Y2 for the vertical fields)
  };
  // Widget 0 at (0,0)-(99,99) or, for the rows that say so, (100,50)-(400,300); widget 1 stored
  // at (0,0)-(50,50) wide 51.
  const Row rows[] = {
      {"width 577 of widget 0 refused", false, 0, CoordinateField::Width, 0, 577, false, "100", 0,
       99},
      {"width 576 of widget 0", false, 0, CoordinateField::Width, 0, 576, true, "", 0, 575},
      {"width 0 refused", false, 0, CoordinateField::Width, 0, 0, false, "100", 0, 99},
      {"relative: right edge on widget 0's", true, 1, CoordinateField::X, 250, 51, true, "", 250,
       300},
      {"relative: one beyond", true, 1, CoordinateField::Width, 250, 52, false, "51", 0, 50},
      {"absolute: widget 0's right edge bounds a child", false, 1, CoordinateField::X, 350, 51,
       true, "", 350, 400},
      {"absolute: beyond it", false, 1, CoordinateField::X, 351, 51, false, "0", 0, 50},
      {"width 51 to 61", false, 1, CoordinateField::Width, 0, 61, true, "", 0, 60},
      {"relative width 51 to 61", true, 1, CoordinateField::Width, 0, 61, true, "", 0, 60},
      {"height of widget 0 below its children grows back", true, 0, CoordinateField::Height, 50, 10,
       true, "51", 50, 100},
      {"bottom beyond 485", false, 0, CoordinateField::Y, 400, 100, false, "50", 50, 300},
  };
  for (const Row& row : rows) {
    TNodeTree tree;
    PanelSpec spec;
    WidgetSpec w0 = Shown(1, kWidgetPanbox);
    const bool big =
        row.widget == 1 || row.field == CoordinateField::Height || row.field == CoordinateField::Y;
    w0.X1 = big ? 100 : 0;
    w0.Y1 = big ? 50 : 0;
    w0.X2 = big ? 400 : 99;
    w0.Y2 = big ? 300 : 99;
    WidgetSpec w1 = Shown(1);
    w1.X2 = 50;
    w1.Y2 = 50;
    spec.Widgets = {w0, w1};
    const auto panel = PanelOf(tree, spec);
    panel->RelativeCoords = row.relative;
    const std::vector<int> list{0, 1};
    const CoordinateResult r =
        ApplyCoordinate(*panel, list, row.widget, row.field, row.position, row.size);
    // Applied and a text in Shown can go together. Height 10 would end widget 0 at row 59, but
    // widget 1 reaches 50 + 50 = 100 on the screen, so the height becomes 100 - 50 + 1 = 51.
    EXPECT_EQ(r.Applied, row.applied) << row.name;
    EXPECT_EQ(r.Shown, row.shown) << row.name;
    const TWidget& w = panel->Widgets[static_cast<size_t>(row.widget)];
    const bool vertical = row.field == CoordinateField::Y || row.field == CoordinateField::Height;
    EXPECT_EQ(vertical ? w.Y1 : w.X1, row.x1) << row.name;
    EXPECT_EQ(vertical ? w.Y2 : w.X2, row.x2) << row.name;
  }
}

TEST(PanelFields, StylesAllowedByType) {
  EXPECT_EQ(MaxStyles(kWidgetButton), 3);
  EXPECT_EQ(MaxStyles(kWidgetIconBox), 3);
  EXPECT_EQ(MaxStyles(kWidgetWindow), 2);
  EXPECT_EQ(MaxStyles(kWidgetInputBox), 2);
  EXPECT_EQ(MaxStyles(kWidgetPanel), 1);
  EXPECT_EQ(MaxStyles(kWidgetPoList), 1);
  EXPECT_EQ(MaxStyles(0), 1);
}

// A tree with a directory MAIN holding the panel and a palette.
class PanelDocumentTest : public ::testing::Test {
 protected:
  std::unique_ptr<PanelDocument> Open(const PanelSpec& spec) {
    TTreeNode* dir = testing::AddDirectory(context_.tree, "MAIN");
    std::vector<testing::PaletteColour> colours(16);
    // The palette shares the panel's directory and its name before the dot, so the name pass of
    // the choice finds it. It has to be in the tree before Open runs.
    testing::AddPackedFile(context_.tree, dir, "menu.lut", testing::PaletteFile(colours));
    node_ = testing::AddPackedFile(context_.tree, dir, "menu.pan", testing::PanelFile(spec));
    return PanelDocument::Open(context_, *node_);
  }
  static PanelSpec Three() {
    PanelSpec spec;
    spec.Widgets = {Shown(1, kWidgetPanbox), Shown(1), Shown(1)};
    // Widget 0 reaches the raster's last column and row, and widget 2 ends five columns short of
    // the right edge, so a clone shifted by 10 runs into it.
    spec.Widgets[0].X2 = 575;
    spec.Widgets[0].Y2 = 485;
    spec.Widgets[2].X1 = 500;
    spec.Widgets[2].X2 = 570;
    return spec;
  }
  std::vector<uint8_t> NodeBytes() const { return node_->Data().Data; }

  testing::TestEditorContext context_;
  TTreeNode* node_ = nullptr;
};

TEST_F(PanelDocumentTest, OpensWithItsPaletteTheFirstScreenAndNoEdit) {
  const auto doc = Open(Three());
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->Palettes().Key(), "MAIN:menu.lut");
  EXPECT_EQ(doc->ScreenEntry(), "00");
  EXPECT_EQ(doc->List(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(doc->Selected(), 0);
  EXPECT_FALSE(doc->Modified);
  EXPECT_FALSE(doc->Loading);
  EXPECT_TRUE(context_.prompt.Messages.empty());
}

TEST_F(PanelDocumentTest, TouchCountsOnlyOutsideLoading) {
  const auto doc = Open(Three());
  {
    PanelDocument::LoadingScope filling(*doc);
    // While the scope lives, Touch is ignored, so filling fields from the panel does not mark it
    // as edited.
    doc->Touch();
    { PanelDocument::LoadingScope nested(*doc); }
    EXPECT_TRUE(doc->Loading);  // the nested scope put back what it found
    doc->Touch();
  }
  EXPECT_FALSE(doc->Modified);
  EXPECT_FALSE(doc->Loading);
  doc->Touch();
  EXPECT_TRUE(doc->Modified);
}

TEST_F(PanelDocumentTest, WidgetOperations) {
  const auto doc = Open(Three());
  // The first listed widget is neither deleted nor cloned.
  EXPECT_FALSE(doc->DeleteElement());
  EXPECT_FALSE(doc->CloneElement());
  EXPECT_FALSE(doc->Modified);

  doc->SelectPosition(2);
  ASSERT_TRUE(doc->CloneElement());
  EXPECT_TRUE(doc->Modified);
  EXPECT_EQ(doc->Position(), 3);
  // Both edges go back by the same 5 columns, so the copy keeps its width of 71: 510 - 5 = 505.
  const TWidget& copy = doc->Panel().Widgets[3];
  EXPECT_EQ(copy.X2, 575);  // pushed back from 580
  EXPECT_EQ(copy.X1, 505);

  doc->SelectPosition(1);
  ASSERT_TRUE(doc->DeleteElement());
  EXPECT_EQ(doc->Position(), 0);
  EXPECT_EQ(doc->Panel().Widgets.size(), 3u);

  doc->Modified = false;
  doc->SelectPosition(1);
  ASSERT_TRUE(doc->CreateElement(kWidgetButton));
  EXPECT_TRUE(doc->Modified);
  // The new widget goes in right behind the selected one, index 1 here, and takes the mask of the
  // current screen 00, which is bit 0.
  EXPECT_EQ(doc->Selected(), 2);
  EXPECT_EQ(doc->Panel().Widgets[2].Type, kWidgetButton);
  EXPECT_EQ(doc->Panel().Widgets[2].Visibility, 1u);

  // A move is an edit even when no field would show another text.
  doc->Modified = false;
  EXPECT_FALSE(doc->MoveElement(doc->Selected()));
  EXPECT_FALSE(doc->Modified);
  ASSERT_TRUE(doc->MoveElement(1));
  EXPECT_EQ(doc->Panel().Widgets[1].Type, kWidgetButton);
  // The move sets the position back to 0 and does not follow the widget.
  EXPECT_EQ(doc->Position(), 0);
  EXPECT_TRUE(doc->Modified);
}

TEST_F(PanelDocumentTest, CreatedUnderNoScreenIsShownOnNone) {
  PanelSpec spec = Three();
  spec.Widgets[1].Value = 0;
  const auto doc = Open(spec);
  ASSERT_EQ(doc->Screens(), (std::vector<std::string>{"00", "FF"}));
  // Entry 1 is FF, the widgets on no screen. A widget created there gets mask 0, so it stays in
  // the list it was created in; the old widget 2 moves to index 3.
  doc->SelectScreen(1);
  doc->AnadeElementos(0);
  ASSERT_EQ(doc->List(), (std::vector<int>{1}));
  ASSERT_TRUE(doc->CreateElement(kWidgetFrame));
  EXPECT_EQ(doc->Panel().Widgets[2].Visibility, 0u);
  EXPECT_EQ(doc->List(), (std::vector<int>{1, 2}));
  EXPECT_EQ(doc->Selected(), 2);
}

TEST_F(PanelDocumentTest, AnEmptyPanelOpensAndTakesANewWidget) {
  PanelSpec spec;
  const auto doc = Open(spec);
  ASSERT_TRUE(doc);
  // -1 means no selection: deleting is refused, and creating has no widget to insert behind, so
  // the new one becomes index 0.
  EXPECT_EQ(doc->Selected(), -1);
  EXPECT_FALSE(doc->DeleteElement());
  ASSERT_TRUE(doc->CreateElement(kWidgetPanbox));
  EXPECT_EQ(doc->Selected(), 0);
  doc->Ok();
  const auto again = TMHWPanel::Create(node_);
  ASSERT_EQ(again->Widgets.size(), 1u);
  EXPECT_EQ(again->Widgets[0].Type, kWidgetPanbox);
}

TEST_F(PanelDocumentTest, MoreThan183WidgetsWithTheOptionAreNotSaved) {
  context_.app.Limitarpanelescon183elementos1 = true;
  PanelSpec spec;
  for (int i = 0; i < 184; ++i) spec.Widgets.push_back(Shown(1));
  const auto doc = Open(spec);
  ASSERT_TRUE(doc);
  ASSERT_EQ(context_.prompt.Messages.size(), 1u);
  EXPECT_EQ(context_.prompt.Messages[0].Icon, MsgIcon::Warning);
  EXPECT_NE(context_.prompt.Messages[0].Text.find("183"), std::string::npos);
  const std::vector<uint8_t> before = NodeBytes();
  // The limit is tested before the node is written: the throw leaves its bytes and
  // FirmwareModified as they were.
  EXPECT_THROW(doc->Ok(), std::runtime_error);
  EXPECT_EQ(NodeBytes(), before);
  EXPECT_FALSE(context_.app.FirmwareModified);

  // Index 183 is the last of 184. Without it the count is 183, which is still allowed, and the
  // same document saves.
  doc->SelectPosition(183);
  ASSERT_TRUE(doc->DeleteElement());
  doc->Ok();
  EXPECT_TRUE(context_.app.FirmwareModified);
  EXPECT_EQ(TMHWPanel::Create(node_)->Widgets.size(), 183u);
}

TEST_F(PanelDocumentTest, WithoutTheOptionLargePanelsSave) {
  PanelSpec spec;
  for (int i = 0; i < 184; ++i) spec.Widgets.push_back(Shown(1));
  const auto doc = Open(spec);
  // With the option left at its default, 184 widgets bring neither the warning nor the throw.
  EXPECT_TRUE(context_.prompt.Messages.empty());
  EXPECT_NO_THROW(doc->Ok());
  EXPECT_EQ(TMHWPanel::Create(node_)->Widgets.size(), 184u);
}

}  // namespace
}  // namespace tessera
