#pragma once

#include <cstdint>
#include <string>

namespace tessera::fontlayout {

// The receiver types whose images keep fonts, by byte order.
inline bool IsLittleEndianType(uint8_t type) {
  return type == 1 || type == 2 || type == 3 || type == 10 || type == 20 || type == 22 ||
         type == 30;
}
inline bool IsBigEndianType(uint8_t type) {
  return type == 5 || type == 6 || type == 9 || type == 13 || type == 16 || type == 21 ||
         type == 23 || type == 26 || type == 29;
}
// The Strong and Asscom receivers keep the font count before the first name record and the glyph
// pointers after the font table, and lay all glyphs of all fonts in one run.
inline bool CountBeforeName(uint8_t type) {
  return type == 5 || type == 6 || type == 9 || type == 21;
}

// Shown when an image's fonts cannot be read, or a font file is malformed. The receivers' own
// texts have no word for these cases.
inline constexpr char kNoFontsMessage[] =
    "\xA1 No se han podido leer los tipos de letra del firmware !";
inline constexpr char kBadFontFileMessage[] =
    "\xA1 Los archivos de tipos de letra no son correctos !";

// "fuente" + n + ".font" in the program's directory.
std::string FontFileName(const std::string& appDir, int n);

}  // namespace tessera::fontlayout
