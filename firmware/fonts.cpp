#include "firmware/fonts.h"

#include <algorithm>
#include <stdexcept>

#include "firmware/context.h"
#include "firmware/fontlayout.h"
#include "platform/bytes.h"
#include "platform/files.h"

namespace tessera {

namespace {

// Bytes of a name record that the readers use: the name in bytes 0 to 7, the height in byte 9
// and the size in byte 10.
constexpr uint32_t kNameRecordUsed = 11;
constexpr int kNameLength = 8;
constexpr uint8_t kDefaultHeight = 12;
// A font file holds a width table, glyph data and a 24-byte name record.
constexpr uint32_t kFileNameRecord = 24;
constexpr uint32_t kWidthTable = 256;
// Largest font file: 256 glyphs of 255 x 255 pixels and the two tables, with room to spare.
constexpr uint64_t kMaxFontFileSize = 4u * 1024 * 1024;

uint32_t RowBytes(uint8_t width) { return (width + 7u) / 8u; }

}  // namespace

uint32_t GlyphStoredSize(uint8_t width, uint8_t height, bool pad) {
  if (width == 0) return 4;
  const uint32_t bytes = RowBytes(width) * height;
  return pad ? (bytes + 3) / 4 * 4 : bytes;
}

bool IsNamedFont(const std::string& name) { return name == kNamedFont || name == kNokia9850Font; }

const TFontRecord& TMHWFont::Font(int fontIndex) const {
  if (fontIndex < 0 || fontIndex >= kMaxFonts) throw std::out_of_range("Range check error");
  return Fonts[static_cast<size_t>(fontIndex)];
}

TFontRecord& TMHWFont::Font(int fontIndex) {
  if (fontIndex < 0 || fontIndex >= kMaxFonts) throw std::out_of_range("Range check error");
  return Fonts[static_cast<size_t>(fontIndex)];
}

void DecodeGlyph(TGlyph& glyph, uint8_t height, const uint8_t* data) {
  const uint32_t w = glyph.Width;
  const uint32_t r = RowBytes(glyph.Width);
  glyph.Pixels.assign(static_cast<size_t>(w) * height, kBackground);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      if ((data[y * r + x / 8] >> (7 - x % 8)) & 1) glyph.Pixels[y * w + x] = kInk;
    }
  }
}

std::vector<std::pair<uint64_t, uint64_t>> TMHWFont::ImageAreas() const {
  std::vector<std::pair<uint64_t, uint64_t>> areas;
  const auto count = static_cast<uint64_t>(std::clamp(Count, 0, kMaxFonts));
  areas.emplace_back(PointersOffset, PointersOffset + 4ull * kGlyphCount * count);
  areas.emplace_back(TableOffset, TableOffset + 4 + 8 * count);
  for (uint64_t i = 0; i < count; ++i) {
    const TFontRecord& f = Fonts[i];
    areas.emplace_back(f.NameOffset, f.NameOffset + kNameRecordUsed);
    areas.emplace_back(f.WidthsOffset, f.WidthsOffset + kWidthTable);
    if (IsNamedFont(f.Name)) areas.emplace_back(f.Glyphs[0].DataOffset, f.NameOffset);
    for (const TGlyph& g : f.Glyphs) {
      const uint32_t size = std::max(g.ReadSize, GlyphStoredSize(g.Width, f.Height, true));
      areas.emplace_back(g.DataOffset, uint64_t{g.DataOffset} + size);
    }
  }
  return areas;
}

uint32_t TMHWFont::SkipFill(std::span<const uint8_t> image, uint32_t start, uint32_t limit) {
  uint64_t at = start;
  auto isFill = [](uint8_t b) { return b == 0x00 || b == 0xFF; };
  while (at + 3 <= limit && at + 3 < image.size() && isFill(image[at]) && isFill(image[at + 1]) &&
         isFill(image[at + 2]) && isFill(image[at + 3])) {
    at += 4;
  }
  return static_cast<uint32_t>(at);
}

namespace {

// The part of both image readers that follows the font table: names, widths, glyph pointers and
// glyph data, each checked to lie inside the image.
struct TableReading {
  ByteView View;
  uint32_t Base = 0;
  bool BigEndian = false;
  uint64_t Table = 0;
  uint32_t Count = 0;
  uint64_t Pointers = 0;
  bool EurostLowCodes = false;  // codes 0 to 31 of a font "eurost" read as empty
};

uint32_t Number(const ByteView& view, uint64_t at, bool bigEndian) {
  return bigEndian ? view.BE(at, 4) : view.LE(at, 4);
}

FontReadError ReadTable(TMHWFont& fonts, const TableReading& t) {
  const ByteView& v = t.View;
  if (!v.Has(t.Table, 4 + 8ull * t.Count)) return FontReadError::OutsideImage;
  if (!v.Has(t.Pointers, 4ull * kGlyphCount * t.Count)) return FontReadError::OutsideImage;
  for (uint32_t i = 0; i < t.Count; ++i) {
    TFontRecord& f = fonts.Fonts[i];
    if (i > 0) f.NameOffset = Number(v, t.Table + 4 + 4 * i, t.BigEndian) - t.Base;
    f.WidthsOffset = Number(v, t.Table + 4 + 4 * t.Count + 4 * i, t.BigEndian) - t.Base;
    if (!v.Has(f.NameOffset, kNameRecordUsed) || !v.Has(f.WidthsOffset, kWidthTable)) {
      return FontReadError::OutsideImage;
    }
    f.Name = v.Str(f.NameOffset, kNameLength);
    f.Size = v.At(f.NameOffset + 10);
    f.Height = v.At(f.NameOffset + 9);
    if (f.Height == 0) f.Height = kDefaultHeight;
    for (uint32_t c = 0; c < kGlyphCount; ++c) {
      TGlyph& g = f.Glyphs[c];
      g.PointerSlot = static_cast<uint32_t>(t.Pointers + 4ull * (kGlyphCount * i + c));
      g.DataOffset = Number(v, g.PointerSlot, t.BigEndian) - t.Base;
      g.Width = v.At(f.WidthsOffset + c);
      if (t.EurostLowCodes && c < 32 && f.Name == kNokia9850Font) g.Width = 0;
      g.ReadSize = GlyphStoredSize(g.Width, f.Height, true);
      const uint64_t bytes = uint64_t{RowBytes(g.Width)} * f.Height;
      // An empty glyph reads nothing, so its pointer may point anywhere.
      if (bytes > 0 && !v.Has(g.DataOffset, bytes)) return FontReadError::OutsideImage;
      DecodeGlyph(g, f.Height, v.data() + (bytes > 0 ? g.DataOffset : 0));
    }
  }
  return FontReadError::None;
}

// Reads the fonts after the table and records where they came from; on failure the object is
// left without fonts.
FontReadError ReadFonts(TMHWFont& fonts, const TableReading& t, FontOrigin origin, uint8_t type) {
  const FontReadError e = ReadTable(fonts, t);
  if (e != FontReadError::None) {
    fonts = TMHWFont();
    return e;
  }
  fonts.Count = static_cast<int32_t>(t.Count);
  fonts.Origin = origin;
  fonts.SourceType = type;
  fonts.TableOffset = static_cast<uint32_t>(t.Table);
  fonts.PointersOffset = static_cast<uint32_t>(t.Pointers);
  return FontReadError::None;
}

// Finds the first occurrence of a name and then of the 4-byte receiver address pointing at it;
// the font table begins 4 bytes before that address (the count word).
struct FoundTable {
  FontReadError Error = FontReadError::None;
  uint64_t FirstName = 0;
  uint64_t Table = 0;
};

FoundTable FindTable(std::span<const uint8_t> image, uint64_t from, uint64_t limit,
                     std::string_view key, uint32_t base, bool bigEndian) {
  FoundTable found;
  if (from >= limit) return {FontReadError::KeyNotFound};
  const int64_t name = SearchBytes(key, image.data() + from, static_cast<uint32_t>(limit - from),
                                   false, image.size() - from);
  if (name < 0) return {FontReadError::KeyNotFound};
  found.FirstName = from + static_cast<uint64_t>(name);
  uint8_t address[4];
  const auto a = static_cast<uint32_t>(base + found.FirstName);
  bigEndian ? WriteBE(address, a, 4) : WriteLE(address, a, 4);
  const int64_t at = SearchBytes(std::string_view(reinterpret_cast<const char*>(address), 4),
                                 image.data(), static_cast<uint32_t>(limit), false, image.size());
  if (at < 4) return {FontReadError::TableNotFound};
  found.Table = static_cast<uint64_t>(at) - 4;
  return found;
}

}  // namespace

FontReadError TMHWFont::ReadImageLE(std::span<const uint8_t> image, const FontImageInfo& info) {
  *this = TMHWFont();
  const uint64_t limit = std::min<uint64_t>(info.FileSize, image.size());
  const uint64_t from = uint64_t{info.AddrTable} + 4ull * info.DirCount + 48;
  const FoundTable found = FindTable(image, from, limit, kLittleEndianKey, info.BaseAddress, false);
  if (found.Error != FontReadError::None) return found.Error;

  TableReading t;
  t.View = ByteView(image.data(), limit);
  t.Base = info.BaseAddress;
  t.Table = found.Table;
  t.Count = t.View.LE(found.Table, 4);
  if (t.Count < 1 || t.Count > kMaxFonts) return FontReadError::BadCount;
  // The glyph pointer arrays end just before the table.
  if (t.Table < 1024ull * t.Count) return FontReadError::OutsideImage;
  t.Pointers = t.Table - 1024ull * t.Count;
  Fonts[0].NameOffset = static_cast<uint32_t>(found.FirstName);
  const FontReadError e = ReadFonts(*this, t, FontOrigin::LittleEndianImage, info.FirmwareType);
  if (e != FontReadError::None) return e;
  GlyphAreaEnd = Fonts[t.Count - 1].NameOffset;
  return FontReadError::None;
}

FontReadError TMHWFont::ReadImageBE(std::span<const uint8_t> image, const FontImageInfo& info) {
  *this = TMHWFont();
  const uint8_t type = info.FirmwareType;
  // Record files (types 5, 6 and 21) are assembled into an image of ImageSize bytes; their files
  // may be larger than it.
  uint64_t searchLength = info.FileSize;
  if (type == 5 || type == 6) searchLength = info.ImageSize;
  if (type == 21) searchLength = std::min(info.FileSize, info.ImageSize);
  const uint64_t limit = std::min<uint64_t>(searchLength, image.size());
  const std::string_view key = type == 23 ? kNokia9850Font : kNamedFont;
  const FoundTable found = FindTable(image, 0, limit, key, info.BaseAddress, true);
  if (found.Error != FontReadError::None) return found.Error;

  TableReading t;
  t.View = ByteView(image.data(), limit);
  t.Base = info.BaseAddress;
  t.BigEndian = true;
  t.Table = found.Table;
  t.EurostLowCodes = true;
  const bool countBeforeName = fontlayout::CountBeforeName(type);
  if (countBeforeName) {
    // These receivers keep the count, big-endian, just before the first name record, and one
    // more word per font in the table, after which the glyph pointer arrays begin.
    if (found.FirstName < 4) return FontReadError::OutsideImage;
    t.Count = t.View.BE(found.FirstName - 4, 4);
  } else {
    // The others keep a little-endian count word, although everything else is big-endian.
    t.Count = t.View.LE(found.Table, 4);
  }
  if (t.Count < 1 || t.Count > kMaxFonts) return FontReadError::BadCount;
  if (countBeforeName) {
    t.Pointers = t.Table + 4 + 12ull * t.Count;
  } else {
    if (t.Table < 1024ull * t.Count) return FontReadError::OutsideImage;
    t.Pointers = t.Table - 1024ull * t.Count;
  }
  Fonts[0].NameOffset = static_cast<uint32_t>(found.FirstName);
  const FontReadError e = ReadFonts(*this, t, FontOrigin::BigEndianImage, type);
  if (e != FontReadError::None) return e;
  const TFontRecord& last = Fonts[t.Count - 1];
  const TGlyph& lastGlyph = last.Glyphs[kGlyphCount - 1];
  const uint64_t end =
      uint64_t{lastGlyph.DataOffset} + GlyphStoredSize(lastGlyph.Width, last.Height, true);
  uint32_t skipLimit = info.FileSize;
  if (type == 5 || type == 6 || type == 21) skipLimit = std::min(info.FileSize, info.ImageSize);
  GlyphAreaEnd =
      end > UINT32_MAX ? UINT32_MAX : SkipFill(image, static_cast<uint32_t>(end), skipLimit);
  return FontReadError::None;
}

FontReadError TMHWFont::ReadFontFiles(
    const std::array<std::optional<std::vector<uint8_t>>, 3>& files, bool widthsFirst) {
  *this = TMHWFont();
  Count = 3;
  Origin = FontOrigin::Files;
  for (const auto& file : files) {
    if (!file) return FontReadError::FileMissing;
  }
  // Check all three before taking anything from them: a bad file leaves three empty fonts.
  struct Layout {
    uint64_t Widths, Data, DataEnd;
  };
  std::array<Layout, 3> layouts{};
  for (size_t i = 0; i < files.size(); ++i) {
    const std::vector<uint8_t>& bytes = *files[i];
    const uint64_t s = bytes.size();
    if (s < kWidthTable + kFileNameRecord || s > kMaxFontFileSize) {
      return FontReadError::FileMalformed;
    }
    layouts[i] = widthsFirst ? Layout{0, kWidthTable, s - kFileNameRecord}
                             : Layout{s - kWidthTable - kFileNameRecord, 0,
                                      s - kWidthTable - kFileNameRecord};
    uint8_t height = bytes[s - kFileNameRecord + 9];
    if (height == 0) height = kDefaultHeight;
    uint64_t at = layouts[i].Data;
    for (uint32_t c = 0; c < kGlyphCount; ++c) {
      const uint8_t width = bytes[layouts[i].Widths + c];
      const uint64_t need = uint64_t{RowBytes(width)} * height;
      // An empty glyph reads nothing, wherever it would start.
      if (need > 0 && at + need > layouts[i].DataEnd) {
        return FontReadError::FileMalformed;
      }
      at += GlyphStoredSize(width, height, true);
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    const std::vector<uint8_t>& bytes = *files[i];
    const ByteView v(bytes.data(), bytes.size());
    TFontRecord& f = Fonts[i];
    const uint64_t record = bytes.size() - kFileNameRecord;
    f.Name = v.Str(record, kNameLength);
    f.Height = v.At(record + 9);
    if (f.Height == 0) f.Height = kDefaultHeight;
    f.Size = v.At(record + 10);
    uint64_t at = layouts[i].Data;
    for (uint32_t c = 0; c < kGlyphCount; ++c) {
      TGlyph& g = f.Glyphs[c];
      g.Width = v.At(layouts[i].Widths + c);
      g.ReadSize = GlyphStoredSize(g.Width, f.Height, true);
      DecodeGlyph(g, f.Height, bytes.data() + (g.Width > 0 ? at : 0));
      at += g.ReadSize;
    }
  }
  return FontReadError::None;
}

std::string fontlayout::FontFileName(const std::string& appDir, int n) {
  return appDir + "fuente" + std::to_string(n) + ".font";
}

bool TMHWFont::LoadFromFiles(FormatContext& app) {
  std::array<std::optional<std::vector<uint8_t>>, 3> files;
  for (int n = 1; n <= 3; ++n) {
    std::vector<uint8_t>& bytes = files[static_cast<size_t>(n - 1)].emplace();
    const ReadStatus status =
        ReadFileLimited(fontlayout::FontFileName(app.AppDir, n), kMaxFontFileSize, bytes);
    // The files are opened in order and the first one missing ends the load. A file larger than
    // any font is kept empty, which the reader refuses.
    if (status == ReadStatus::TooLarge) bytes.clear();
    if (status == ReadStatus::CannotOpen) {
      files[static_cast<size_t>(n - 1)].reset();
      break;
    }
  }
  const FontReadError e = ReadFontFiles(files, app.abladelongitudesalprincipio1);
  if (e == FontReadError::FileMalformed)
    ShowError(*app.UserPrompt, fontlayout::kBadFontFileMessage);
  return e == FontReadError::None;
}

}  // namespace tessera
