#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bitmap.h"

namespace tessera {

class TFirmware;
struct FormatContext;
class MessageTable;

// The receivers draw their on-screen text with bitmap fonts kept in the flash image outside its
// file system: a font table (a count, then per font the receiver addresses of its name record and
// of its width table), 256 glyph pointers per font, and 1-bit glyph data. A glyph of width W and
// height H is stored as H rows of ceil(W / 8) bytes, top row first, the leftmost pixel in the most
// significant bit, a 1 bit being ink; its stored size is rounded up to 4 bytes, and a glyph of
// width 0 takes 4 bytes. All offsets below are image offsets (receiver address - base address).

inline constexpr int kMaxFonts = 4;
inline constexpr int kGlyphCount = 256;
// Characters of a glyph's pixel matrix.
inline constexpr char kInk = 'o';
inline constexpr char kBackground = '.';

struct TGlyph {
  uint32_t DataOffset = 0;
  // Offset of the 4-byte glyph pointer that points at the data.
  uint32_t PointerSlot = 0;
  uint8_t Width = 0;
  // Height rows of Width characters, kInk or kBackground; empty before the glyph is loaded.
  std::string Pixels;
  // Bytes the glyph's data took in the image when it was read: a glyph written back where it
  // was read must not outgrow them.
  uint32_t ReadSize = 0;
};

struct TFontRecord {
  uint32_t NameOffset = 0;
  uint32_t WidthsOffset = 0;
  std::string Name;  // at most 8 characters
  uint8_t Size = 0;  // nominal size; panels name a font by Name and Size
  uint8_t Height = 0;
  std::array<TGlyph, kGlyphCount> Glyphs;
};

// What the font readers and writers need of the open image.
struct FontImageInfo {
  uint8_t FirmwareType = 0;
  uint32_t BaseAddress = 0;
  uint32_t FileSize = 0;
  uint32_t ImageSize = 0;
  uint32_t AddrTable = 0;
  uint32_t DirCount = 0;
};

// Where the fonts of an object came from. Only fonts read from an image by its type's reader
// carry the offsets that a writer needs.
enum class FontOrigin : uint8_t { None, LittleEndianImage, BigEndianImage, Files };

// Why a reader found no fonts.
enum class FontReadError : uint8_t {
  None,
  KeyNotFound,    // no name record with the type's key
  TableNotFound,  // nothing points at that name record
  BadCount,       // no fonts, or more than the object holds
  OutsideImage,   // a table, record, pointer or glyph that lies outside the image
  FileMissing,    // a font file that cannot be opened
  FileMalformed,  // a font file too short for its widths, glyphs and name record, or too long
};

struct Rect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
};

// The receiver fonts of the open image, at most four. A font index above 3 throws
// std::out_of_range ("Range check error"); a font not loaded is empty and draws nothing. Drawing
// never paints outside the bitmap.
class TMHWFont {
 public:
  std::array<TFontRecord, kMaxFonts> Fonts;
  // Where the fonts' glyph area ends: the writers' size checks compare against it.
  uint32_t GlyphAreaEnd = 0;
  int32_t Count = 0;

  // Where the fonts were read from, and the layout the readers found: the receiver type of the
  // image, its font table and its first glyph pointer array. The writers rely on them.
  FontOrigin Origin = FontOrigin::None;
  uint8_t SourceType = 0;
  uint32_t TableOffset = 0;
  uint32_t PointersOffset = 0;

  // --- Readers -------------------------------------------------------------------------------
  // Each reader fills a fresh object. On failure the image readers leave it without fonts
  // (Count 0); the file reader leaves Count 3 and three empty fonts, as a missing file does.
  FontReadError ReadImageLE(std::span<const uint8_t> image, const FontImageInfo& info);
  FontReadError ReadImageBE(std::span<const uint8_t> image, const FontImageInfo& info);
  // The bytes of the three font files (a missing file as nullopt) and the width-table option.
  FontReadError ReadFontFiles(const std::array<std::optional<std::vector<uint8_t>>, 3>& files,
                              bool widthsFirst);

  // The same for the open image and the files beside the program; a malformed image or font file
  // is reported in an error box. False when no fonts were read.
  bool LoadFromFirmwareLE(const TFirmware& firmware);
  bool LoadFromFirmwareBE(const TFirmware& firmware);
  // False without a message when a file is missing: the program then goes on with three empty
  // fonts.
  bool LoadFromFiles(FormatContext& app);
  // The reader the main window uses after an open: the font files while the option
  // "&Usar archivos externos" is ticked or the type keeps no fonts, else the type's image reader.
  bool LoadForFirmware(const TFirmware& firmware);

  void Assign(const TMHWFont& source) { *this = source; }

  // The areas [from, to) of the image that fonts read from it take: the glyph pointers, the font
  // table, each font's name record and width table and its glyphs (a font laid anew runs from its
  // first glyph up to its name record). No file of the image may cover them.
  std::vector<std::pair<uint64_t, uint64_t>> ImageAreas() const;

  // From start, steps over 4-byte words whose bytes are each 0x00 or 0xFF while start + 3 is at
  // most limit (and inside the image); returns where it stopped.
  static uint32_t SkipFill(std::span<const uint8_t> image, uint32_t start, uint32_t limit);

  // --- Writers -------------------------------------------------------------------------------
  // Encodes glyph code of font fontIndex at its DataOffset: ceil(W / 8) x H bytes, the bits past
  // W cleared; padding bytes keep what the buffer held. Returns the bytes the glyph takes:
  // rounded up to 4 with pad, and 4 for a glyph of width 0 (which writes nothing). Throws
  // std::out_of_range when the bytes do not fit the buffer.
  int32_t EncodeGlyph(std::span<uint8_t> buffer, uint8_t fontIndex, uint8_t code, bool pad) const;
  // Bytes glyphs firstCode to 255 of a font take when written.
  uint32_t FontDataSize(uint8_t fontIndex, uint8_t firstCode, bool pad) const;

  // Lay the fonts into a writer's copy of the image. The fonts named "fudemi" or "eurost" are
  // laid anew from their first glyph, codes 0 to 31 sharing the data of code 32; in a
  // little-endian image the other fonts are written where they were read, in a big-endian image
  // they are laid anew too (one run over all fonts in types 5, 6, 9 and 21, from each font's own
  // first glyph in the others). Nothing is written when any write would leave the image, cross
  // the font table, a name record, a width table or the glyph pointers, or make a glyph written
  // in place outgrow the bytes it was read from: the result is then the index of the first font
  // at fault. Otherwise the fonts' DataOffset values follow the new layout.
  std::optional<int> WriteToFirmwareLE(std::span<uint8_t> buffer, uint32_t baseAddress);
  std::optional<int> WriteToFirmwareBE(std::span<uint8_t> buffer, uint32_t baseAddress,
                                       uint8_t firmwareType);

  // What an image writer calls after laying out the file system: unless the external font files
  // are in use, checks that the fonts fit with the rule of the image's type and writes them into
  // out. A refusal is shown in an error box and gives false with out unchanged. Fonts that were
  // not read from an image of this type are left out, as are the fonts of an image without fonts.
  bool WriteToImage(const TFirmware& firmware, std::span<uint8_t> out);
  // The same with the image's details given: the message of a refusal, or nothing.
  std::optional<std::string> CheckAndWrite(std::span<uint8_t> out, const FontImageInfo& info,
                                           bool hasFonts, const MessageTable& messages);

  // --- Drawing and glyph files -----------------------------------------------------------------
  // Colours are 0x00BBGGRR values; the bitmaps are 24-bit.
  int32_t TextWidth(std::string_view text, uint8_t fontIndex) const;
  // Paints the ink pixels of a glyph with its top-left corner at (x, y). Bitmap row 0 is never
  // painted (the receivers keep it free), nor anything outside the bitmap.
  void DrawChar(Bitmap& bitmap, uint8_t code, uint32_t colour, int32_t x, int32_t y,
                uint8_t fontIndex) const;
  // Paints text glyph by glyph from (x, y), leaving out whole every glyph that does not lie
  // wholly inside clip; the pen advances over it all the same.
  void DrawText(Bitmap& bitmap, std::string_view text, uint32_t colour, int32_t x, int32_t y,
                uint8_t fontIndex, const Rect& clip) const;
  // Paints each ink pixel of a glyph as a black square of zoom x zoom pixels from (0, 0).
  void DrawCharZoomed(Bitmap& bitmap, uint8_t fontIndex, uint8_t code, uint8_t zoom) const;
  // Paints the pixels of rect black, both edges included, as far as they lie inside the bitmap.
  static void ClearRect(Bitmap& bitmap, const Rect& rect);

  // The two-colour table of glyph pictures: 0 black, 1 white.
  static void SetMonoPalette(Bitmap& bitmap);
  // Writes a glyph as a 1-bit BMP file, ink black; throws BmpError when it cannot be written.
  void ExportCharBmp(const std::string& fileName, uint8_t fontIndex, uint8_t code) const;
  // Replaces a glyph by a 1-bit BMP picture of the font's height, black pixels being ink. False
  // (the glyph unchanged) for another depth or height; a picture wider than 255 pixels throws
  // std::out_of_range, and a file that cannot be read or is no BMP throws BmpError.
  bool ImportCharBmp(const std::string& fileName, uint8_t fontIndex, uint8_t code);

  const TFontRecord& Font(int fontIndex) const;
  TFontRecord& Font(int fontIndex);
};

// Makes the glyph's pixel matrix from its stored rows (glyph.Width set, height of its font).
void DecodeGlyph(TGlyph& glyph, uint8_t height, const uint8_t* data);

// Stored size of a glyph: ceil(width / 8) x height bytes, rounded up to 4 with pad; 4 for width 0.
uint32_t GlyphStoredSize(uint8_t width, uint8_t height, bool pad);

// The names with which the readers find the first font; their fonts share one glyph for the codes
// 0 to 31 when written.
inline constexpr char kLittleEndianKey[] = "fudem";
inline constexpr char kNamedFont[] = "fudemi";
inline constexpr char kNokia9850Font[] = "eurost";
bool IsNamedFont(const std::string& name);

}  // namespace tessera
