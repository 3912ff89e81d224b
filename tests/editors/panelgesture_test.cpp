#include "editors/panelgesture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fixtures/panelfixture.h"
#include "fixtures/resourcefixture.h"

namespace tessera {
namespace {

using testing::PanelSpec;
using testing::WidgetSpec;

WidgetSpec Box(uint8_t type, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
  WidgetSpec w;
  w.Type = type;
  w.X1 = x1;
  w.Y1 = y1;
  w.X2 = x2;
  w.Y2 = y2;
  w.Value = 1;  // screen 0
  w.Styles = {testing::StyleSpec{}};
  w.Texts = {""};
  return w;
}

// Widget 0 a panel box at the given rectangle; widget 1 stored at (10,10)-(40,29), 20 rows high;
// widget 2 stored at (20,25)-(200,200), overlapping widget 1 in (20..40, 25..29).
struct Scene {
  explicit Scene(Rect w0 = {100, 50, 400, 300}, bool relative = false) {
    PanelSpec spec;
    spec.Widgets = {
        Box(kWidgetPanbox, static_cast<uint16_t>(w0.Left), static_cast<uint16_t>(w0.Top),
            static_cast<uint16_t>(w0.Right), static_cast<uint16_t>(w0.Bottom)),
        Box(kWidgetTextBox, 10, 10, 40, 29), Box(kWidgetTextBox, 20, 25, 200, 200)};
    node = testing::AddResourceNode(tree, "MENU.pan", testing::PanelFile(spec));
    panel = TMHWPanel::Create(node);
    panel->RelativeCoords = relative;
  }
  Rect Stored(int i) const {
    const TWidget& w = panel->Widgets[static_cast<size_t>(i)];
    return {w.X1, w.Y1, w.X2, w.Y2};
  }
  TNodeTree tree;
  TTreeNode* node = nullptr;
  std::unique_ptr<TMHWPanel> panel;
  std::vector<int> list{0, 1, 2};
};

::testing::AssertionResult SameRect(const Rect& a, const Rect& b) {
  if (a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << a.Left << "," << a.Top << ")-(" << a.Right << "," << a.Bottom << ") instead of ("
         << b.Left << "," << b.Top << ")-(" << b.Right << "," << b.Bottom << ")";
}

TEST(PanelGesture, PressPicksTheTopmostWidgetAndTheEdgeBand) {
  struct Row {
    const char* name;
    int x, y;
    int position;
    GrabbedEdge edge;
    CanvasCursor cursor;
  };
  // Absolute mode: widget 1 at (10,10)-(40,29), widget 2 at (20,25)-(200,200).
  const Row rows[] = {
      {"2 below the top edge", 25, 12, 1, GrabbedEdge::Top, CanvasCursor::SizeNorthSouth},
      {"3 below the top edge", 15, 13, 1, GrabbedEdge::None, CanvasCursor::Arrow},
      {"on the bottom band", 15, 22, 1, GrabbedEdge::None, CanvasCursor::Arrow},
      {"left edge", 10, 20, 1, GrabbedEdge::Left, CanvasCursor::SizeWestEast},
      {"2 inside the left edge", 12, 20, 1, GrabbedEdge::Left, CanvasCursor::SizeWestEast},
      {"3 inside the left edge", 13, 20, 1, GrabbedEdge::None, CanvasCursor::Arrow},
      {"corner: the top wins", 10, 10, 1, GrabbedEdge::Top, CanvasCursor::SizeNorthSouth},
      {"overlap: the later widget", 30, 28, 2, GrabbedEdge::None, CanvasCursor::Arrow},
      {"bottom edge of the later one", 100, 198, 2, GrabbedEdge::Bottom,
       CanvasCursor::SizeNorthSouth},
      {"right edge", 199, 100, 2, GrabbedEdge::Right, CanvasCursor::SizeWestEast},
      {"widget 0 around nothing", 300, 280, 0, GrabbedEdge::None, CanvasCursor::Arrow},
      {"outside every widget", 500, 400, -1, GrabbedEdge::None, CanvasCursor::Arrow},
  };
  for (const Row& row : rows) {
    Scene s;
    CanvasGesture g;
    const CanvasGesture::PressResult r = g.Press(*s.panel, s.list, row.x, row.y);
    EXPECT_EQ(r.Position, row.position) << row.name;
    EXPECT_EQ(r.Edge, row.edge) << row.name;
    EXPECT_EQ(r.Cursor, row.cursor) << row.name;
    EXPECT_EQ(g.Busy, row.position >= 0 && row.edge == GrabbedEdge::None) << row.name;
    EXPECT_FALSE(g.Moved) << row.name;
  }
}

TEST(PanelGesture, PressOffsetsComeFromTheRectangleHit) {
  Scene s;
  CanvasGesture g;
  g.Press(*s.panel, s.list, 25, 20);
  EXPECT_EQ(g.OffsetLeft, 15);
  EXPECT_EQ(g.OffsetTop, 10);
  EXPECT_EQ(g.OffsetRight, 15);
  EXPECT_EQ(g.OffsetBottom, 9);
  // In relative mode the same widget lies at (110,60)-(140,79) on the screen.
  Scene r(Rect{100, 50, 400, 300}, true);
  EXPECT_EQ(g.Press(*r.panel, r.list, 115, 61).Position, 1);
  EXPECT_EQ(g.OffsetLeft, 5);
  EXPECT_EQ(g.OffsetTop, 1);
}

// One press, one move with the left button down, the selected widget's stored rectangle after.
struct GestureRow {
  const char* name;
  bool relative;
  Rect w0;
  int step;
  int pressX, pressY;
  int moveX, moveY;
  int widget;  // the widget whose stored rectangle is checked
  Rect stored;
};

void RunGestures(std::span<const GestureRow> rows) {
  for (const GestureRow& row : rows) {
    Scene s(row.w0, row.relative);
    CanvasGesture g;
    const auto pressed = g.Press(*s.panel, s.list, row.pressX, row.pressY);
    ASSERT_GE(pressed.Position, 0) << row.name;
    const int selected = s.list[static_cast<size_t>(pressed.Position)];
    ASSERT_EQ(selected, row.widget) << row.name;
    EXPECT_TRUE(g.Move(*s.panel, s.list, selected, row.step, row.moveX, row.moveY)) << row.name;
    EXPECT_TRUE(g.Moved) << row.name;
    EXPECT_TRUE(SameRect(s.Stored(row.widget), row.stored)) << row.name;
    g.Release();
    EXPECT_FALSE(g.Busy || g.Moved || g.Edge != GrabbedEdge::None) << row.name;
  }
}

constexpr Rect kW0{100, 50, 400, 300};

TEST(PanelGesture, BodyDrag) {
  const GestureRow rows[] = {
      // Widget 1 pressed at (25,20): offsets 15 and 10.
      {"step 1", false, kW0, 1, 25, 20, 125, 120, 1, {110, 110, 140, 129}},
      {"step 10: a left edge of 37 snaps to 30",
       false,
       kW0,
       10,
       25,
       20,
       52,
       20,
       1,
       {30, 10, 60, 29}},
      {"step 10: 7 rows snap to 0", false, kW0, 10, 25, 20, 52, 17, 1, {30, 0, 60, 19}},
      {"against the raster's far corner",
       false,
       kW0,
       1,
       25,
       20,
       1000,
       1000,
       1,
       {545, 466, 575, 485}},
      {"against the origin", false, kW0, 1, 25, 20, -50, -50, 1, {0, 0, 30, 19}},
      // Relative mode: widget 1 on the screen at (110,60)-(140,79), pressed at (125,70).
      {"relative: against widget 0's right edge",
       true,
       kW0,
       1,
       125,
       70,
       1000,
       70,
       1,
       {270, 10, 300, 29}},
      {"relative: against widget 0's corner", true, kW0, 1, 125, 70, 0, 0, 1, {0, 0, 30, 19}},
      {"relative: against widget 0's bottom",
       true,
       kW0,
       1,
       125,
       70,
       125,
       900,
       1,
       {10, 231, 40, 250}},
      // Widget 0 at (105,55): the grid of 10 would put the child's left edge at 100, left of
      // widget 0, which no stored offset can say; it stays on widget 0's edge.
      {"relative: the snap stays inside widget 0",
       true,
       Rect{105, 55, 400, 300},
       10,
       130,
       75,
       121,
       66,
       1,
       {0, 0, 30, 19}},
      {"widget 0 itself moves on the raster",
       true,
       kW0,
       1,
       390,
       290,
       290,
       190,
       0,
       {0, 0, 300, 250}},
  };
  RunGestures(rows);
}

TEST(PanelGesture, EdgeResize) {
  // Widget 2 at (20,25)-(200,200) in absolute mode.
  const GestureRow rows[] = {
      {"top to row 80", false, kW0, 1, 100, 26, 100, 81, 2, {20, 80, 200, 200}},
      {"top, step 10", false, kW0, 10, 100, 26, 100, 86, 2, {20, 80, 200, 200}},
      {"top past the bottom keeps 4 rows",
       false,
       kW0,
       1,
       100,
       26,
       100,
       400,
       2,
       {20, 197, 200, 200}},
      {"top above the raster", false, kW0, 1, 100, 26, 100, -30, 2, {20, 0, 200, 200}},
      {"bottom up", false, kW0, 1, 100, 199, 100, 100, 2, {20, 25, 200, 101}},
      {"bottom past the top keeps 4 rows", false, kW0, 1, 100, 199, 100, 5, 2, {20, 25, 200, 28}},
      {"bottom below the raster", false, kW0, 1, 100, 199, 100, 900, 2, {20, 25, 200, 485}},
      {"left, step 1", false, kW0, 1, 21, 100, 51, 100, 2, {50, 25, 200, 200}},
      {"left, step 10", false, kW0, 10, 21, 100, 64, 100, 2, {60, 25, 200, 200}},
      {"left past the right keeps 4 columns",
       false,
       kW0,
       1,
       21,
       100,
       400,
       100,
       2,
       {197, 25, 200, 200}},
      {"right, step 1", false, kW0, 1, 199, 100, 300, 100, 2, {20, 25, 301, 200}},
      // The right edge takes the remainder from the left offset (179): 300 - 1 + 1.
      {"right, step 10", false, kW0, 10, 199, 100, 300, 100, 2, {20, 25, 300, 200}},
      {"right past the left keeps 4 columns",
       false,
       kW0,
       1,
       199,
       100,
       0,
       100,
       2,
       {20, 25, 23, 200}},
      {"right beyond the raster", false, kW0, 1, 199, 100, 2000, 100, 2, {20, 25, 575, 200}},
      // Relative mode: widget 2 on the screen at (120,75)-(300,250); bounds are widget 0's.
      {"relative: right edge stops on widget 0's",
       true,
       kW0,
       1,
       299,
       100,
       600,
       100,
       2,
       {20, 25, 300, 200}},
      {"relative: top edge stops on widget 0's",
       true,
       kW0,
       1,
       150,
       76,
       150,
       0,
       2,
       {20, 0, 200, 200}},
      // Widget 0 may not shrink inside the widgets listed after it (their right edges reach 300,
      // their bottom edges 250 on the screen).
      {"widget 0's right edge", true, kW0, 1, 399, 150, 200, 150, 0, {100, 50, 300, 300}},
      {"widget 0's bottom edge", true, kW0, 1, 350, 299, 350, 100, 0, {100, 50, 400, 250}},
  };
  RunGestures(rows);
}

TEST(PanelGesture, NothingMovesWithoutAHitOrASelection) {
  Scene s;
  CanvasGesture g;
  EXPECT_EQ(g.Press(*s.panel, s.list, 500, 400).Position, -1);
  EXPECT_FALSE(g.Move(*s.panel, s.list, 1, 1, 10, 10));
  EXPECT_TRUE(SameRect(s.Stored(1), {10, 10, 40, 29}));
  // An empty panel: no rectangle to take the offsets from, no widget to move.
  const std::vector<int> none;
  EXPECT_EQ(g.Press(*s.panel, none, 5, 5).Position, -1);
  EXPECT_FALSE(g.Move(*s.panel, none, -1, 1, 10, 10));
  EXPECT_EQ(CanvasGesture::CursorOver(*s.panel, -1, 10, 10), CanvasCursor::Arrow);
}

TEST(PanelGesture, CursorFollowsOnlyTheSelectedWidgetsEdges) {
  Scene s;
  EXPECT_EQ(CanvasGesture::CursorOver(*s.panel, 1, 25, 11), CanvasCursor::SizeNorthSouth);
  EXPECT_EQ(CanvasGesture::CursorOver(*s.panel, 1, 39, 20), CanvasCursor::SizeWestEast);
  // Widget 2's top edge is under the mouse, but widget 1 is the selected one.
  EXPECT_EQ(CanvasGesture::CursorOver(*s.panel, 1, 100, 26), CanvasCursor::Arrow);
}

TEST(PanelGesture, ExtremesOfTheListedWidgets) {
  Scene s;
  EXPECT_EQ(MaxDcha(*s.panel, s.list), 300);
  EXPECT_EQ(MaxAbajo(*s.panel, s.list), 250);
  // The first listed widget does not count, whatever it is.
  const std::vector<int> firstOnly{2};
  EXPECT_EQ(MaxDcha(*s.panel, firstOnly), 0);
  const std::vector<int> reversed{2, 1};
  EXPECT_EQ(MaxDcha(*s.panel, reversed), 140);
}

TEST(PanelGesture, ClonePlacement) {
  struct Row {
    const char* name;
    bool relative;
    Rect source;  // stored rectangle of widget 1 before the clone's shift of 10
    Rect stored;  // the copy's stored rectangle
  };
  const Row rows[] = {
      {"inside: 10 right and below", false, {10, 10, 40, 29}, {20, 20, 50, 39}},
      {"right edge at 570: pushed back to 575", false, {500, 10, 570, 29}, {505, 20, 575, 39}},
      {"bottom edge at 480", false, {10, 400, 40, 480}, {20, 405, 50, 485}},
      // Wider than the raster after the shift: the left edge stays on 0 rather than wrapping.
      {"full width", false, {0, 0, 575, 29}, {0, 10, 575, 39}},
      {"relative: against widget 0's right edge", true, {280, 10, 295, 29}, {285, 20, 300, 39}},
      {"relative: wider than widget 0", true, {0, 10, 300, 29}, {0, 20, 300, 39}},
  };
  for (const Row& row : rows) {
    Scene s(kW0, row.relative);
    TWidget& w = s.panel->Widgets[1];
    w.X1 = row.source.Left;
    w.Y1 = row.source.Top;
    w.X2 = row.source.Right;
    w.Y2 = row.source.Bottom;
    ASSERT_TRUE(s.panel->CloneWidget(1)) << row.name;
    PlaceClone(*s.panel, 2);
    EXPECT_TRUE(SameRect(s.Stored(2), row.stored)) << row.name;
  }
}

}  // namespace
}  // namespace tessera
