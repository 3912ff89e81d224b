#include <algorithm>
#include <stdexcept>
#include <vector>

#include "firmware/fontlayout.h"
#include "firmware/fonts.h"
#include "firmware/messagetable.h"
#include "platform/bytes.h"

namespace tessera {

int32_t TMHWFont::EncodeGlyph(std::span<uint8_t> buffer, uint8_t fontIndex, uint8_t code,
                              bool pad) const {
  const TFontRecord& f = Font(fontIndex);
  const TGlyph& g = f.Glyphs[code];
  const uint32_t w = g.Width;
  const uint32_t h = f.Height;
  if (w == 0) return 4;
  const uint32_t r = (w + 7) / 8;
  if (!ByteView(buffer.data(), buffer.size()).Has(g.DataOffset, uint64_t{r} * h)) {
    throw std::out_of_range("Range check error");
  }
  size_t next = 0;  // the glyph's pixels, taken row by row
  for (uint32_t y = 0; y < h; ++y) {
    uint8_t* row = buffer.data() + g.DataOffset + y * r;
    for (uint32_t x = 0; x < 8 * r; ++x) {
      const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
      bool ink = false;
      if (x < w) ink = next < g.Pixels.size() && g.Pixels[next++] == kInk;
      row[x / 8] = ink ? (row[x / 8] | bit) : (row[x / 8] & ~bit);
    }
  }
  return static_cast<int32_t>(GlyphStoredSize(g.Width, f.Height, pad));
}

uint32_t TMHWFont::FontDataSize(uint8_t fontIndex, uint8_t firstCode, bool pad) const {
  const TFontRecord& f = Font(fontIndex);
  uint32_t sum = 0;
  for (int c = firstCode; c < kGlyphCount; ++c) {
    sum += GlyphStoredSize(f.Glyphs[static_cast<size_t>(c)].Width, f.Height, pad);
  }
  return sum;
}

namespace {

// The layout of the fonts in an image, run once on a copy to collect what would be written and
// once more to write it. `Sink` receives each glyph (at its DataOffset), pointer and width.
template <class Sink>
void LayFonts(TMHWFont& fonts, bool bigEndian, uint8_t type, uint32_t base, Sink& sink) {
  const bool pad = !(bigEndian && type == 23);  // type 23 stores its glyphs unpadded
  const bool oneRun = bigEndian && fontlayout::CountBeforeName(type);
  uint32_t run = fonts.Fonts[0].Glyphs[0].DataOffset;
  for (int i = 0; i < fonts.Count; ++i) {
    TFontRecord& f = fonts.Fonts[static_cast<size_t>(i)];
    if (!bigEndian || !oneRun) run = f.Glyphs[0].DataOffset;
    auto pointer = [&](const TGlyph& g) { sink.Pointer(i, g.PointerSlot, base + g.DataOffset); };
    auto width = [&](int code) {
      sink.Width(i, uint64_t{f.WidthsOffset} + static_cast<uint64_t>(code),
                 f.Glyphs[static_cast<size_t>(code)].Width);
    };
    const bool named = IsNamedFont(f.Name);
    if (!named && !bigEndian) {
      // Written where they were read; the width goes back too, so that a changed width and the
      // width table stay in step.
      for (int c = 0; c < kGlyphCount; ++c) {
        sink.Glyph(i, c, true, pad);
        width(c);
      }
      continue;
    }
    // Laid anew from the running offset. Codes 0 to 31 of a named font end up sharing the data
    // of code 32, which is laid over them.
    for (int c = 0; c < kGlyphCount; ++c) {
      TGlyph& g = f.Glyphs[static_cast<size_t>(c)];
      g.DataOffset = run;
      const uint32_t size = sink.Glyph(i, c, false, pad);
      if (!named || c >= 32) run += size;
      pointer(g);
      width(c);
    }
  }
}

struct Range {
  uint64_t Start = 0;
  uint64_t End = 0;
  bool Overlaps(uint64_t start, uint64_t end) const { return start < End && Start < end; }
};

// Collects every byte range the layout would write, with the font it belongs to.
class WritePlan {
 public:
  explicit WritePlan(TMHWFont& fonts) : fonts_(fonts) {}

  uint32_t Glyph(int font, int code, bool inPlace, bool pad) {
    const TFontRecord& f = fonts_.Fonts[static_cast<size_t>(font)];
    const TGlyph& g = f.Glyphs[static_cast<size_t>(code)];
    const uint64_t bytes = uint64_t{(g.Width + 7u) / 8u} * f.Height;
    if (bytes > 0) {
      Glyphs.push_back({font, {g.DataOffset, g.DataOffset + bytes}});
      if (inPlace && bytes > g.ReadSize) Outgrown.push_back(font);
    }
    return GlyphStoredSize(g.Width, f.Height, pad);
  }
  void Pointer(int font, uint32_t slot, uint32_t) { Other.push_back({font, {slot, slot + 4ull}}); }
  void Width(int font, uint64_t at, uint8_t) { Other.push_back({font, {at, at + 1}}); }

  struct Write {
    int Font;
    Range Bytes;
  };
  std::vector<Write> Glyphs;
  std::vector<Write> Other;
  std::vector<int> Outgrown;

 private:
  TMHWFont& fonts_;
};

class BufferWriter {
 public:
  BufferWriter(TMHWFont& fonts, std::span<uint8_t> buffer, bool bigEndian)
      : fonts_(fonts), buffer_(buffer), bigEndian_(bigEndian) {}

  uint32_t Glyph(int font, int code, bool, bool pad) {
    return static_cast<uint32_t>(
        fonts_.EncodeGlyph(buffer_, static_cast<uint8_t>(font), static_cast<uint8_t>(code), pad));
  }
  void Pointer(int, uint32_t slot, uint32_t value) {
    bigEndian_ ? WriteBE(&buffer_[slot], value, 4) : WriteLE(&buffer_[slot], value, 4);
  }
  void Width(int, uint64_t at, uint8_t width) { buffer_[at] = width; }

 private:
  TMHWFont& fonts_;
  std::span<uint8_t> buffer_;
  bool bigEndian_;
};

// The structures the glyph data must never cross: the font table, the glyph pointer arrays, the
// name records and the width tables, where the readers found them.
std::vector<Range> FontStructures(const TMHWFont& fonts) {
  const uint64_t n = static_cast<uint64_t>(fonts.Count);
  std::vector<Range> r;
  if (fontlayout::CountBeforeName(fonts.SourceType) && fonts.Origin == FontOrigin::BigEndianImage) {
    r.push_back({fonts.TableOffset, fonts.TableOffset + 4 + 12 * n});
    const uint64_t firstName = fonts.Fonts[0].NameOffset;
    r.push_back({firstName >= 4 ? firstName - 4 : 0, firstName});  // the count word
  } else {
    r.push_back({fonts.TableOffset, fonts.TableOffset + 4 + 8 * n});
  }
  r.push_back({fonts.PointersOffset, fonts.PointersOffset + 1024 * n});
  for (int i = 0; i < fonts.Count; ++i) {
    const TFontRecord& f = fonts.Fonts[static_cast<size_t>(i)];
    r.push_back({f.NameOffset, f.NameOffset + 11ull});
    r.push_back({f.WidthsOffset, f.WidthsOffset + 256ull});
  }
  return r;
}

// The first font whose planned writes leave the buffer, cross a font structure or outgrow the
// place they were read from; or, for a layout in one run, the run's zeroed area at fault (font 0).
std::optional<int> FirstFault(const TMHWFont& fonts, const WritePlan& plan, uint64_t size,
                              const std::optional<Range>& cleared) {
  const std::vector<Range> structures = FontStructures(fonts);
  std::optional<int> fault;
  auto blame = [&](int font) {
    if (!fault || font < *fault) fault = font;
  };
  for (int font : plan.Outgrown) blame(font);
  auto crosses = [&](const Range& bytes) {
    return std::any_of(structures.begin(), structures.end(),
                       [&](const Range& s) { return s.Overlaps(bytes.Start, bytes.End); });
  };
  for (const auto& w : plan.Glyphs) {
    if (w.Bytes.End > size || crosses(w.Bytes)) blame(w.Font);
  }
  for (const auto& w : plan.Other) {
    if (w.Bytes.End > size) blame(w.Font);
  }
  if (cleared && (cleared->Start > cleared->End || cleared->End > size || crosses(*cleared))) {
    blame(0);
  }
  return fault;
}

std::optional<int> Write(TMHWFont& fonts, std::span<uint8_t> buffer, uint32_t base, bool bigEndian,
                         uint8_t type) {
  if (fonts.Count <= 0) return std::nullopt;
  TMHWFont copy = fonts;
  WritePlan plan(copy);
  LayFonts(copy, bigEndian, type, base, plan);
  // The receivers that lay all glyphs in one run get their glyph area cleared first, so that
  // nothing of the old layout stays between the new glyphs.
  std::optional<Range> cleared;
  if (bigEndian && fontlayout::CountBeforeName(type)) {
    cleared = Range{fonts.Fonts[0].Glyphs[0].DataOffset, fonts.GlyphAreaEnd};
    cleared->End = std::min<uint64_t>(cleared->End, buffer.size());
  }
  if (const auto fault = FirstFault(fonts, plan, buffer.size(), cleared)) return fault;
  if (cleared) {
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(cleared->Start),
              buffer.begin() + static_cast<std::ptrdiff_t>(cleared->End), uint8_t{0});
  }
  BufferWriter writer(fonts, buffer, bigEndian);
  LayFonts(fonts, bigEndian, type, base, writer);
  return std::nullopt;
}

}  // namespace

std::optional<int> TMHWFont::WriteToFirmwareLE(std::span<uint8_t> buffer, uint32_t baseAddress) {
  return Write(*this, buffer, baseAddress, false, SourceType);
}

std::optional<int> TMHWFont::WriteToFirmwareBE(std::span<uint8_t> buffer, uint32_t baseAddress,
                                               uint8_t firmwareType) {
  return Write(*this, buffer, baseAddress, true, firmwareType);
}

namespace {

// "¡ Los caracteres de  <name>-<size>  son demasiado grandes !"
std::string TooLargeMessage(const TMHWFont& fonts, int font, const MessageTable& messages) {
  const TFontRecord& f = fonts.Fonts[static_cast<size_t>(font)];
  return messages[330] + " " + f.Name + "-" + std::to_string(f.Size) + " " + messages[331];
}

// Font 0's first glyph plus every font as if laid in one run: from code 32 for the fonts that
// share one glyph for the low codes ("fudemi", and "eurost" where eurostToo), else from code 0.
uint64_t OneRunEnd(const TMHWFont& fonts, bool eurostToo) {
  uint64_t end = fonts.Fonts[0].Glyphs[0].DataOffset;
  for (int i = 0; i < fonts.Count; ++i) {
    const std::string& name = fonts.Fonts[static_cast<size_t>(i)].Name;
    const bool shared = name == kNamedFont || (eurostToo && name == kNokia9850Font);
    end += fonts.FontDataSize(static_cast<uint8_t>(i), shared ? 32 : 0, true);
  }
  return end;
}

}  // namespace

std::optional<std::string> TMHWFont::CheckAndWrite(std::span<uint8_t> out,
                                                   const FontImageInfo& info, bool hasFonts,
                                                   const MessageTable& messages) {
  const uint8_t type = info.FirmwareType;
  const bool littleEndian = fontlayout::IsLittleEndianType(type);
  const bool bigEndian = fontlayout::IsBigEndianType(type);
  // Only fonts read from an image of this type carry the offsets to write them back; fonts from
  // the font files (or none at all) leave the image's own font bytes alone.
  const FontOrigin expected =
      littleEndian ? FontOrigin::LittleEndianImage : FontOrigin::BigEndianImage;
  if ((!littleEndian && !bigEndian) || Count <= 0 || Origin != expected || SourceType != type) {
    return std::nullopt;
  }
  const int last = Count - 1;
  auto named = [&](int i, bool eurostToo) {
    const std::string& name = Fonts[static_cast<size_t>(i)].Name;
    return name == kNamedFont || (eurostToo && name == kNokia9850Font);
  };
  auto firstGlyph = [&](int i) -> uint64_t {
    return Fonts[static_cast<size_t>(i)].Glyphs[0].DataOffset;
  };

  std::optional<int> fault;
  if (littleEndian) {
    if (!hasFonts) return std::nullopt;
    if (type == 30) {
      if (!(OneRunEnd(*this, false) < GlyphAreaEnd)) return TooLargeMessage(*this, last, messages);
    } else {
      for (int i = 0; i < Count; ++i) {
        if (named(i, false) && firstGlyph(i) + FontDataSize(static_cast<uint8_t>(i), 32, true) >
                                   Fonts[static_cast<size_t>(i)].NameOffset) {
          return TooLargeMessage(*this, i, messages);
        }
      }
    }
    fault = WriteToFirmwareLE(out, info.BaseAddress);
  } else {
    if (fontlayout::CountBeforeName(type)) {
      if (!(OneRunEnd(*this, true) < GlyphAreaEnd)) return messages[329];
    } else if (type == 26 || type == 29) {
      if (!(OneRunEnd(*this, true) < GlyphAreaEnd)) return TooLargeMessage(*this, last, messages);
    } else {
      // Types 13, 16 and 23: each named font must end before its name record (type 23: before
      // its width table, glyphs unpadded).
      const bool pad = type != 23;
      for (int i = 0; i < Count; ++i) {
        const TFontRecord& f = Fonts[static_cast<size_t>(i)];
        const uint64_t limit = type == 23 ? f.WidthsOffset : f.NameOffset;
        if (named(i, true) &&
            firstGlyph(i) + FontDataSize(static_cast<uint8_t>(i), 32, pad) > limit) {
          return TooLargeMessage(*this, i, messages);
        }
      }
    }
    fault = WriteToFirmwareBE(out, info.BaseAddress, type);
  }
  if (fault) return TooLargeMessage(*this, *fault, messages);
  return std::nullopt;
}

}  // namespace tessera
