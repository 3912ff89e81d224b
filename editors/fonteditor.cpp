/*
 * Edits one glyph at a time in a private copy of the fonts, picked by CurrentFontIndex and
 * CurrentCode. Open makes the copy, the edits change it and set FontsModified, and
 * SaveFontsToFirmware assigns it back to the program's fonts. A new width or an imported picture
 * is applied first, then tested for room, and undone when the fonts no longer fit. WorkFonts is
 * null before Open and after Close, so whatever reaches the fonts needs an open editor.
 */
#include "editors/fonteditor.h"

#include <algorithm>
#include <cstdio>

#include "editors/fontroom.h"

namespace tessera {

namespace {

constexpr RgbColor kGridColour{255, 0, 0};

}  // namespace

std::string FontListItem(const TFontRecord& font) {
  return font.Name + " - " + std::to_string(font.Size);
}

std::string CodeListItem(uint8_t code) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", code);
  return text;
}

uint8_t LargestGlyphWidth(const TFontRecord& font) {
  uint8_t widest = 0;
  for (const TGlyph& g : font.Glyphs) widest = std::max(widest, g.Width);
  return widest;
}

// The fixed-width font is tested first, so its codes below 32 can still be imported and exported.
// For a named font those codes lose both controls, while codes from 32 on keep both.
GlyphControls ControlsFor(const std::string& fontName, uint8_t code) {
  if (fontName == kFixedWidthFont) return {true, false};
  if (IsNamedFont(fontName) && code < 32) return {false, false};
  return {true, true};
}

// With a widest glyph of 20, a glyph of 10 x 16, zoom 10 and controls 300 wide, the drawing is 100
// x 160 in a frame of 208 x 168, at ImageX 54. The controls are the wider part, so the window is
// 308 wide and FrameX is 50; its height is 168 + 136 = 304, and the controls start at (4, 178).
FontEditorLayout LayOutFontEditor(int maxGlyphWidth, int glyphWidth, int height, int zoom,
                                  int controlsWidth) {
  FontEditorLayout l;
  l.ImageWidth = glyphWidth * zoom;
  l.ImageHeight = height * zoom;
  l.FrameWidth = maxGlyphWidth * zoom + 8;
  l.FrameHeight = l.ImageHeight + 8;
  l.ImageX = (l.FrameWidth - l.ImageWidth) / 2;
  if (controlsWidth >= l.FrameWidth) {
    l.WindowWidth = controlsWidth + 8;
    l.FrameX = (l.WindowWidth - l.FrameWidth) / 2;
  } else {
    l.WindowWidth = l.FrameWidth + 14;
    l.FrameX = 4;
  }
  l.WindowHeight = l.FrameHeight + 136;
  l.ControlsX = (l.WindowWidth - controlsWidth) / 2;
  l.ControlsY = l.FrameY + l.FrameHeight + 6;
  return l;
}

void FontEditor::Open(const TMHWFont& current, uint8_t firmwareType) {
  WorkFonts = std::make_unique<TMHWFont>();
  WorkFonts->Assign(current);
  FirmwareType = firmwareType;
  FontsModified = false;
  CurrentFontIndex = 0;
  CurrentCode = kFirstShownCode;
  ZoomFactor = kZoomFactors[0];
  // Comes last because it reads the font that CurrentFontIndex selects in the new copy.
  RecomputeMaxGlyphWidth();
}

void FontEditor::Close() { WorkFonts.reset(); }

void FontEditor::RecomputeMaxGlyphWidth() { MaxGlyphWidth = LargestGlyphWidth(Font()); }

void FontEditor::ChooseFont(int index) {
  if (index < 0 || index >= std::min(WorkFonts->Count, kMaxFonts)) return;
  CurrentFontIndex = static_cast<uint8_t>(index);
  RecomputeMaxGlyphWidth();
}

void FontEditor::ChooseCode(uint8_t code) { CurrentCode = code; }

void FontEditor::ChooseZoom(int index) {
  if (index < 0 || index >= static_cast<int>(kZoomFactors.size())) return;
  ZoomFactor = kZoomFactors[static_cast<size_t>(index)];
}

std::optional<size_t> FontEditor::PixelAt(int x, int y) const {
  // Negative positions must go before the division, which rounds toward zero: -5 / 10 is 0 and
  // would hit the first column.
  if (x < 0 || y < 0 || ZoomFactor == 0) return std::nullopt;
  const TGlyph& g = Glyph();
  const int column = x / ZoomFactor;
  const int row = y / ZoomFactor;
  if (column >= g.Width || row >= Font().Height) return std::nullopt;
  // Pixels holds the rows one after another without padding. At width 8 and zoom 10, a press at
  // (35, 27) is column 3, row 2, index 19. The column test above keeps a press right of the glyph
  // from landing in the next row.
  const size_t index = static_cast<size_t>(row) * g.Width + static_cast<size_t>(column);
  if (index >= g.Pixels.size()) return std::nullopt;
  return index;
}

bool FontEditor::PressAt(int x, int y) {
  const std::optional<size_t> at = PixelAt(x, y);
  if (!at) return false;
  char& pixel = WorkFonts->Font(CurrentFontIndex).Glyphs[CurrentCode].Pixels[*at];
  // Any value other than background counts as ink and is cleared. The size does not change, so no
  // room test is needed.
  pixel = pixel == kBackground ? kInk : kBackground;
  FontsModified = true;
  return true;
}

bool FontEditor::ChangeWidth(int newWidth) {
  if (newWidth < 0 || newWidth > 255) return false;
  TFontRecord& font = WorkFonts->Font(CurrentFontIndex);
  TGlyph& glyph = font.Glyphs[CurrentCode];
  // A full copy, because the room test measures the fonts with the change already in them.
  const TGlyph before = glyph;
  const size_t oldW = before.Width;
  const auto newW = static_cast<size_t>(newWidth);
  // A new width moves each row's start, so the pixels are laid out afresh: going from 8 to 10
  // wide, column 3 of row 2 moves from index 19 to 23. Columns past the old width keep the
  // background fill.
  std::string pixels(newW * font.Height, kBackground);
  for (size_t row = 0; row < font.Height; ++row) {
    for (size_t x = 0; x < std::min(oldW, newW); ++x) {
      const size_t from = row * oldW + x;
      if (from < before.Pixels.size()) pixels[row * newW + x] = before.Pixels[from];
    }
  }
  glyph.Width = static_cast<uint8_t>(newWidth);
  glyph.Pixels = std::move(pixels);
  // Qualified because inside the class FontOutOfRoom is the data member, not the function.
  if (tessera::FontOutOfRoom(*WorkFonts, FirmwareType)) {
    glyph = before;
    return false;
  }
  RecomputeMaxGlyphWidth();
  FontsModified = true;
  return true;
}

FontEditor::ImportResult FontEditor::Import(const std::string& fileName) {
  TGlyph& glyph = WorkFonts->Font(CurrentFontIndex).Glyphs[CurrentCode];
  const TGlyph before = glyph;
  if (!WorkFonts->ImportCharBmp(fileName, CurrentFontIndex, CurrentCode)) {
    // Returns without putting the old glyph back, so it relies on a refused import having left the
    // glyph alone.
    return ImportResult::WrongPicture;
  }
  if (const std::optional<int> fault = tessera::FontOutOfRoom(*WorkFonts, FirmwareType)) {
    glyph = before;
    // Kept for ImportThroughDialog, which names this font in its message.
    FontOutOfRoom = *fault;
    return ImportResult::TooLarge;
  }
  RecomputeMaxGlyphWidth();
  FontsModified = true;
  return ImportResult::Imported;
}

void FontEditor::Export(const std::string& fileName) const {
  WorkFonts->ExportCharBmp(fileName, CurrentFontIndex, CurrentCode);
}

namespace {

void SetBmpDialog(FileDialogState& dialog, const MessageTable& messages, const std::string& dir) {
  dialog.Filter = messages[39];
  dialog.FilterIndex = 1;
  dialog.DefaultExt = "bmp";
  dialog.FileName.clear();
  dialog.InitialDir = dir;
}

}  // namespace

bool FontEditor::ImportThroughDialog(FormatContext& app) {
  SetBmpDialog(app.OpenDialog, app.Messages, app.LastOpenedDirectory);
  if (!app.RunOpenDialog()) return false;
  const ImportResult result = Import(app.OpenDialog.FileName);
  if (result == ImportResult::WrongPicture) {
    ShowError(*app.UserPrompt, app.Messages[19]);
  } else if (result == ImportResult::TooLarge) {
    ShowError(*app.UserPrompt, TooLargeText(app.Messages, FontOutOfRoom));
  }
  return result == ImportResult::Imported;
}

void FontEditor::ExportThroughDialog(FormatContext& app) const {
  SetBmpDialog(app.SaveDialog, app.Messages, app.LastSavedDirectory);
  if (app.RunSaveDialog()) Export(app.SaveDialog.FileName);
}

void FontEditor::SaveFontsToFirmware(AppState& app) {
  // The object stays the same, so that whatever refers to the program's fonts sees the new ones.
  if (app.CurrentFonts == nullptr) app.CurrentFonts = std::make_unique<TMHWFont>();
  app.CurrentFonts->Assign(*WorkFonts);
  app.FirmwareModified = true;
}

void FontEditor::Accept(AppState& app) {
  SaveFontsToFirmware(app);
  FontsModified = false;
}

bool FontEditor::QueryClose(AppState& app) {
  if (!FontsModified) return true;
  switch (
      app.UserPrompt->Message(MsgIcon::Confirmation, MsgButtons::YesNoCancel, app.Messages[226])) {
    case MsgResult::Cancel:
      return false;
    case MsgResult::Yes:
      app.FirmwareModified = true;
      SaveFontsToFirmware(app);
      FontsModified = false;
      return true;
    // Any answer besides Yes and Cancel closes without saving; the edits stay in WorkFonts, with
    // FontsModified still set, until the copy is freed or replaced.
    default:
      return true;
  }
}

Bitmap FontEditor::Picture() const {
  const TFontRecord& font = Font();
  const int width = Glyph().Width * ZoomFactor;
  const int height = font.Height * ZoomFactor;
  Bitmap picture(width, height, 24);
  picture.Fill(kWhite);
  WorkFonts->DrawCharZoomed(picture, CurrentFontIndex, CurrentCode, ZoomFactor);
  // An empty picture has no last row or column, so the closing lines would be drawn at -1. This
  // also keeps a zoom of 0 from reaching the loops, which would then never advance.
  if (width == 0 || height == 0) return picture;
  auto row = [&](int y) {
    for (int x = 0; x < width; ++x) picture.SetPixelColor(x, y, kGridColour);
  };
  auto column = [&](int x) {
    for (int y = 0; y < height; ++y) picture.SetPixelColor(x, y, kGridColour);
  };
  for (int y = 0; y < height; y += ZoomFactor) row(y);
  // The loop stops short of the far edge: 16 rows at zoom 10 give lines at 0 to 150, and this one
  // closes the grid at 159, the last row inside the bitmap.
  row(height - 1);
  for (int x = 0; x < width; x += ZoomFactor) column(x);
  column(width - 1);
  return picture;
}

std::string FontEditor::TooLargeText(const MessageTable& messages, int font) const {
  const TFontRecord& f = WorkFonts->Font(font);
  return messages[330] + " " + f.Name + "-" + std::to_string(f.Size) + " " + messages[331];
}

}  // namespace tessera
