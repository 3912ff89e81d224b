/*
 * Paints the 16 x 16 tool button pictures from a few shared shapes: page, arrow, press, letters
 * and text lines. DrawCommandImage starts from a transparent pixmap and combines them by command,
 * later shapes covering earlier ones. The helpers set the painter's pen and brush and do not
 * restore them, so whatever is drawn next has to set its own or take over what was left.
 */
#include "shell/windows/commandicons.h"

#include <QPainter>
#include <QPainterPath>

#include "shell/windows/nodeicons.h"

namespace tessera {

namespace {

const QColor kInk(60, 60, 60);
const QColor kInto(20, 150, 40);   // arrows of the commands that bring something in
const QColor kOutOf(30, 80, 200);  // and of those that take something out

void Page(QPainter& p, qreal x, qreal w) {
  p.setPen(kInk);
  p.setBrush(Qt::white);
  // The half-pixel offsets put the one-pixel outline on whole pixels, so it stays sharp under
  // antialiasing. With x 0 and w 9 the frame runs from 0.5 to 8.5 and covers columns 0 to 8;
  // downwards it covers rows 1 to 14.
  p.drawRect(QRectF(x + 0.5, 1.5, w - 1, 13));
}

// A thick arrow across the right half: pointing left (into what is drawn) or right (out of it).
void Arrow(QPainter& p, bool into) {
  // Both outlines run from the tip round the head and shaft, with the axis at y = 9. The left
  // arrow's tip at x = 7 lies inside a page 9 wide, so the page has to be drawn first or it would
  // cover the tip.
  QPainterPath path;
  if (into) {
    path.moveTo(7, 9);
    path.lineTo(11, 5);
    path.lineTo(11, 7.5);
    path.lineTo(15.5, 7.5);
    path.lineTo(15.5, 10.5);
    path.lineTo(11, 10.5);
    path.lineTo(11, 13);
  } else {
    path.moveTo(16, 9);
    path.lineTo(12, 5);
    path.lineTo(12, 7.5);
    path.lineTo(7.5, 7.5);
    path.lineTo(7.5, 10.5);
    path.lineTo(12, 10.5);
    path.lineTo(12, 13);
  }
  path.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(into ? kInto : kOutOf);
  p.drawPath(path);
}

// The press that stands for the program's compression: a clamp over the top edge.
void Press(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 60, 40));
  // The bar spans x 1 to 8 and the stem below it reaches down to y = 5, over the upper edge of a
  // page that starts at x = 0. It is therefore drawn after the page.
  p.drawRect(QRectF(1, 0, 7, 2));
  p.drawRect(QRectF(4, 2, 1, 3));
}

void Letters(QPainter& p, const QString& text, const QRectF& box, const QColor& colour, int px,
             bool bold = true) {
  QFont font;
  // A pixel size keeps the letters within the 16 x 16 picture whatever the screen's resolution; a
  // point size would grow with it.
  font.setPixelSize(px);
  font.setBold(bold);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(box, Qt::AlignCenter, text);
}

void Lines(QPainter& p, qreal x, qreal w) {
  p.setPen(kInk);
  // Five lines, at y 4.5 to 12.5 in steps of 2, each two units short of the page's sides; the half
  // keeps each on a single pixel row.
  for (int y = 4; y <= 12; y += 2) p.drawLine(QPointF(x + 2, y + 0.5), QPointF(x + w - 2, y + 0.5));
}

}  // namespace

QPixmap DrawCommandImage(Command command) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  // There is no default case, so a command that has none of its own comes out as an empty,
  // transparent picture.
  switch (command) {
    case Command::Open: {
      DrawFolder(p);
      QPainterPath lid;
      lid.moveTo(3, 14.5);
      lid.lineTo(6, 8.5);
      lid.lineTo(15.5, 8.5);
      lid.lineTo(12.5, 14.5);
      lid.closeSubpath();
      // Only the brush is set for the lid; its outline takes the pen in force after DrawFolder.
      p.setBrush(QColor(255, 235, 150));
      p.drawPath(lid);
      break;
    }
    case Command::Save:
      p.setPen(QColor(20, 30, 80));
      p.setBrush(QColor(50, 80, 170));
      p.drawRect(QRectF(1.5, 1.5, 13, 13));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(4.5, 1.5, 7, 5));
      p.setBrush(QColor(200, 200, 200));
      p.drawRect(QRectF(4.5, 9.5, 7, 5));
      break;
    case Command::DeleteNode:
      p.setPen(QPen(QColor(200, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(3, 3), QPointF(13, 13));
      p.drawLine(QPointF(13, 3), QPointF(3, 13));
      break;
    case Command::NewDirectory:
      DrawFolder(p);
      p.setPen(QPen(kInto, 2));
      p.drawLine(QPointF(8, 7), QPointF(8, 13));
      p.drawLine(QPointF(5, 10), QPointF(11, 10));
      break;
    case Command::InsertCompressed:
    case Command::InsertPlain:
      Page(p, 0, 9);
      Arrow(p, true);
      // The press marks the variant that goes through the compression; the plain one has the same
      // page and arrow without it.
      if (command == Command::InsertCompressed) Press(p);
      break;
    case Command::ExtractDecompressed:
    case Command::ExtractPlain:
      Page(p, 0, 9);
      Arrow(p, false);
      if (command == Command::ExtractDecompressed) Press(p);
      break;
    case Command::FontEditor:
      Letters(p, QStringLiteral("A"), QRectF(0, 0, 16, 16), QColor(120, 30, 140), 15);
      break;
    case Command::ImportFontList:
    case Command::ExportFontList:
      Letters(p, QStringLiteral("A"), QRectF(0, 1, 9, 14), QColor(120, 30, 140), 12);
      // The comparison chooses direction and colour together: import gives the green arrow
      // pointing left, export the blue one pointing right.
      Arrow(p, command == Command::ImportFontList);
      break;
    case Command::HexDecompressed:
    case Command::HexPlain:
      // This page takes the full width, as no arrow has to fit beside it.
      Page(p, 0, 16);
      Letters(p, QStringLiteral("0F"), QRectF(0, 3, 16, 12), kInk, 8);
      if (command == Command::HexDecompressed) Press(p);
      break;
    case Command::ImportFileOrder:
    case Command::ExportFileOrder:
      Page(p, 0, 9);
      Lines(p, 0, 9);
      Arrow(p, command == Command::ImportFileOrder);
      break;
    case Command::Information:
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(40, 90, 200));
      p.drawEllipse(QRectF(1, 1, 14, 14));
      // Letters sets its own pen, so the NoPen chosen for the disc does not swallow the letter.
      Letters(p, QStringLiteral("i"), QRectF(0, 0, 16, 16), Qt::white, 11);
      break;
    case Command::Search:
      p.setPen(QPen(kInk, 2));
      p.setBrush(QColor(210, 235, 255));
      p.drawEllipse(QRectF(2, 2, 8, 8));
      p.setPen(QPen(QColor(120, 70, 20), 3, Qt::SolidLine, Qt::RoundCap));
      // The handle meets the ring: the circle is centred on (6, 6) with radius 4, its 2 wide pen
      // reaches about 9.5 on the diagonal, and the round cap of the handle starts near 8.9.
      p.drawLine(QPointF(10, 10), QPointF(14, 14));
      break;
    case Command::ExtractAllCode:
      Letters(p, QStringLiteral("{}"), QRectF(0, 0, 9, 16), QColor(0, 120, 0), 11);
      Arrow(p, false);
      break;
    case Command::CompareFirmwares:
      Page(p, 0, 7);
      // The pages cover columns 0 to 6 and 9 to 15; the two lines from x = 2 to 14 bridge the gap
      // between them.
      Page(p, 9, 7);
      p.setPen(QPen(QColor(200, 100, 0), 1.5));
      p.drawLine(QPointF(2, 6), QPointF(14, 6));
      p.drawLine(QPointF(2, 10), QPointF(14, 10));
      break;
    case Command::Exit:
    case Command::About:
      // Menu items only.
      break;
  }
  return pixmap;
}

}  // namespace tessera
