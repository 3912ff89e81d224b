/*
 * Writes each glyph of the open image's fonts to a BMP file with an INI index beside them, and
 * reads such a set back. Both directions build their keys from the same small helpers, so the
 * import looks up the spelling that the export wrote. The export goes font by font and code by
 * code and stops at the first failure, leaving the glyph files already written. The import fills a
 * private copy and touches the program's fonts and the modified flag only after the last entry.
 * Progress goes through the status sink, which is blanked at the end and before an error box.
 */
#include "shell/fontlist.h"

#include <algorithm>
#include <stdexcept>

#include "platform/bmpfile.h"
#include "platform/cp1252.h"
#include "platform/folderwriter.h"
#include "platform/inifile.h"
#include "resources/resource.h"
#include "shell/listpaths.h"
#include "shell/transfer.h"

namespace tessera {

namespace {

constexpr int kMsgSavingFiles = 25;      // "Guardando archivos..."
constexpr int kMsgInsertingFiles = 280;  // "Insertando archivos..."
constexpr int kProgressStep = 20;
constexpr char kGeneral[] = "General";
constexpr char kFontsNumber[] = "FontsNumber";
// No export writes more than the font object holds; a larger count read back is a damaged file.
constexpr int32_t kMostListedFonts = 256;

// Our own text for a font size in a list that is no number.
std::string NotANumberMessage(const std::string& text) {
  // The escapes are Windows-1252 bytes, like the other texts handed to the error box; each ends
  // where the next letter is no hexadecimal digit.
  return "'" + text + "' no es un n\xFAmero entero v\xE1lido";
}

// Takes the digits from the low end and puts each in front, then pads with zeros: Hex(10, 2) is
// "0A", Hex(17, 1) is "11". The loop body runs once even for 0, which gives "0". The value must
// not be negative, since shifting it would not reach 0.
std::string Hex(int value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[value & 15]);
    value >>= 4;
  } while (value != 0);
  if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
  return text;
}

std::string GlyphFileName(int code) { return Hex(code, 2) + ".bmp"; }
std::string CharKey(int code) { return "Char-" + Hex(code, 2); }
std::string DirKey(int i) { return "Dir-" + Hex(i, 1); }

// 224 glyphs for a font listed from code 32, 256 for one listed from 0; this is the unit of the
// progress totals.
int RangeSize(const TFontRecord& font) { return 256 - FirstListedCode(font); }

// The comparison uses the unsigned byte because an accented letter can be negative as a plain char
// and would then pass for a control character. A font "My Font" of size 12 so gets the folder
// "My_Font-12".
std::string SafeFontName(const std::string& name) {
  std::string safe = name;
  for (char& c : safe) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F || std::string_view("/\\:[]=\"").find(c) != std::string_view::npos) {
      c = '_';
    }
  }
  return safe;
}

void Show(const StatusSink& status, const std::string& text) {
  if (status) status(text);
}

}  // namespace

int FirstListedCode(const TFontRecord& font) { return IsNamedFont(font.Name) ? 32 : 0; }

std::string FontDirectoryName(const TFontRecord& font) {
  return SafeFontName(font.Name) + "-" + std::to_string(font.Size);
}

bool ExportFontList(AppState& app, const std::string& iniFile, const StatusSink& status) {
  if (app.CurrentFonts == nullptr) return false;
  const TMHWFont& fonts = *app.CurrentFonts;
  Show(status, app.Messages[kMsgSavingFiles]);
  TIniFile ini(iniFile);
  ini.WriteInteger(kGeneral, kFontsNumber, fonts.Count);
  const int count = std::clamp(fonts.Count, 0, kMaxFonts);
  int64_t total = 0;
  for (int i = 0; i < count; ++i) total += RangeSize(fonts.Font(i));
  int64_t done = 0;
  const std::unique_ptr<FolderWriter> folder = FolderWriter::Open(FolderOfFile(iniFile));
  // Returns false so that a failing step can end the export with "return fail(path)". Paths are
  // UTF-8 here, while the error box takes Windows-1252.
  auto fail = [&](const std::string& path) {
    Show(status, std::string());
    ShowError(*app.UserPrompt,
              std::string(kCannotWriteFileMessage) + "\r\n" + Utf8ToCp1252Lossy(path));
    return false;
  };
  if (folder == nullptr) return fail(FolderOfFile(iniFile));
  for (int i = 0; i < count; ++i) {
    const TFontRecord& font = fonts.Font(i);
    const std::string dirName = FontDirectoryName(font);
    const std::unique_ptr<FolderWriter> dir = folder->Subfolder(Cp1252ToUtf8(dirName));
    if (dir == nullptr) return fail(folder->Path() + Cp1252ToUtf8(dirName));
    ini.WriteString(kGeneral, DirKey(i), dirName);
    // The counter is an int because a byte would wrap from 255 to 0 and never reach 256.
    for (int code = FirstListedCode(font); code < 256; ++code) {
      const std::string name = GlyphFileName(code);
      const std::string path = dir->Path() + name;
      // Only a free name or an existing plain file may be written; anything else under that name
      // ends the export before the glyph is written.
      const FolderWriter::EntryKind entry = dir->Entry(name);
      if (entry != FolderWriter::EntryKind::Missing && entry != FolderWriter::EntryKind::File) {
        return fail(path);
      }
      ini.WriteString(dirName, CharKey(code), Utf8ToCp1252Lossy(path));
      try {
        fonts.ExportCharBmp(path, static_cast<uint8_t>(i), static_cast<uint8_t>(code));
      } catch (const BmpError&) {
        return fail(path);
      }
      ++done;
      if (done % kProgressStep == 0) {
        Show(status, ProgressText(app.Messages, kMsgSavingFiles, done, total));
      }
    }
  }
  if (!ini.UpdateFile()) return fail(iniFile);
  Show(status, app.Messages[kMsgSavingFiles] + " 100%");
  Show(status, std::string());
  return true;
}

bool ImportFontList(AppState& app, const std::string& iniFile, const StatusSink& status) {
  if (app.CurrentFonts == nullptr) return false;
  Show(status, app.Messages[kMsgInsertingFiles]);
  const TIniFile ini(iniFile);
  const std::string folder = FolderOfFile(iniFile);
  // The glyphs go into a copy that replaces the fonts only when every entry was read.
  TMHWFont work = *app.CurrentFonts;
  // A missing or negative count runs the loop below zero times, and the import still succeeds and
  // marks the image as modified.
  const int32_t listed = std::min(ini.ReadInteger(kGeneral, kFontsNumber, 0), kMostListedFonts);
  const int fontCount = std::clamp(work.Count, 0, kMaxFonts);
  int64_t total = 0;
  for (int k = 0; k < fontCount; ++k) total += RangeSize(work.Font(k));
  int64_t done = 0;
  auto progress = [&] {
    // The total counts the image's fonts but done counts the listed ones, so done can run past it.
    // With one font of 256 glyphs and a list that also names an unknown font, done reaches 224 +
    // 256 = 480 and is shown as 256.
    Show(status, ProgressText(app.Messages, kMsgInsertingFiles, std::min(done, total), total));
  };
  try {
    for (int32_t j = 0; j < listed; ++j) {
      const std::string dirName = ini.ReadString(kGeneral, DirKey(j), "");
      const size_t dash = dirName.find('-');
      const std::string namePart = dirName.substr(0, dash);
      const std::string sizePart = dash == std::string::npos ? "" : dirName.substr(dash + 1);
      int found = -1;
      for (int k = 0; k < fontCount && found < 0; ++k) {
        const TFontRecord& font = work.Font(k);
        // The image's name gets the same replacements as the exported one before they are
        // compared. The size is parsed only after the name matches, so a bad size under an unknown
        // name is skipped and does not stop the import.
        if (SafeFontName(font.Name) != namePart) continue;
        const std::optional<int32_t> size = ParseInt32(sizePart);
        if (!size) throw std::invalid_argument(NotANumberMessage(sizePart));
        if (*size == font.Size) found = k;
      }
      if (found < 0) {
        // A listed font that the image lacks is passed over, yet moves the progress on by the
        // smaller of the two range sizes.
        done += 224;
        progress();
        continue;
      }
      for (int code = FirstListedCode(work.Font(found)); code < 256; ++code) {
        const std::string path = ini.ReadString(dirName, CharKey(code), "");
        // An entry whose path does not resolve leaves its glyph unchanged and still counts as
        // done.
        if (const std::optional<std::string> file = ResolveListPath(folder, path)) {
          work.ImportCharBmp(*file, static_cast<uint8_t>(found), static_cast<uint8_t>(code));
        }
        ++done;
        if (done % kProgressStep == 0) progress();
      }
    }
  } catch (const std::exception& e) {
    Show(status, std::string());
    ShowError(*app.UserPrompt, e.what());
    return false;
  }
  // Reached only when nothing threw; on an error the copy is dropped with the glyphs it had
  // already taken.
  app.CurrentFonts->Assign(work);
  app.FirmwareModified = true;
  Show(status, app.Messages[kMsgInsertingFiles] + " 100%");
  Show(status, std::string());
  return true;
}

}  // namespace tessera
