#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/panelfixture.h"
#include "fixtures/pngfile.h"
#include "fixtures/resourcefixture.h"
#include "resources/panel.h"

namespace tessera {
namespace {

using testing::PanelSpec;
using testing::StyleSpec;
using testing::WidgetSpec;

// Palette entry i of the scene palette as a hexadecimal digit; '?' for any other colour.
char Code(const PaletteEntries& palette, RgbColor c) {
  for (int i = 0; i < kPaletteEntries; ++i) {
    const TPaletteEntry& e = palette[static_cast<size_t>(i)];
    if (c == RgbColor{e.R, e.G, e.B}) return "0123456789ABCDEF"[i];
  }
  return '?';
}

// Glyphs all ink: 'A' 3 wide, 'B' 2 wide, 'C' 1 wide, in a font 4 rows high.
TFontRecord InkFont(const std::string& name, uint8_t size, uint8_t height) {
  TFontRecord f;
  f.Name = name;
  f.Size = size;
  f.Height = height;
  for (auto [code, width] : {std::pair{'A', 3}, {'B', 2}, {'C', 1}}) {
    TGlyph& g = f.Glyphs[static_cast<uint8_t>(code)];
    g.Width = static_cast<uint8_t>(width);
    g.Pixels.assign(static_cast<size_t>(width) * height, kInk);
  }
  return f;
}

// A panel in directory MENU of a small tree, drawn into a small raster.
class PanelRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    menu_ = testing::AddDirectory(tree_, "MENU");
    palette_ = testing::ScenePalette();
    fonts_.Count = 1;
    fonts_.Fonts[0] = InkFont("fnt", 10, 4);
  }
  TMHWPanel& Make(const PanelSpec& spec) {
    panel_ = TMHWPanel::Create(
        testing::AddPackedFile(tree_, menu_, "MAIN.pan", testing::PanelFile(spec)));
    EXPECT_TRUE(panel_);
    return *panel_;
  }
  // Draws every widget in order.
  void Draw(int width, int height, uint8_t style = 0, int language = 0, bool icons = true) {
    std::vector<int> all;
    for (size_t i = 0; i < panel_->Widgets.size(); ++i) all.push_back(static_cast<int>(i));
    panel_->Redraw(all, style, palette_, language, icons, &fonts_, width, height);
  }
  char At(int x, int y) const { return Code(palette_, panel_->Bitmap.PixelColor(x, y)); }
  // The pixels x0 to x1 of row y as palette digits.
  std::string Row(int y, int x0, int x1) const {
    std::string s;
    for (int x = x0; x <= x1; ++x) s += At(x, y);
    return s;
  }
  std::string Column(int x, int y0, int y1) const {
    std::string s;
    for (int y = y0; y <= y1; ++y) s += At(x, y);
    return s;
  }

  TNodeTree tree_;
  TTreeNode* menu_ = nullptr;
  PaletteEntries palette_{};
  TMHWFont fonts_;
  std::unique_ptr<TMHWPanel> panel_;
};

// A background of colour 7 over the raster, under the widgets given.
PanelSpec OnBackground(std::vector<WidgetSpec> widgets) {
  PanelSpec spec{.Fonts = {"fnt"}};
  spec.Widgets.push_back(
      {.Type = 1, .X2 = 575, .Y2 = 485, .FontSize = 10, .Styles = {{.Fill = 7}}, .Texts = {""}});
  for (WidgetSpec& w : widgets) {
    if (w.Texts.empty() && w.Type != 3) w.Texts = {""};
    if (w.FontSize == 0) w.FontSize = 10;
    spec.Widgets.push_back(std::move(w));
  }
  return spec;
}

TEST_F(PanelRenderTest, FillAndLineFrame) {
  Make(OnBackground({{.X1 = 5,
                      .Y1 = 5,
                      .X2 = 20,
                      .Y2 = 15,
                      .Styles = {{.Fill = 3, .Border = 4, .Type = 0, .Width1 = 2}}},
                     {.X1 = 24,
                      .Y1 = 5,
                      .X2 = 28,
                      .Y2 = 9,
                      .Styles = {{.Fill = 5, .Border = 4, .Type = 0, .Width1 = 0}}}}));
  Draw(32, 20);
  EXPECT_EQ(panel_->Bitmap.Width(), 32);
  EXPECT_EQ(panel_->Bitmap.Height(), 20);
  EXPECT_EQ(Row(5, 4, 21), "744444444444444447");
  EXPECT_EQ(Row(6, 4, 21), "744444444444444447");
  EXPECT_EQ(Row(7, 4, 21), "744333333333333447");
  EXPECT_EQ(Row(15, 4, 21), "744444444444444447");
  EXPECT_EQ(Column(12, 4, 16), "7443333333447");
  // A frame of width 0 draws nothing: the fill alone.
  EXPECT_EQ(Row(5, 23, 29), "7555557");
  EXPECT_EQ(Row(9, 23, 29), "7555557");
}

TEST_F(PanelRenderTest, BandsWiderThanTheRectangleReachPastItsEdges) {
  // Width 3 on rectangles two pixels high; the first lies on the raster's top row.
  Make(OnBackground({{.X1 = 2,
                      .Y1 = 0,
                      .X2 = 10,
                      .Y2 = 1,
                      .Styles = {{.Fill = 3, .Border = 4, .Type = 0, .Width1 = 3}}},
                     {.X1 = 2,
                      .Y1 = 8,
                      .X2 = 12,
                      .Y2 = 9,
                      .Styles = {{.Fill = 3, .Border = 4, .Type = 2, .Width1 = 3}}}}));
  Draw(16, 14);
  EXPECT_EQ(Column(5, 0, 4), "44477");
  EXPECT_EQ(Row(0, 1, 11), "74444444447");
  // The raised bevel: its light and dark bands are three rows deep around rows 8 and 9.
  EXPECT_EQ(Row(7, 1, 13), "7770000000777");
  EXPECT_EQ(Row(8, 1, 13), "7F000000000F7");
  EXPECT_EQ(Row(9, 1, 13), "7000000000007");
  EXPECT_EQ(Row(10, 1, 13), "777FFFFFFF777");
}

TEST_F(PanelRenderTest, BevelsAndCompositeBorders) {
  struct Row_ {
    uint8_t type;
    uint8_t w1, w2;
    int y;
    std::string row;  // columns 1 to 31
  };
  // The rectangle (2, 2)-(30, 20) with fill 3 and border colour 12; light white (F) and dark
  // black (0) swap for a sunken bevel.
  const auto n = [](int count, char c) { return std::string(static_cast<size_t>(count), c); };
  const Row_ rows[] = {
      {2, 3, 0, 2, "7" + n(29, 'F') + "7"},
      {2, 3, 0, 3, "7" + n(28, 'F') + "07"},
      {2, 3, 0, 10, "7FFF" + n(23, '3') + "0007"},
      {2, 3, 0, 20, "7" + n(29, '0') + "7"},
      {3, 3, 0, 10, "7000" + n(23, '3') + "FFF7"},
      {4, 2, 3, 10, "7FFCCC00" + n(15, '3') + "FFCCC007"},
      {5, 2, 3, 10, "700CCCFF" + n(15, '3') + "00CCCFF7"},
      {4, 2, 3, 5, "7FF" + n(25, 'C') + "007"},
      {4, 2, 0, 10, "7" + n(29, '3') + "7"},
  };
  for (const Row_& row : rows) {
    SCOPED_TRACE(::testing::Message() << "type " << int{row.type} << " row " << row.y);
    Make(OnBackground(
        {{.X1 = 2,
          .Y1 = 2,
          .X2 = 30,
          .Y2 = 20,
          .Styles = {
              {.Fill = 3, .Border = 12, .Type = row.type, .Width1 = row.w1, .Width2 = row.w2}}}}));
    Draw(34, 24);
    EXPECT_EQ(Row(row.y, 1, 31), row.row);
  }
}

TEST_F(PanelRenderTest, RoundedBorderLeavesTheCornersAsTheyWere) {
  struct Case {
    const char* what;
    StyleSpec style;
    char edge;   // colour of the outline
    char inner;  // just inside the outline, at the middle of the left edge
  };
  const Case cases[] = {
      {"border of width 3", {.Fill = 3, .Border = 12, .Type = 1, .Width1 = 3}, 'C', 'C'},
      {"border of width 1", {.Fill = 3, .Border = 12, .Type = 1, .Width1 = 1}, 'C', '3'},
      {"width 0: the fill colour alone", {.Fill = 3, .Border = 12, .Type = 1}, '3', '3'},
      {"same colours", {.Fill = 3, .Border = 3, .Type = 1, .Width1 = 4}, '3', '3'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make(OnBackground({{.X1 = 4, .Y1 = 3, .X2 = 40, .Y2 = 30, .Styles = {c.style}}}));
    Draw(46, 36);
    EXPECT_EQ(At(4, 3), '7');  // the corners show what lay below
    EXPECT_EQ(At(40, 3), '7');
    EXPECT_EQ(At(4, 30), '7');
    EXPECT_EQ(At(40, 30), '7');
    EXPECT_EQ(At(22, 3), c.edge);  // the middle of each edge is outline
    EXPECT_EQ(At(4, 16), c.edge);
    EXPECT_EQ(At(40, 16), c.edge);
    EXPECT_EQ(At(22, 30), c.edge);
    EXPECT_EQ(At(5, 16), c.inner);
    EXPECT_EQ(At(22, 16), '3');
    EXPECT_EQ(At(41, 16), '7');  // both corners of the rectangle are inside the shape
    EXPECT_EQ(At(22, 31), '7');
    for (int y = 3; y <= 30; ++y) {
      for (int x = 4; x <= 40; ++x) {
        ASSERT_EQ(At(x, y), At(44 - x, y)) << x << "," << y;
        ASSERT_EQ(At(x, y), At(x, 33 - y)) << x << "," << y;
      }
    }
  }
  // A width-3 band is three pixels deep.
  Make(OnBackground({{.X1 = 4,
                      .Y1 = 3,
                      .X2 = 40,
                      .Y2 = 30,
                      .Styles = {{.Fill = 3, .Border = 12, .Type = 1, .Width1 = 3}}}}));
  Draw(46, 36);
  EXPECT_EQ(Row(16, 3, 9), "7CCC333");
}

TEST_F(PanelRenderTest, StylesAndBrokenWidgets) {
  const std::vector<StyleSpec> three = {{.Fill = 3}, {.Fill = 4}, {.Fill = 5}};
  Make(OnBackground({{.X1 = 2, .Y1 = 2, .X2 = 5, .Y2 = 5, .Styles = {{.Fill = 9}}},
                     {.X1 = 8, .Y1 = 2, .X2 = 11, .Y2 = 5, .Styles = three},
                     {.X1 = 14, .Y1 = 2, .X2 = 17, .Y2 = 5, .Texts = {"AAA"}},
                     {.X1 = 22, .Y1 = 2, .X2 = 20, .Y2 = 5, .Styles = {{.Fill = 9}}},
                     {.X1 = 24, .Y1 = 5, .X2 = 28, .Y2 = 2, .Styles = {{.Fill = 9}}}}));
  Draw(32, 8, 2);
  EXPECT_EQ(At(3, 3), '9');                  // style 2 asked, style 0 drawn
  EXPECT_EQ(At(9, 3), '5');                  // style 2 drawn
  EXPECT_EQ(Row(3, 13, 18), "777777");       // no style: nothing, text neither
  EXPECT_EQ(Row(3, 19, 29), "77777777777");  // turned rectangles draw nothing
  Draw(32, 8, 1);
  EXPECT_EQ(At(9, 3), '4');
}

class PanelTextTest : public PanelRenderTest {
 protected:
  // Ink of the text colour 14 on fill 3 in the rectangle (10, 10)-(60, 30).
  void DrawText(const WidgetSpec& w, int language = 0) {
    WidgetSpec spec = w;
    spec.X1 = 10;
    spec.Y1 = 10;
    spec.X2 = 60;
    spec.Y2 = 30;
    spec.Styles = {{.Fill = 3, .Text = 14}};
    Make(OnBackground({spec}));
    Draw(70, 40, 0, language);
  }
  // The columns 10 to 60 of a row, ink as 'o' and fill as '.'.
  std::string Ink(int y) const {
    std::string s;
    for (int x = 10; x <= 60; ++x) s += At(x, y) == 'E' ? 'o' : At(x, y) == '3' ? '.' : '?';
    return s;
  }
  // The rows from 10 to 30 that hold ink.
  std::vector<int> InkRows() const {
    std::vector<int> rows;
    for (int y = 10; y <= 30; ++y) {
      if (Ink(y).find('o') != std::string::npos) rows.push_back(y);
    }
    return rows;
  }
  // The first column with ink, or -1.
  int FirstInk() const {
    for (int y = 10; y <= 30; ++y) {
      const size_t at = Ink(y).find('o');
      if (at != std::string::npos) return 10 + static_cast<int>(at);
    }
    return -1;
  }
};

TEST_F(PanelTextTest, LinePositionsByJustification) {
  struct Case {
    uint8_t justification;
    std::string text;
    int first;
  };
  // (60 - 10) / 2 - 21 / 2 + 10 = 25 for the seven-glyph line of width 21.
  const Case cases[] = {{0, "A", 12}, {1, "AAAAAAA", 25}, {1, "A", 34}, {2, "A", 55}, {3, "A", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.justification} << " " << c.text);
    DrawText({.Justification = c.justification, .Texts = {c.text}});
    EXPECT_EQ(FirstInk(), c.first);
    // One line, centred: (30 - 10) / 2 - 4 / 2 + 10 = 18.
    EXPECT_EQ(InkRows(), (std::vector<int>{18, 19, 20, 21}));
  }
  DrawText({.Justification = 0, .Texts = {"ABA"}});
  EXPECT_EQ(Ink(18), ".." + std::string(8, 'o') + std::string(41, '.'));
}

TEST_F(PanelTextTest, LinesOfAText) {
  struct Case {
    const char* what;
    uint8_t type;
    std::string text;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {"a line feed at the end starts no line", 4, "AB\n", {18, 19, 20, 21}},
      {"two lines from the top", 4, "AB\nBA", {11, 12, 13, 14, 15, 16, 17, 18}},
      {"an empty line between", 4, "A\n\nA", {11, 12, 13, 14, 19, 20, 21, 22}},
      {"an input box draws its first line", 3, "A\nB", {18, 19, 20, 21}},
      {"an enum box draws its first line", 8, "A\nB", {18, 19, 20, 21}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WidgetSpec w{.Type = c.type};
    if (c.type == 3) {
      w.Variable = c.text;  // an input box stores no text, so its variable shows
    } else {
      w.Texts = {c.text};
    }
    DrawText(w);
    EXPECT_EQ(InkRows(), c.rows);
  }
  DrawText({.Texts = {"AB\nBA"}});
  const std::string five = ".." + std::string(5, 'o') + std::string(44, '.');
  EXPECT_EQ(Ink(11), five);
  EXPECT_EQ(Ink(15), five);
}

TEST_F(PanelTextTest, WhichTextIsDrawn) {
  // The variable name wins over the texts; otherwise the text of the language asked for.
  const std::string b = ".." + std::string(2, 'o') + std::string(47, '.');
  DrawText({.Variable = "B", .Texts = {"AAA"}});
  EXPECT_EQ(Ink(18), b);
  WidgetSpec multi{.StatusBits = kStatusMultiLanguage, .Texts = {"A", "B"}};
  PanelSpec spec = OnBackground({});
  multi.X1 = 10;
  multi.Y1 = 10;
  multi.X2 = 60;
  multi.Y2 = 30;
  multi.FontSize = 10;
  multi.Styles = {{.Fill = 3, .Text = 14}};
  spec.LanguageMask = 3;
  spec.Widgets.push_back(multi);
  Make(spec);
  Draw(70, 40, 0, 1);
  EXPECT_EQ(Ink(18), b);
  Draw(70, 40, 0, 4);  // no text in language 4
  EXPECT_EQ(InkRows(), std::vector<int>{});
  Draw(70, 40, 0, 9);  // no such language
  EXPECT_EQ(InkRows(), std::vector<int>{});
}

TEST_F(PanelTextTest, GlyphsThatDoNotFitTheRectangleAreLeftOut) {
  // From column 10: C at 10, then A at 11, 14, 17 and 20; the last would end on column 22, the
  // rectangle's right edge, and is left out: a glyph must end before the right edge.
  WidgetSpec w{.X1 = 10,
               .Y1 = 10,
               .X2 = 22,
               .Y2 = 30,
               .Justification = 3,
               .FontSize = 10,
               .Styles = {{.Fill = 3, .Text = 14}},
               .Texts = {"CAAAA"}};
  Make(OnBackground({w}));
  Draw(30, 40);
  EXPECT_EQ(Row(18, 9, 23), "7EEEEEEEEEE3337");
  // One column wider, the last glyph fits.
  w.X2 = 23;
  Make(OnBackground({w}));
  Draw(30, 40);
  EXPECT_EQ(Row(18, 9, 24), "7" + std::string(13, 'E') + "37");
  // Text that would cross the raster's edge draws whole glyphs inside it.
  Make(OnBackground({{.X1 = 0,
                      .Y1 = 0,
                      .X2 = 40,
                      .Y2 = 7,
                      .Justification = 3,
                      .Styles = {{.Fill = 3, .Text = 14}},
                      .Texts = {"AAAAAAAAAAAAAAAAAAAA"}}}));
  Draw(20, 6);
  EXPECT_EQ(Row(2, 0, 19), "EEEEEEEEEEEEEEEEEEEE");
}

TEST_F(PanelRenderTest, FindFontMatchesNameAndSize) {
  fonts_.Count = 4;
  fonts_.Fonts[0] = InkFont("zzz", 1, 4);
  fonts_.Fonts[1] = InkFont("fnt", 10, 4);
  fonts_.Fonts[2] = InkFont("big", 12, 6);
  fonts_.Fonts[3] = InkFont("fnt", 12, 8);
  struct Case {
    uint8_t index;
    uint8_t size;
    int loaded;
    uint8_t font;
  };
  const Case cases[] = {{0, 10, 4, 1}, {0, 12, 4, 3}, {1, 12, 4, 2}, {1, 10, 4, 0},
                        {2, 10, 4, 0}, {3, 10, 4, 0}, {0, 12, 3, 0}, {0, 10, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.index} << " " << int{c.size} << " " << c.loaded);
    PanelSpec spec{.Widgets = {{.FontIndex = c.index, .FontSize = c.size, .Texts = {""}}},
                   .Fonts = {"fnt", "big", "FNT"}};
    Make(spec);
    fonts_.Count = c.loaded;
    EXPECT_EQ(panel_->FindFont(0, &fonts_), c.font);
  }
  EXPECT_EQ(panel_->FindFont(0, nullptr), 0);
  EXPECT_EQ(panel_->FindFont(7, &fonts_), 0);
  // The font found sets the line height: 8-row glyphs of "fnt" 12.
  fonts_.Count = 4;
  Make({.Widgets = {{.X1 = 10,
                     .Y1 = 10,
                     .X2 = 60,
                     .Y2 = 30,
                     .FontSize = 12,
                     .Styles = {{.Fill = 3, .Text = 14}},
                     .Texts = {"A"}}},
        .Fonts = {"fnt"}});
  Draw(70, 40);
  EXPECT_EQ(Column(12, 15, 25), "3EEEEEEEE33");
}

TEST_F(PanelRenderTest, RelativeCoordinatesMoveEveryWidgetButTheFirst) {
  PanelSpec spec{.Widgets = {{.Type = 1,
                              .X1 = 100,
                              .Y1 = 50,
                              .X2 = 300,
                              .Y2 = 200,
                              .Styles = {{.Fill = 7}},
                              .Texts = {""}}}};
  for (int i = 1; i <= 3; ++i) {
    spec.Widgets.push_back({.X1 = 10,
                            .Y1 = 10,
                            .X2 = 40,
                            .Y2 = 20,
                            .Styles = {{.Fill = static_cast<uint8_t>(i)}},
                            .Texts = {""}});
  }
  TMHWPanel& panel = Make(spec);
  panel.RelativeCoords = true;
  const Rect moved = panel.DrawingRect(3);
  EXPECT_EQ(std::vector<int>({moved.Left, moved.Top, moved.Right, moved.Bottom}),
            std::vector<int>({110, 60, 140, 70}));
  const Rect first = panel.DrawingRect(0);
  EXPECT_EQ(std::vector<int>({first.Left, first.Top, first.Right, first.Bottom}),
            std::vector<int>({100, 50, 300, 200}));
  panel.Redraw(std::vector<int>{0, 3}, 0, palette_, 0, true, &fonts_);
  EXPECT_EQ(Row(60, 108, 142), "77" + std::string(31, '3') + "77");
  EXPECT_EQ(At(99, 50), '0');
  EXPECT_EQ(At(100, 50), '7');
  EXPECT_EQ(At(10, 10), '0');
  panel.RelativeCoords = false;
  panel.Redraw(std::vector<int>{0, 3}, 0, palette_, 0, true, &fonts_);
  EXPECT_EQ(At(10, 10), '3');
  EXPECT_EQ(At(110, 60), '7');
}

TEST_F(PanelRenderTest, NothingIsDrawnOutsideTheRaster) {
  TMHWPanel& panel = Make(OnBackground({}));
  TWidget w = TMHWPanel::InitWidget(0, kWidgetButton);
  w.Styles = {{.FillColour = 3, .BorderColour = 4, .BorderType = 0, .BorderWidth1 = 2}};
  w.X1 = -10;
  w.Y1 = -5;
  w.X2 = 5;
  w.Y2 = 4;
  panel.Widgets.push_back(w);
  w.X1 = 15;
  w.Y1 = 6;
  w.X2 = 1000;
  w.Y2 = 900;
  w.Styles[0].BorderType = 4;
  w.Styles[0].BorderWidth2 = 3;
  panel.Widgets.push_back(w);
  w.Styles[0].BorderType = 1;
  w.Styles[0].BorderColour = 4;
  panel.Widgets.push_back(w);
  Draw(20, 10);
  EXPECT_EQ(Row(0, 0, 7), "33334477");
  EXPECT_EQ(Row(3, 0, 7), "44444477");
  EXPECT_EQ(At(0, 5), '7');
  // The rounded widget over the composite one, cut by the raster's bottom edge: its corner
  // shows the bevel below, then the outer band, the inner outline and the fill.
  EXPECT_EQ(Row(9, 14, 19), "7F4443");
  // Relative coordinates that move the widgets out of the raster altogether.
  panel.Widgets[0].X1 = 500;
  panel.RelativeCoords = true;
  Draw(20, 10);
  EXPECT_EQ(At(0, 0), '0');
  EXPECT_EQ(At(19, 9), '0');
}

class PanelPictureTest : public PanelRenderTest {
 protected:
  void SetUp() override {
    PanelRenderTest::SetUp();
    // A collection that does not match comes first; the one that does differs in case.
    testing::AddPackedFile(tree_, menu_, "OTHER.ico",
                           testing::IconCollectionFile(
                               {{.Name = "ARROW", .Width = 2, .Height = 1, .Pixels = {0x99}}}));
    testing::AddPackedFile(tree_, menu_, "mainico.ICO",
                           testing::IconCollectionFile(
                               {{.Name = "DOT", .Width = 2, .Height = 1, .Pixels = {0x11}},
                                {.Name = "ARROW",
                                 .Width = 4,
                                 .Height = 3,
                                 .Pixels = {0x12, 0x34, 0x56, 0x78, 0x0A, 0xBC}},
                                {.Name = "ODD", .Width = 3, .Height = 2, .Pixels = {0xCD, 0xEF}}}));
    // Images: MENU:LOGO in MENU and again in sub-directory MENU of GFX, later in tree order;
    // a file of another kind with the same key; SKY in GFX/BACK.
    testing::AddPackedFile(tree_, menu_, "LOGO.ima", testing::ImageFile(2, 1, {0x55}));
    testing::AddPackedFile(tree_, menu_, "LOGO.bin", testing::ImageFile(2, 1, {0x66}));
    TTreeNode* gfx = testing::AddDirectory(tree_, "GFX");
    TTreeNode* sub = AddNode(nullptr, 0, "MENU", gfx, tree_, NodeKind::Directory);
    testing::AddPackedFile(tree_, sub, "LOGO.IMZ",
                           testing::ImageFile(5, 2, {0x12, 0x34, 0x56, 0x78}));
    TTreeNode* back = AddNode(nullptr, 0, "BACK", gfx, tree_, NodeKind::Directory);
    testing::AddPackedFile(tree_, back, "SKY.ima", testing::ImageFile(2, 2, {0xAB, 0xCD}));
    // A file directly in the root names no image.
    testing::AddPackedFile(tree_, tree_.GetFirstNode(), "ROOT.ima",
                           testing::ImageFile(2, 1, {0x77}));
  }
  void DrawOne(uint8_t type, const std::string& text, const std::string& variable = "",
               bool icons = true, uint16_t x2 = 14) {
    PanelSpec spec = OnBackground({{.Type = type,
                                    .X1 = 10,
                                    .Y1 = 10,
                                    .X2 = x2,
                                    .Y2 = 13,
                                    .Styles = {{.Fill = 2, .Border = 8, .Type = 6}},
                                    .Variable = variable,
                                    .Texts = {text}}});
    spec.Icons = "MainIco";
    Make(spec);
    Draw(20, 16, 0, 0, icons);
  }
  // Rows 10 to 13, columns 9 to 15.
  std::string Box() const {
    std::string s;
    for (int y = 10; y <= 13; ++y) s += Row(y, 9, 15) + "\n";
    return s;
  }
};

const char kFillOnly[] = "7222227\n7222227\n7222227\n7222227\n";

TEST_F(PanelPictureTest, IconsComeFromTheCollectionBesideThePanel) {
  struct Case {
    const char* what;
    std::string text;
    std::string variable;
    bool icons;
    uint16_t x2;
    const char* box;
  };
  const Case cases[] = {
      // Entry 0 is transparent in the palette: icons are drawn opaque all the same.
      {"cut at the rectangle's right and bottom edges", "ARROW", "", true, 12,
       "7123777\n7567777\n70AB777\n7222777\n"},
      {"an odd width leaves the last column black", "ODD", "", true, 14,
       "7CD0227\n7EF0227\n7222227\n7222227\n"},
      {"the variable does not name the icon", "ARROW", "XYZ", true, 12,
       "7123777\n7567777\n70AB777\n7222777\n"},
      {"no icon of that name", "NONE", "", true, 14, kFillOnly},
      {"names compare with case", "arrow", "", true, 14, kFillOnly},
      {"icons not shown", "ARROW", "", false, 14, kFillOnly},
      {"no text", "", "", true, 14, kFillOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawOne(kWidgetIconBox, c.text, c.variable, c.icons, c.x2);
    EXPECT_EQ(Box(), c.box);
  }
  // Without a matching collection beside the panel nothing is drawn.
  PanelSpec spec = OnBackground({{.Type = kWidgetIconBox,
                                  .X1 = 10,
                                  .Y1 = 10,
                                  .X2 = 14,
                                  .Y2 = 13,
                                  .Styles = {{.Fill = 2}},
                                  .Texts = {"ARROW"}}});
  spec.Icons = "SKY";
  Make(spec);
  Draw(20, 16);
  EXPECT_EQ(Box(), kFillOnly);
}

TEST_F(PanelPictureTest, ImagesAreFoundByDirectoryAndNameWithoutCase) {
  struct Case {
    const char* what;
    std::string text;
    const char* box;
  };
  const Case cases[] = {
      // The later of the two MENU:LOGO images in tree order, 5 wide: its last column black.
      {"the last image of the name", "MENU:LOGO.rf4", "7123407\n7567807\n7222227\n7222227\n"},
      {"found without regard to case", "menu:logo.rf4", "7123407\n7567807\n7222227\n7222227\n"},
      {"in a sub-directory, under its own name", "BACK:SKY.rf4",
       "7AB2227\n7CD2227\n7222227\n7222227\n"},
      {"not under the top directory's name", "GFX:SKY.rf4", kFillOnly},
      {"a file in the root", "IMAGE.BIN:ROOT.rf4", kFillOnly},
      {"no such image", "MENU:NONE.rf4", kFillOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawOne(kWidgetWindow, c.text, "", false);
    EXPECT_EQ(Box(), c.box);
  }
}

TEST_F(PanelRenderTest, RedrawPaintsTheListInOrder) {
  TMHWPanel& panel =
      Make({.Widgets = {
                {.X1 = 2, .Y1 = 2, .X2 = 8, .Y2 = 8, .Styles = {{.Fill = 3}}, .Texts = {""}},
                {.X1 = 5, .Y1 = 5, .X2 = 12, .Y2 = 12, .Styles = {{.Fill = 4}}, .Texts = {""}}}});
  panel.Redraw(std::vector<int>{1, 0, -1, 2, 99}, 0, palette_, 0, true, &fonts_, 16, 14);
  EXPECT_EQ(Row(6, 0, 13), "00" + std::string(7, '3') + "4444" + "0");
  panel.Redraw(std::vector<int>{0, 1}, 0, palette_, 0, true, &fonts_, 16, 14);
  EXPECT_EQ(Row(6, 0, 13), "00333" + std::string(8, '4') + "0");
  panel.Redraw(std::vector<int>{}, 0, palette_, 0, true, &fonts_, 16, 14);
  EXPECT_EQ(Row(6, 0, 13), std::string(14, '0'));  // painted black first

  // Drawing one widget over the current picture.
  panel.DrawWidget(panel.Bitmap, 1, 0, palette_, 0, true, &fonts_);
  EXPECT_EQ(Row(6, 0, 13), "00000" + std::string(8, '4') + "0");
  panel.DrawWidget(panel.Bitmap, 5, 0, palette_, 0, true, &fonts_);  // no such widget

  // A copy into a larger bitmap keeps the rest of it; a smaller one is refused.
  Bitmap target(20, 20, 24);
  target.Fill(kWhite);
  ASSERT_TRUE(panel.CopyBitmapTo(target));
  EXPECT_EQ(target.PixelColor(6, 6), (RgbColor{128, 0, 0}));
  EXPECT_EQ(target.PixelColor(0, 0), kBlack);
  EXPECT_EQ(target.PixelColor(16, 0), kWhite);
  EXPECT_EQ(target.PixelColor(0, 14), kWhite);
  Bitmap small(15, 20, 24);
  small.Fill(kWhite);
  EXPECT_FALSE(panel.CopyBitmapTo(small));
  EXPECT_EQ(small.PixelColor(6, 6), kWhite);
  Bitmap indexed(20, 20, 4);
  EXPECT_FALSE(panel.CopyBitmapTo(indexed));
}

// The rich panel against the picture kept under tests/: a person can look at it, and
// scripts/regenerate-panel-golden.sh writes it anew when the drawing changes on purpose.
TEST(PanelGolden, RichPanelMatchesTheKeptPicture) {
  testing::PanelScene scene;
  testing::BuildRichScene(scene);
  auto panel = TMHWPanel::Create(scene.Panel);
  ASSERT_TRUE(panel);
  panel->Redraw(scene.List, 0, scene.Palette, 0, true, &scene.Fonts);
  const std::string golden =
      std::string(TESSERA_SOURCE_DIR) + "/tests/resources/golden/rich_panel.png";
  const std::optional<Bitmap> expected = testing::ReadPng(golden);
  ASSERT_TRUE(expected) << "cannot read " << golden;
  ASSERT_EQ(expected->Width(), panel->Bitmap.Width());
  ASSERT_EQ(expected->Height(), panel->Bitmap.Height());
  // What was drawn goes into the build directory, to look at beside the kept picture.
  std::filesystem::create_directories(TESSERA_PICTURE_DIR);
  const std::string actual = std::string(TESSERA_PICTURE_DIR) + "/rich_panel.png";
  EXPECT_TRUE(testing::WritePng(actual, panel->Bitmap));
  int differing = 0;
  for (int y = 0; y < expected->Height(); ++y) {
    for (int x = 0; x < expected->Width(); ++x) {
      if (!(expected->PixelColor(x, y) == panel->Bitmap.PixelColor(x, y))) ++differing;
    }
  }
  EXPECT_EQ(differing, 0) << "pixels differ from " << golden << "; the drawing is in " << actual;
}

}  // namespace
}  // namespace tessera
