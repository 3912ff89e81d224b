/*
 * Draws the tree's pictures with QPainter instead of loading them from files. DrawNodeImage clears
 * a transparent square, picks a drawing function by index and returns the pixmap, and
 * MakeNodeIcons runs it over the whole index range. The file pictures that look like a sheet of
 * paper begin with DrawPage and add their marks on top, so the page must come first. The drawing
 * functions set the pen and brush they need and do not restore them, so no caller should count on
 * its own colours afterwards.
 */
#include "shell/windows/nodeicons.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace tessera {

namespace {

// The coordinates in the drawing functions are fixed numbers for this size; changing it alone
// would crop the pictures or leave them in a corner.
constexpr int kSide = 16;

// The sheet every file picture starts from: a page with its top right corner folded.
void DrawPage(QPainter& p, const QColor& paper) {
  QPainterPath page;
  page.moveTo(2.5, 0.5);
  page.lineTo(10.5, 0.5);
  page.lineTo(13.5, 3.5);
  page.lineTo(13.5, 15.5);
  page.lineTo(2.5, 15.5);
  page.closeSubpath();
  p.setPen(QColor(90, 90, 90));
  p.setBrush(paper);
  p.drawPath(page);
  p.setBrush(Qt::NoBrush);
  // Down from (10.5, 0.5) and right to (13.5, 3.5): with the slanted edge of the outline these two
  // strokes close the triangle of the fold.
  p.drawPolyline(QPolygonF({QPointF(10.5, 0.5), QPointF(10.5, 3.5), QPointF(13.5, 3.5)}));
}

// Draws up to five text lines, two pixels apart, each starting at its indent and ending at x 11.
// From 5 the rows are 5, 7, 9, 11 and 13; from 7 the fifth would fall on 15, below the page's text
// area, so the loop stops after four. An indent above 7 would start to the right of the end.
void DrawLines(QPainter& p, const QColor& ink, const std::array<int, 5>& indents, int from) {
  p.setPen(ink);
  for (size_t i = 0; i < indents.size(); ++i) {
    const int y = from + 2 * static_cast<int>(i);
    if (y > 13) break;
    p.drawLine(4 + indents[i], y, 11, y);
  }
}

void DrawClass(QPainter& p) {
  // A class box with its name, fields and methods compartments.
  p.setPen(QColor(30, 60, 140));
  p.setBrush(QColor(200, 215, 250));
  p.drawRect(QRectF(1.5, 1.5, 13, 13));
  p.setBrush(QColor(60, 100, 200));
  p.drawRect(QRectF(1.5, 1.5, 13, 3));
  p.drawLine(2, 9, 14, 9);
}

void DrawApplication(QPainter& p) {
  // A small window with its title bar.
  p.setPen(QColor(40, 40, 40));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(0.5, 2.5, 15, 12));
  p.setBrush(QColor(20, 40, 150));
  p.drawRect(QRectF(0.5, 2.5, 15, 3));
  // Without a pen the red button in the title bar gets no dark outline, which would take up much
  // of its 3 by 2 pixels.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 40, 40));
  p.drawRect(QRectF(12, 3, 3, 2));
}

void DrawPalette(QPainter& p) {
  static const QColor kColours[] = {QColor(220, 30, 30), QColor(30, 170, 40), QColor(30, 70, 220),
                                    QColor(240, 210, 20)};
  p.setPen(QColor(50, 50, 50));
  for (int i = 0; i < 4; ++i) {
    p.setBrush(kColours[i]);
    // The remainder gives the column and the quotient the row: i = 2 lands at (1.5, 8.5) and i = 3
    // at (8.5, 8.5). Squares of 6 on a step of 7 leave a narrow gap.
    p.drawRect(QRectF(1.5 + 7 * (i % 2), 1.5 + 7 * (i / 2), 6, 6));
  }
}

void DrawScript(QPainter& p) {
  DrawPage(p, Qt::white);
  // Indents that grow and shrink again make the lines look like nested code.
  DrawLines(p, QColor(0, 130, 0), {0, 2, 4, 2, 0}, 5);
}

void DrawPanel(QPainter& p) {
  // A screen panel with a button on it.
  p.setPen(QColor(40, 40, 100));
  p.setBrush(QColor(110, 140, 210));
  p.drawRoundedRect(QRectF(0.5, 1.5, 15, 13), 3, 3);
  p.setPen(QColor(240, 240, 240));
  p.setBrush(QColor(230, 120, 30));
  p.drawRoundedRect(QRectF(3.5, 8.5, 9, 4), 1.5, 1.5);
  p.drawLine(3, 5, 12, 5);
}

void DrawStringList(QPainter& p) {
  DrawPage(p, Qt::white);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(180, 30, 120));
  // Bullets at rows 5, 9 and 13, each two pixels high. The text strokes have a loop of their own
  // because they need a pen, while the bullets are filled without one.
  for (int y = 5; y <= 13; y += 4) p.drawRect(4, y, 2, 2);
  p.setPen(QColor(60, 60, 60));
  for (int y = 5; y <= 13; y += 4) p.drawLine(7, y + 1, 11, y + 1);
}

void DrawImage(QPainter& p) {
  // A framed picture: sky, sun and a hill.
  p.setPen(QColor(60, 60, 60));
  p.setBrush(QColor(150, 200, 250));
  p.drawRect(QRectF(0.5, 1.5, 15, 13));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(250, 220, 40));
  p.drawEllipse(QRectF(10, 3, 4, 4));
  p.setBrush(QColor(40, 150, 50));
  p.drawPolygon(QPolygonF({QPointF(1, 14), QPointF(6, 7), QPointF(11, 14)}));
}

void DrawIconCollection(QPainter& p) {
  // Three small pictures stacked on one another.
  static const QColor kColours[] = {QColor(230, 90, 60), QColor(80, 180, 90), QColor(70, 110, 230)};
  p.setPen(QColor(40, 40, 40));
  for (int i = 0; i < 3; ++i) {
    p.setBrush(kColours[i]);
    // Steps of 4 with sides of 7 make neighbours overlap by 3, and each later square covers the
    // corner of the one before. The last spans 8.5 to 15.5, just inside the picture.
    p.drawRect(QRectF(0.5 + 4 * i, 0.5 + 4 * i, 7, 7));
  }
}

void DrawData(QPainter& p) {
  DrawPage(p, QColor(225, 225, 225));
  p.setPen(QColor(70, 70, 70));
  for (int y = 5; y <= 13; y += 2) {
    // The start alternates between 4 and 5 from row to row: y = 5 gives 2 % 2 = 0, y = 7 gives 3 %
    // 2 = 1. The dots are therefore staggered like a chessboard.
    for (int x = 4 + (y / 2) % 2; x <= 11; x += 2) p.drawPoint(x, y);
  }
}

}  // namespace

void DrawFolder(QPainter& p) {
  p.setPen(QColor(150, 110, 20));
  p.setBrush(QColor(240, 200, 80));
  p.drawRect(QRectF(0.5, 3.5, 6, 2));
  p.setBrush(QColor(250, 215, 100));
  // Painted after the tab and over its lower part, so only the tab's top edge sticks out.
  p.drawRect(QRectF(0.5, 4.5, 15, 10));
}

QPixmap DrawNodeImage(int index) {
  QPixmap pixmap(kSide, kSide);
  // A new QPixmap has undefined contents, so the parts no drawing covers would show garbage
  // without this.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, false);
  switch (index) {
    case 0:
      DrawFolder(p);
      // The light crease belongs to the tree's picture only; other callers of DrawFolder get the
      // folder without it.
      p.setPen(QColor(255, 240, 180));
      p.drawLine(2, 6, 14, 6);
      break;
    case 1:
      DrawClass(p);
      break;
    case 2:
      DrawApplication(p);
      break;
    case 3:
      DrawPalette(p);
      break;
    case 4:
      DrawScript(p);
      break;
    case 5:
      DrawPanel(p);
      break;
    case 6:
      DrawStringList(p);
      break;
    case 7:
      DrawImage(p);
      break;
    case 8:
      DrawIconCollection(p);
      break;
    case 9:
      DrawData(p);
      break;
    // Index 10 has no case of its own and ends here with the indexes out of range, as a blank
    // page.
    default:
      DrawPage(p, Qt::white);
      break;
  }
  return pixmap;
}

std::array<QIcon, kNodeImageCount> MakeNodeIcons() {
  std::array<QIcon, kNodeImageCount> icons;
  for (int i = 0; i < kNodeImageCount; ++i) icons[static_cast<size_t>(i)] = QIcon(DrawNodeImage(i));
  return icons;
}

}  // namespace tessera
