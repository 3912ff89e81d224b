#pragma once

#include "platform/bitmap.h"

namespace tessera {

// The colours of a pie gauge: the background, the free and the used share, and the darker
// shades of the two shares on the side of the disk.
struct PieColors {
  RgbColor Face;
  RgbColor Base;
  RgbColor BaseDark;
  RgbColor Used;
  RgbColor UsedDark;
};

// Draws a pie gauge over the whole of a 24-bit bitmap: a tilted disk seen from above, its top an
// ellipse over the upper part of the bitmap and its side a band 11 pixels high along the lower
// half of the rim. The used share `position` (0 to 100) grows clockwise on the screen from the
// left edge of the top, over the back, to the right and round the front. Black outlines: the
// top ellipse, the lower half of the rim, the two side edges, the line from the centre to the
// left (where the share starts) and the line from the centre to where it ends; once the share
// passes 51 the side shows its used part in the dark used colour, up to a black edge below the
// end point. Below 98 the rest of the side is dark free colour; from 98 on that sliver keeps the
// background colour. Each share is filled by where its pixels lie, so no gap in an outline can
// spill a colour over its neighbour. The painting goes through the canvas (its runs, lines and
// filled rectangle); the ellipses are worked out here, since the canvas draws none. The picture
// is at least 3 pixels wide and 14 high; a smaller bitmap is only filled with the background
// colour.
void DrawPieGauge(Bitmap& bitmap, int position, const PieColors& colors);

}  // namespace tessera
