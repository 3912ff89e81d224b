#pragma once

#include <functional>
#include <string>

#include "firmware/fonts.h"
#include "shell/appstate.h"

namespace tessera {

// Font lists: every glyph of the open image's fonts as a 1-bit BMP file, indexed by an INI file.
//   [General]  FontsNumber=<count>, Dir-<i in hexadecimal>=<font directory name>
//   [<font directory name>]  Char-<code, two hexadecimal digits>=<full path of the glyph's BMP>
// The BMP files lie in a folder named after the font beside the INI file, as <code>.bmp.

// Shows a progress text in the status bar at once.
using StatusSink = std::function<void(const std::string&)>;

// The first code of a font's glyphs: 32 for the fonts named "fudemi" and "eurost", else 0.
int FirstListedCode(const TFontRecord& font);
// The font's name, "-" and its size. A character of the name that could not stand in a folder
// name or an INI section name ("/", "\", ":", "[", "]", "=", a quote, a blank or a control
// character) becomes "_".
std::string FontDirectoryName(const TFontRecord& font);

// Writes the list of app.CurrentFonts to iniFile and the glyph files beside it. The image is not
// touched. False, after an error box, when a folder or a glyph file could not be written; no
// file is written through a symbolic link.
bool ExportFontList(AppState& app, const std::string& iniFile, const StatusSink& status);

// Replaces the glyphs of the fonts of app.CurrentFonts that the list names (by name and size,
// whatever their order) with the pictures it points to; a glyph file is only read inside the INI
// file's folder, and a picture of another depth or height leaves its glyph as it was. All or
// nothing: when a glyph file is no readable picture, is too wide, or a directory name's size is
// no number, an error box says so and the fonts stay as they were. True when the import ran
// through; the image then counts as modified (also when no glyph changed).
bool ImportFontList(AppState& app, const std::string& iniFile, const StatusSink& status);

}  // namespace tessera
