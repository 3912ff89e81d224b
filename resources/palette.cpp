/*
 * Holds a 16-colour palette twice: as the raw 64 bytes of its file and as the entries that callers
 * edit. Construction fills the entries from the bytes, and SaveToNode copies them back before
 * storing, so edits and imports reach neither the bytes nor the node until then. The two imports,
 * from a text file and from the colour table of a BMP file, collect a full set of entries first
 * and assign it in one step.
 */
#include "resources/palette.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/textlines.h"
#include "resources/pixels.h"

namespace tessera {

namespace {

constexpr size_t kJascLines = 3 + kPaletteEntries;
// Far above any palette file; a larger file cannot be one.
constexpr uint64_t kMaxJascFileSize = 64 * 1024;

// A whole field that is a signed decimal integer of 32 bits, kept as its low 8 bits.
std::optional<uint8_t> ColourValue(std::string_view field) {
  // The sign is taken off by hand because from_chars accepts no plus; the digit test then turns
  // away a second sign or a blank. "-1" gives 255 and "300" gives 44.
  const bool negative = !field.empty() && field.front() == '-';
  if (!field.empty() && (field.front() == '-' || field.front() == '+')) field.remove_prefix(1);
  if (field.empty()) return std::nullopt;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  int64_t value = 0;
  const char* end = field.data() + field.size();
  const auto [ptr, ec] = std::from_chars(field.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  if (negative) value = -value;
  // Tested in 64 bits after the sign is applied, so -2147483648 passes and 2147483648 does not. A
  // number too long for 64 bits has already failed in from_chars.
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<uint8_t>(value);
}

// "R G B": R before the first blank, G before the next one, B the rest of the line.
std::optional<TPaletteEntry> ColourLine(std::string_view line) {
  const size_t first = line.find(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const std::string_view rest = line.substr(first + 1);
  // Two blanks in a row make the middle field empty, and a blank after the third number stays in
  // the last field; ColourValue refuses both.
  const size_t second = rest.find(' ');
  if (second == std::string_view::npos) return std::nullopt;
  const auto r = ColourValue(line.substr(0, first));
  const auto g = ColourValue(rest.substr(0, second));
  const auto b = ColourValue(rest.substr(second + 1));
  if (!r || !g || !b) return std::nullopt;
  return TPaletteEntry{.R = *r, .G = *g, .B = *b, .Mode = kModeOpaque};
}

}  // namespace

TMHWPalette::TMHWPalette(TTreeNode* node, std::vector<uint8_t> buffer)
    : TMHWResource(node), buffer_(std::move(buffer)) {
  // Reads 64 bytes without a check of its own and relies on Create, which lets no other size
  // through.
  for (int i = 0; i < kPaletteEntries; ++i) {
    const uint8_t* p = buffer_.data() + 4 * i;
    Entries[static_cast<size_t>(i)] = {.R = p[0], .G = p[1], .B = p[2], .Mode = p[3]};
  }
}

std::unique_ptr<TMHWPalette> TMHWPalette::Create(TTreeNode* node, ResourceStatus* why) {
  std::vector<uint8_t> raw;
  ResourceStatus status = UnpackNode(node, raw);
  if (status && raw.size() != static_cast<size_t>(kFileSize)) {
    status = ResourceStatus::Refused(kMsgPaletteWrongSize);
  }
  if (why != nullptr) *why = status;
  if (!status) return nullptr;
  return std::unique_ptr<TMHWPalette>(new TMHWPalette(node, std::move(raw)));
}

ResourceStatus TMHWPalette::SaveToNode() {
  for (int i = 0; i < kPaletteEntries; ++i) {
    const TPaletteEntry& e = Entries[static_cast<size_t>(i)];
    uint8_t* p = buffer_.data() + 4 * i;
    p[0] = e.R;
    p[1] = e.G;
    p[2] = e.B;
    p[3] = e.Mode;
  }
  return StoreInOwnNode(buffer_);
}

ResourceStatus TMHWPalette::ExportJascPal(const std::string& fileName) const {
  std::string text = "JASC-PAL\r\n0100\r\n16\r\n";
  // ImportJascPal gives each entry mode 1, so a palette exported and read back keeps its colours
  // but loses its transparent and half-transparent modes.
  for (const TPaletteEntry& e : Entries) {
    text += std::to_string(e.R) + " " + std::to_string(e.G) + " " + std::to_string(e.B) + "\r\n";
  }
  return WriteExportFile(fileName,
                         std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

ResourceStatus TMHWPalette::ImportJascPal(const std::string& fileName) {
  std::vector<uint8_t> bytes;
  if (ResourceStatus read = ReadImportFile(fileName, kMaxJascFileSize,
                                           ResourceStatus::Refused(kMsgBadPalFile), bytes);
      !read) {
    return read;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::vector<TextLine> lines = SplitLines(text);
  // The line count is tested first, so the three header lines and the 16 colour lines below can be
  // indexed.
  if (lines.size() != kJascLines || lines[0].Text != "JASC-PAL" || lines[1].Text != "0100" ||
      lines[2].Text != "16") {
    return ResourceStatus::Refused(kMsgBadPalFile);
  }
  // Every line is read before any entry changes, so a bad line leaves the palette as it was.
  PaletteEntries read{};
  for (size_t i = 0; i < read.size(); ++i) {
    const auto entry = ColourLine(lines[3 + i].Text);
    if (!entry) return ResourceStatus::Refused(kMsgBadPalFile);
    read[i] = *entry;
  }
  Entries = read;
  return ResourceStatus::Ok();
}

ResourceStatus TMHWPalette::ImportBmpPalette(const std::string& fileName) {
  BmpPicture picture;
  if (ResourceStatus loaded = LoadBmpForImport(fileName, picture); !loaded) return loaded;
  if (picture.FileBitsPerPixel != 4) return ResourceStatus::Refused(kMsgBitmapNot16Colours);
  const std::vector<RgbColor>& table = picture.Image.ColorTable();
  PaletteEntries read{};
  for (size_t i = 0; i < read.size(); ++i) {
    // A table of 10 colours fills entries 0 to 9 and makes 10 to 15 black.
    const RgbColor c = i < table.size() ? table[i] : kBlack;
    read[i] = {.R = c.R, .G = c.G, .B = c.B, .Mode = kModeOpaque};
  }
  Entries = read;
  return ResourceStatus::Ok();
}

}  // namespace tessera
