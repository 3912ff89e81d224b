/*
 * Turns mouse positions into new widget rectangles for a panel. Press picks the topmost listed
 * widget, decides between an edge grab and a body drag, and records the pointer's distance from
 * each side. Each later Move rebuilds the widget's current screen rectangle from the pointer and
 * those distances, snaps and limits it, and passes it to StoreScreenRect. Move does nothing until
 * a Press has hit a widget, and Release returns to that state. Press reports a list position while
 * Move takes a widget index, so the caller maps one to the other through the list.
 */
#include "editors/panelgesture.h"

#include <algorithm>
#include <cstdlib>

namespace tessera {

namespace {

constexpr int32_t kW = kPanelWidth;
constexpr int32_t kH = kPanelHeight;
// The band inside each edge that grabs it, and the smallest size a resize leaves (the far edge
// stays at least 3 beyond the moved one).
constexpr int32_t kEdgeBand = 2;
constexpr int32_t kMinSpan = 3;

// Widget 0 is the origin of the others, so it is never relative itself. The test for an empty
// panel lets callers read Widgets[0] once this holds.
bool Relative(const TMHWPanel& panel, int widget) {
  return panel.RelativeCoords && widget > 0 && !panel.Widgets.empty();
}

struct Bounds {
  int32_t MinX, MinY, MaxX, MaxY;
};

// The limits are inclusive, the last usable pixel rather than one past it. Widget 0's stored
// corners serve unchanged because they are already screen positions.
Bounds BoundsOf(const TMHWPanel& panel, int widget) {
  if (!Relative(panel, widget)) return {0, 0, kW - 1, kH - 1};
  const TWidget& w0 = panel.Widgets[0];
  return {w0.X1, w0.Y1, w0.X2, w0.Y2};
}

// A rectangle whose far edge reaches the bound is moved back to end on it, keeping its size; one
// larger than the bounds keeps its near edge on the near bound and is cut.
void PushBackInside(Rect& r, const Bounds& b) {
  const int32_t width = r.Right - r.Left;
  const int32_t height = r.Bottom - r.Top;
  // Only the far edges are tested here; Move limits the near ones before it calls. With MaxX 575,
  // a rectangle from 500 to 600 becomes 475 to 575.
  if (r.Right >= b.MaxX) {
    r.Right = b.MaxX;
    r.Left = std::max(r.Right - width, b.MinX);
  }
  if (r.Bottom >= b.MaxY) {
    r.Bottom = b.MaxY;
    r.Top = std::max(r.Bottom - height, b.MinY);
  }
}

}  // namespace

Rect ScreenRect(const TMHWPanel& panel, int widget) { return panel.DrawingRect(widget); }

void StoreScreenRect(TMHWPanel& panel, int widget, const Rect& screen) {
  if (widget < 0 || static_cast<size_t>(widget) >= panel.Widgets.size()) return;
  int32_t dx = 0, dy = 0;
  if (Relative(panel, widget)) {
    dx = panel.Widgets[0].X1;
    dy = panel.Widgets[0].Y1;
  }
  TWidget& w = panel.Widgets[static_cast<size_t>(widget)];
  // Each corner is clamped on its own, so a rectangle that sticks out loses size instead of being
  // shifted. With widget 0 at X1 = 100, a screen left of 130 is stored as 30, and one of 90 as 0.
  w.X1 = std::clamp(screen.Left - dx, 0, kW - 1);
  w.Y1 = std::clamp(screen.Top - dy, 0, kH - 1);
  w.X2 = std::clamp(screen.Right - dx, 0, kW - 1);
  w.Y2 = std::clamp(screen.Bottom - dy, 0, kH - 1);
}

GrabbedEdge EdgeAt(const Rect& r, int32_t x, int32_t y) {
  const bool inX = r.Left <= x && x <= r.Right;
  const bool inY = r.Top <= y && y <= r.Bottom;
  // The bands overlap at the corners, where the order of the tests decides. A rectangle from 10 to
  // 15 has bands 10..12 and 13..15, so at that height or less no point is left for a body drag.
  if (r.Top <= y && y <= r.Top + kEdgeBand && inX) return GrabbedEdge::Top;
  if (r.Bottom - kEdgeBand <= y && y <= r.Bottom && inX) return GrabbedEdge::Bottom;
  if (r.Left <= x && x <= r.Left + kEdgeBand && inY) return GrabbedEdge::Left;
  if (r.Right - kEdgeBand <= x && x <= r.Right && inY) return GrabbedEdge::Right;
  return GrabbedEdge::None;
}

CanvasCursor CursorOf(GrabbedEdge edge) {
  switch (edge) {
    case GrabbedEdge::Top:
    case GrabbedEdge::Bottom:
      return CanvasCursor::SizeNorthSouth;
    case GrabbedEdge::Left:
    case GrabbedEdge::Right:
      return CanvasCursor::SizeWestEast;
    case GrabbedEdge::None:
      break;
  }
  return CanvasCursor::Arrow;
}

int HitTest(const TMHWPanel& panel, std::span<const int> list, int32_t x, int32_t y) {
  for (int p = static_cast<int>(list.size()) - 1; p >= 0; --p) {
    const Rect r = ScreenRect(panel, list[static_cast<size_t>(p)]);
    if (r.Left <= x && x <= r.Right && r.Top <= y && y <= r.Bottom) return p;
  }
  return -1;
}

namespace {

template <typename Edge>
int32_t MaxEdge(const TMHWPanel& panel, std::span<const int> list, Edge edge) {
  if (panel.Widgets.empty()) return 0;
  int32_t best = 0;
  // The test compares before it decrements, so the loop ends at position 1, and a list of none or
  // one is not entered. Position 0 is left out because its widget is the one being limited.
  for (size_t p = list.size(); p-- > 1;) {
    const int i = list[p];
    if (i < 0 || static_cast<size_t>(i) >= panel.Widgets.size()) continue;
    best = std::max(best, edge(panel.Widgets[static_cast<size_t>(i)], panel.Widgets[0]));
  }
  return best;
}

}  // namespace

int32_t MaxDcha(const TMHWPanel& panel, std::span<const int> list) {
  return MaxEdge(panel, list, [](const TWidget& w, const TWidget& w0) { return w.X2 + w0.X1; });
}

int32_t MaxAbajo(const TMHWPanel& panel, std::span<const int> list) {
  return MaxEdge(panel, list, [](const TWidget& w, const TWidget& w0) { return w.Y2 + w0.Y1; });
}

CanvasGesture::PressResult CanvasGesture::Press(const TMHWPanel& panel, std::span<const int> list,
                                                int32_t x, int32_t y) {
  PressResult result;
  Busy = false;
  Edge = GrabbedEdge::None;
  Moved = false;
  // After a miss, r holds the last rectangle examined, that of list position 0, or zeros for an
  // empty list. Busy and Edge stay clear then, so Move ignores the offsets.
  Rect r{};
  for (int p = static_cast<int>(list.size()) - 1; p >= 0; --p) {
    r = ScreenRect(panel, list[static_cast<size_t>(p)]);
    if (r.Left <= x && x <= r.Right && r.Top <= y && y <= r.Bottom) {
      result.Position = p;
      break;
    }
  }
  if (result.Position >= 0) {
    Edge = EdgeAt(r, x, y);
    // Busy and a grabbed edge exclude each other; Move relies on this to choose its branch.
    Busy = Edge == GrabbedEdge::None;
    result.Edge = Edge;
    result.Cursor = CursorOf(Edge);
  }
  OffsetLeft = x - r.Left;
  OffsetTop = y - r.Top;
  OffsetRight = r.Right - x;
  OffsetBottom = r.Bottom - y;
  return result;
}

CanvasCursor CanvasGesture::CursorOver(const TMHWPanel& panel, int selected, int32_t x, int32_t y) {
  if (selected < 0 || static_cast<size_t>(selected) >= panel.Widgets.size()) {
    return CanvasCursor::Arrow;
  }
  return CursorOf(EdgeAt(ScreenRect(panel, selected), x, y));
}

bool CanvasGesture::Move(TMHWPanel& panel, std::span<const int> list, int selected, int32_t step,
                         int32_t x, int32_t y) {
  if (selected < 0 || static_cast<size_t>(selected) >= panel.Widgets.size()) return false;
  if (!Busy && Edge == GrabbedEdge::None) return false;
  step = std::clamp(step, 1, 10);
  const Bounds b = BoundsOf(panel, selected);
  // The size comes from the stored widget at every move, but the offsets stay those of the press,
  // so snapping errors do not add up during a drag.
  const Rect s = ScreenRect(panel, selected);
  const int32_t width = s.Right - s.Left;
  const int32_t height = s.Bottom - s.Top;
  Rect n = s;
  const bool isFirst = selected == 0;
  const TWidget& w0 = panel.Widgets[0];

  if (Busy) {
    x = std::clamp(x, 0, kW - 1);
    y = std::clamp(y, 0, kH - 1);
    n.Left = std::max(x - OffsetLeft, b.MinX);
    n.Top = std::max(y - OffsetTop, b.MinY);
    // The grid counts from the canvas origin; the snapped edge is kept inside the bounds all the
    // same, so that no offset from widget 0 turns negative.
    n.Left = std::max(SnapDown(n.Left, step), b.MinX);
    n.Top = std::max(SnapDown(n.Top, step), b.MinY);
    // The far edges follow from the snapped near ones, which keeps the size. For example, x = 137
    // with OffsetLeft 20 and step 8 gives 117, snapped to 112. PushBackInside runs after snapping,
    // so a widget pushed against the far bound can stand off the grid.
    n.Right = n.Left + width;
    n.Bottom = n.Top + height;
    PushBackInside(n, b);
  } else if (Edge == GrabbedEdge::Top) {
    y = std::clamp(y, 0, kH - 1);
    n.Top = std::max(SnapDown(y - OffsetTop, step), b.MinY);
    if (n.Top >= s.Bottom - 2) n.Top = s.Bottom - kMinSpan;
    // In relative mode the other widgets move with widget 0's top, so the lowest of them must
    // still end above its fixed bottom. With Y1 = 100, Y2 = 300 and a lowest offset of 150,
    // MaxAbajo is 250 and the limit is 100 + 300 - 250 = 150, which puts that widget's bottom at
    // 300.
    if (isFirst) n.Top = std::min(n.Top, w0.Y1 + w0.Y2 - MaxAbajo(panel, list));
    // The minimum span and the limit for widget 0 can both push the top below b.MinY, so the bound
    // is applied again.
    n.Top = std::max(n.Top, b.MinY);
  } else if (Edge == GrabbedEdge::Bottom) {
    y = std::clamp(y, 0, kH - 1);
    n.Bottom = std::min(SnapDown(y + OffsetBottom, step), b.MaxY);
    if (n.Bottom <= s.Top + 2) n.Bottom = s.Top + kMinSpan;
    // Moving the bottom leaves the other widgets where they are, so MaxAbajo serves directly as
    // the lowest value allowed.
    if (isFirst) n.Bottom = std::max(n.Bottom, MaxAbajo(panel, list));
    n.Bottom = std::min(n.Bottom, kH - 1);
  } else if (Edge == GrabbedEdge::Left || Edge == GrabbedEdge::Right) {
    // Both horizontal edges take the remainder from the left offset, so a right edge snaps by
    // where in the widget it was grabbed.
    const int32_t d = std::abs(x - OffsetLeft);
    // Take a widget from 100 to 200 grabbed at x = 199, so OffsetLeft is 99 and OffsetRight 1.
    // With step 8 and x = 215, d is 116 and its remainder 4, x becomes 211, and the right edge 212
    // then snaps to 208.
    if (d % step > 0) x -= d % step;
    x = std::clamp(x, 0, kW - 1);
    if (Edge == GrabbedEdge::Left) {
      n.Left = std::max(SnapDown(x - OffsetLeft, step), b.MinX);
      if (n.Left >= s.Right - 2) n.Left = s.Right - kMinSpan;
      if (isFirst) n.Left = std::min(n.Left, w0.X1 + w0.X2 - MaxDcha(panel, list));
      n.Left = std::max(n.Left, b.MinX);
    } else {
      n.Right = std::min(SnapDown(x + OffsetRight, step), b.MaxX);
      if (n.Right <= s.Left + 2) n.Right = s.Left + kMinSpan;
      if (isFirst) n.Right = std::max(n.Right, MaxDcha(panel, list));
      n.Right = std::min(n.Right, kW - 1);
    }
  }
  // The store comes last because w0 refers into the panel and the limits above need its old
  // corners.
  StoreScreenRect(panel, selected, n);
  Moved = true;
  return true;
}

// Moved is cleared too, so a caller that needs it must read it before the release.
void CanvasGesture::Release() {
  Busy = false;
  Moved = false;
  Edge = GrabbedEdge::None;
}

// The copy must already be in the panel with its shifted corners, since its rectangle is read from
// there.
void PlaceClone(TMHWPanel& panel, int copy) {
  if (copy < 0 || static_cast<size_t>(copy) >= panel.Widgets.size()) return;
  const Bounds b = BoundsOf(panel, copy);
  Rect r = ScreenRect(panel, copy);
  PushBackInside(r, b);
  StoreScreenRect(panel, copy, r);
}

}  // namespace tessera
