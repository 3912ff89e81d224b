/*
 * Finds the first font whose glyphs no longer fit the space they have in the image they were read
 * from. The receiver type selects a rule, and a check on the fonts' origin decides whether a limit
 * applies at all. Fonts are then measured glyph by glyph, by the end of their own relaid block, or
 * by the end of one run through all of them. Nothing is modified.
 */
#include "editors/fontroom.h"

#include <algorithm>

#include "firmware/fontlayout.h"

namespace tessera {

namespace {

enum class RoomRule { None, EachFont, OneRun, EachNamedFont };

RoomRule RuleOf(uint8_t type) {
  switch (type) {
    case 1:
    case 2:
    case 3:
    case 10:
    case 20:
    case 22:
      return RoomRule::EachFont;
    case 5:
    case 6:
    case 9:
    case 21:
    case 26:
    case 29:
      return RoomRule::OneRun;
    case 13:
    case 16:
    case 23:
      return RoomRule::EachNamedFont;
    default:
      return RoomRule::None;
  }
}

bool ReadFromImageOf(const TMHWFont& fonts, uint8_t type) {
  const FontOrigin origin = fontlayout::IsLittleEndianType(type) ? FontOrigin::LittleEndianImage
                                                                 : FontOrigin::BigEndianImage;
  // A count above zero also lets the caller read font 0 and return count - 1 as a valid index.
  return fonts.Count > 0 && fonts.Origin == origin && fonts.SourceType == type;
}

// Where a font's glyphs end when laid from its first glyph, codes firstCode to 255.
uint64_t RelaidEnd(const TMHWFont& fonts, int font, uint8_t firstCode, bool pad) {
  const TFontRecord& f = fonts.Fonts[static_cast<size_t>(font)];
  return uint64_t{f.Glyphs[0].DataOffset} +
         fonts.FontDataSize(static_cast<uint8_t>(font), firstCode, pad);
}

// Each glyph is held to its own bytes; room left by a narrower neighbour does not count. At height
// 16, a glyph widened from 8 to 9 pixels needs 32 bytes instead of 16.
bool FitsInPlace(const TFontRecord& f) {
  return std::all_of(f.Glyphs.begin(), f.Glyphs.end(), [&](const TGlyph& g) {
    return GlyphStoredSize(g.Width, f.Height, true) <= g.ReadSize;
  });
}

}  // namespace

std::optional<int> FontOutOfRoom(const TMHWFont& fonts, uint8_t firmwareType) {
  const RoomRule rule = RuleOf(firmwareType);
  if (rule == RoomRule::None || !ReadFromImageOf(fonts, firmwareType)) return std::nullopt;
  const int count = std::min(fonts.Count, kMaxFonts);

  if (rule == RoomRule::OneRun) {
    uint64_t end = fonts.Fonts[0].Glyphs[0].DataOffset;
    for (int i = 0; i < count; ++i) {
      const bool named = IsNamedFont(fonts.Fonts[static_cast<size_t>(i)].Name);
      end += fonts.FontDataSize(static_cast<uint8_t>(i), named ? 32 : 0, true);
    }
    // The run must leave at least one byte of the area: the last font is the one at fault.
    if (end < fonts.GlyphAreaEnd) return std::nullopt;
    return count - 1;
  }

  for (int i = 0; i < count; ++i) {
    const TFontRecord& f = fonts.Fonts[static_cast<size_t>(i)];
    const bool named = IsNamedFont(f.Name);
    if (rule == RoomRule::EachFont && !named) {
      if (!FitsInPlace(f)) return i;
      continue;
    }
    // Only EachNamedFont gets here with an unnamed font, and that rule sets it no limit.
    if (!named) continue;
    const bool unpadded = firmwareType == 23;
    const uint64_t limit = unpadded ? f.WidthsOffset : f.NameOffset;
    if (RelaidEnd(fonts, i, 32, !unpadded) > limit) return i;
  }
  return std::nullopt;
}

}  // namespace tessera
