#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "firmware/fonts.h"
#include "platform/bitmap.h"
#include "shell/appstate.h"

namespace tessera {

// Screen pixels per glyph pixel, as the zoom list offers them.
inline constexpr std::array<uint8_t, 4> kZoomFactors = {10, 15, 20, 25};
// The width list offers 0 to this.
inline constexpr int kLargestListedWidth = 50;
// The code shown when the editor opens ("!").
inline constexpr uint8_t kFirstShownCode = 33;
// The font whose glyphs all keep their width.
inline constexpr char kFixedWidthFont[] = "videotex";

// "Name - Size", as the font list shows a font.
std::string FontListItem(const TFontRecord& font);
// A code as the code list shows it: two upper-case hexadecimal digits.
std::string CodeListItem(uint8_t code);
// The largest glyph width of a font.
uint8_t LargestGlyphWidth(const TFontRecord& font);

// Which controls work for a glyph. The low codes of "fudemi" and "eurost" share the data of code
// 32 in the image, and the fixed-width font keeps its widths; their pixels can still be edited.
struct GlyphControls {
  bool ImportExport = true;
  bool Width = true;
};
GlyphControls ControlsFor(const std::string& fontName, uint8_t code);

// Where the font editor's parts lie, in pixels of its client area: the frame of the drawing
// (Panel2) as wide as the widest glyph of the font and as high as the glyph, each plus a 4-pixel
// border; the drawing (Image2) centred in it across; the controls (Panel3) centred 6 pixels below
// it; the window around both.
struct FontEditorLayout {
  int FrameX = 0, FrameY = 4, FrameWidth = 0, FrameHeight = 0;
  int ImageX = 0, ImageY = 4, ImageWidth = 0, ImageHeight = 0;
  int ControlsX = 0, ControlsY = 0;
  int WindowWidth = 0, WindowHeight = 0;
};
FontEditorLayout LayOutFontEditor(int maxGlyphWidth, int glyphWidth, int height, int zoom,
                                  int controlsWidth);

// The font editor's work: a private copy of the fonts of the open image, the glyph shown, and the
// changes made to it. The fonts of the program are replaced only when the user saves.
class FontEditor {
 public:
  // Opens on a copy of current: the first font, code 33, zoom x10.
  void Open(const TMHWFont& current, uint8_t firmwareType);
  // Frees the copy.
  void Close();
  bool IsOpen() const { return WorkFonts != nullptr; }

  std::unique_ptr<TMHWFont> WorkFonts;
  uint8_t FirmwareType = 0;
  uint8_t CurrentFontIndex = 0;
  uint8_t CurrentCode = kFirstShownCode;
  uint8_t ZoomFactor = kZoomFactors[0];
  uint8_t MaxGlyphWidth = 0;
  bool FontsModified = false;

  const TFontRecord& Font() const { return WorkFonts->Font(CurrentFontIndex); }
  const TGlyph& Glyph() const { return Font().Glyphs[CurrentCode]; }
  GlyphControls Controls() const { return ControlsFor(Font().Name, CurrentCode); }

  // A font of the copy (the list holds only those); another index changes nothing.
  void ChooseFont(int index);
  void ChooseCode(uint8_t code);
  // By the zoom list's index; another index changes nothing.
  void ChooseZoom(int index);

  // The glyph pixel (index into Pixels) under a press at (x, y) of the drawing, or nothing when
  // the press lies outside the glyph.
  std::optional<size_t> PixelAt(int x, int y) const;
  // A press toggles the pixel under it between ink and background; false outside the glyph.
  bool PressAt(int x, int y);

  // Makes the glyph newWidth pixels wide, keeping the left columns and adding background on the
  // right, when the fonts still fit the image; false (nothing changed) when they would not.
  bool ChangeWidth(int newWidth);

  enum class ImportResult {
    Imported,
    WrongPicture,  // not 1 bit per pixel, or not the font's height
    TooLarge,      // the glyph at its new width does not fit the image
  };
  // Replaces the glyph by a BMP picture, and keeps it only when the fonts still fit. A file that
  // cannot be read throws (BmpError, or std::out_of_range for one wider than 255 pixels), and the
  // glyph stays as it was.
  ImportResult Import(const std::string& fileName);
  // After an import refused as TooLarge: the font that did not fit.
  int FontOutOfRoom = 0;
  void Export(const std::string& fileName) const;

  // The commands of the Import and Export buttons: the shared dialogs with the BMP filter, then
  // the file; refusals are shown to the user. Import gives true when the glyph changed.
  bool ImportThroughDialog(FormatContext& app);
  void ExportThroughDialog(FormatContext& app) const;

  // The program's fonts become a copy of the work, and the image is marked modified.
  void SaveFontsToFirmware(AppState& app);
  // OK: save, and nothing is left to ask.
  void Accept(AppState& app);
  // Whether the editor may close: with changes not saved it asks whether to keep them (Yes saves,
  // No drops them, Cancel keeps the editor open).
  bool QueryClose(AppState& app);

  // The glyph enlarged, ink black on white, with the red grid of its pixels.
  Bitmap Picture() const;
  // "¡ Los caracteres de name-size son demasiado grandes !"
  std::string TooLargeText(const MessageTable& messages, int font) const;

 private:
  void RecomputeMaxGlyphWidth();
};

}  // namespace tessera
