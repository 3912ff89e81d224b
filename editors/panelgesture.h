#pragma once

// The arithmetic of editing a panel's widgets with the mouse on the 576 x 486 canvas, without a
// window: which widget a press hits, which edge it grabs, and where a drag of the body or of an
// edge puts the widget, snapped to the grid step and kept inside its bounds.
//
// Positions are canvas pixels; rectangles include both corners. A widget's screen rectangle is
// its stored one, moved by widget 0's X1 and Y1 for every widget but widget 0 while the panel's
// RelativeCoords is set; every store converts back. A stored corner is never negative and never
// beyond the raster, so the 10-bit corner fields of the file always hold it.

#include <cstdint>
#include <span>

#include "firmware/fonts.h"
#include "resources/panel.h"

namespace tessera {

enum class CanvasCursor { Arrow, SizeNorthSouth, SizeWestEast };
enum class GrabbedEdge { None, Top, Bottom, Left, Right };

// Integer division and remainder as the grid counts them: truncating toward zero.
inline int32_t SnapDown(int32_t v, int32_t step) {
  return step > 1 && v % step > 0 ? (v / step) * step : v;
}

Rect ScreenRect(const TMHWPanel& panel, int widget);
// Stores a screen rectangle as the widget's corners (offsets from widget 0 for the others in
// relative mode), each kept inside 0..575 and 0..485 of the raster.
void StoreScreenRect(TMHWPanel& panel, int widget, const Rect& screen);

// The edge a point grabs on a rectangle: a band of 3 pixels inside each edge, tested top,
// bottom, left, right; the first that holds wins.
GrabbedEdge EdgeAt(const Rect& r, int32_t x, int32_t y);
CanvasCursor CursorOf(GrabbedEdge edge);

// The list position of the topmost listed widget (the last in the list) whose screen rectangle
// holds the point; -1 when none does.
int HitTest(const TMHWPanel& panel, std::span<const int> list, int32_t x, int32_t y);

// The rightmost and lowest edge of the widgets listed after the first, each taken as an offset
// from widget 0 whatever the mode; 0 when none is listed after the first. Widget 0 may not shrink
// inside them.
int32_t MaxDcha(const TMHWPanel& panel, std::span<const int> list);
int32_t MaxAbajo(const TMHWPanel& panel, std::span<const int> list);

// One gesture, from a press to the release.
class CanvasGesture {
 public:
  struct PressResult {
    int Position = -1;  // list position of the widget hit, -1 for none
    GrabbedEdge Edge = GrabbedEdge::None;
    CanvasCursor Cursor = CanvasCursor::Arrow;
  };

  // A press at (x, y): hits the topmost listed widget; near one of its edges grabs that edge,
  // elsewhere inside it starts a body drag. The offsets are taken from the rectangle of the
  // widget hit, or of the last one examined when nothing is hit.
  PressResult Press(const TMHWPanel& panel, std::span<const int> list, int32_t x, int32_t y);

  // The cursor over the selected widget, from its edges alone.
  static CanvasCursor CursorOver(const TMHWPanel& panel, int selected, int32_t x, int32_t y);

  // A move to (x, y) with the left button down: drags the selected widget's body or its grabbed
  // edge, with the grid step (1..10). True when the widget was stored anew. list is the widget
  // list shown (for MaxDcha and MaxAbajo).
  bool Move(TMHWPanel& panel, std::span<const int> list, int selected, int32_t step, int32_t x,
            int32_t y);

  // The release ends the gesture.
  void Release();

  bool Busy = false;   // a body drag runs
  bool Moved = false;  // the widget changed since the press
  GrabbedEdge Edge = GrabbedEdge::None;
  int32_t OffsetLeft = 0;
  int32_t OffsetTop = 0;
  int32_t OffsetRight = 0;
  int32_t OffsetBottom = 0;
};

// Where the copy made by cloning (10 pixels right of and below the original) is placed: pushed
// back inside the bounds (widget 0's rectangle in relative mode, the raster otherwise) keeping
// its size, and shrunk only when it is larger than the bounds.
void PlaceClone(TMHWPanel& panel, int copy);

}  // namespace tessera
