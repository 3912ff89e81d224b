/*
 * Draws stored glyphs into bitmaps and exchanges single glyphs with 1-bit BMP files. A glyph's
 * pixels lie row after row, Width entries to a row, so column k of row r is at r * Width + k.
 * DrawText places characters through DrawChar, and DrawCharZoomed paints each ink pixel as a
 * square through ClearRect. These three paint ink only and leave the background as the caller
 * prepared it.
 */
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "firmware/fonts.h"
#include "platform/bmpfile.h"

namespace tessera {

namespace {

bool IsInk(const TGlyph& g, size_t index) {
  // A glyph with fewer Pixels than its width and height call for reads as background past the end.
  return index < g.Pixels.size() && g.Pixels[index] == kInk;
}

}  // namespace

int32_t TMHWFont::TextWidth(std::string_view text, uint8_t fontIndex) const {
  const TFontRecord& f = Font(fontIndex);
  int64_t width = 0;
  // The cast keeps codes from 0x80 up from becoming negative indexes where char is signed.
  for (char c : text) width += f.Glyphs[static_cast<uint8_t>(c)].Width;
  return static_cast<int32_t>(std::min<int64_t>(width, std::numeric_limits<int32_t>::max()));
}

void TMHWFont::DrawChar(Bitmap& bitmap, uint8_t code, uint32_t colour, int32_t x, int32_t y,
                        uint8_t fontIndex) const {
  const TFontRecord& f = Font(fontIndex);
  const TGlyph& g = f.Glyphs[code];
  const RgbColor c = ColorFromValue(colour);
  for (int r = 0; r < f.Height; ++r) {
    const int64_t row = int64_t{y} + r;
    if (row < 1 || row >= bitmap.Height()) continue;
    for (int k = 0; k < g.Width; ++k) {
      const int64_t column = int64_t{x} + k;
      if (column < 0 || column >= bitmap.Width()) continue;
      if (IsInk(g, static_cast<size_t>(r) * g.Width + static_cast<size_t>(k))) {
        bitmap.SetPixelColor(static_cast<int>(column), static_cast<int>(row), c);
      }
    }
  }
}

void TMHWFont::DrawText(Bitmap& bitmap, std::string_view text, uint32_t colour, int32_t x,
                        int32_t y, uint8_t fontIndex, const Rect& clip) const {
  const TFontRecord& f = Font(fontIndex);
  int64_t pen = x;
  for (char ch : text) {
    const auto code = static_cast<uint8_t>(ch);
    const int w = f.Glyphs[code].Width;
    // A character is drawn whole or not at all, and the pen moves on either way: with Left 0 and
    // widths of 8, text starting at x = -8 loses its first character and shows the second at 0.
    if (pen >= clip.Left && pen + w <= clip.Right && y >= clip.Top &&
        int64_t{y} + f.Height <= clip.Bottom && pen <= std::numeric_limits<int32_t>::max()) {
      DrawChar(bitmap, code, colour, static_cast<int32_t>(pen), y, fontIndex);
    }
    pen += w;
  }
}

void TMHWFont::ClearRect(Bitmap& bitmap, const Rect& rect) {
  const int64_t top = std::max<int64_t>(rect.Top, 0);
  // Right and Bottom belong to the area, unlike the clip edges in DrawText, hence the - 1 here and
  // the <= in the loops.
  const int64_t bottom = std::min<int64_t>(rect.Bottom, int64_t{bitmap.Height()} - 1);
  const int64_t left = std::max<int64_t>(rect.Left, 0);
  const int64_t right = std::min<int64_t>(rect.Right, int64_t{bitmap.Width()} - 1);
  for (int64_t y = top; y <= bottom; ++y) {
    for (int64_t x = left; x <= right; ++x) {
      bitmap.SetPixelColor(static_cast<int>(x), static_cast<int>(y), kBlack);
    }
  }
}

void TMHWFont::DrawCharZoomed(Bitmap& bitmap, uint8_t fontIndex, uint8_t code, uint8_t zoom) const {
  const TFontRecord& f = Font(fontIndex);
  const TGlyph& g = f.Glyphs[code];
  for (int r = 0; r < f.Height; ++r) {
    for (int k = 0; k < g.Width; ++k) {
      if (!IsInk(g, static_cast<size_t>(r) * g.Width + static_cast<size_t>(k))) continue;
      // With zoom 4, the pixel in column 2 of row 1 covers x 8 to 11 and y 4 to 7; zoom 0 gives an
      // empty area.
      ClearRect(bitmap, {zoom * k, zoom * r, zoom * k + zoom - 1, zoom * r + zoom - 1});
    }
  }
}

void TMHWFont::SetMonoPalette(Bitmap& bitmap) { bitmap.SetColorTable({kBlack, kWhite}); }

void TMHWFont::ExportCharBmp(const std::string& fileName, uint8_t fontIndex, uint8_t code) const {
  const TFontRecord& f = Font(fontIndex);
  const TGlyph& g = f.Glyphs[code];
  Bitmap picture(g.Width, f.Height, 1);
  SetMonoPalette(picture);
  picture.FillIndex(1);
  for (int y = 0; y < f.Height; ++y) {
    for (int x = 0; x < g.Width; ++x) {
      if (IsInk(g, static_cast<size_t>(y) * g.Width + static_cast<size_t>(x))) {
        picture.SetPixelIndex(x, y, 0);
      }
    }
  }
  SaveBmpFile(fileName, picture);
}

bool TMHWFont::ImportCharBmp(const std::string& fileName, uint8_t fontIndex, uint8_t code) {
  TFontRecord& f = Font(fontIndex);
  const BmpPicture picture = LoadBmpFile(fileName);
  const Bitmap& image = picture.Image;
  if (picture.FileBitsPerPixel != 1 || image.Height() != f.Height) return false;
  // Checked before the glyph is touched: Width holds one byte, so 256 would become 0.
  if (image.Width() > 255) throw std::out_of_range("Range check error");
  TGlyph& g = f.Glyphs[code];
  // ReadSize and the offsets stay as they were read, so ImageAreas still counts the larger of the
  // old and the new size.
  g.Width = static_cast<uint8_t>(image.Width());
  g.Pixels.assign(static_cast<size_t>(g.Width) * f.Height, kBackground);
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      // Ink is decided by colour, whichever index the file gives black.
      if (image.PixelColor(x, y) == kBlack) g.Pixels[static_cast<size_t>(y) * g.Width + x] = kInk;
    }
  }
  return true;
}

}  // namespace tessera
