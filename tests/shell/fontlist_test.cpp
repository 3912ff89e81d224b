#include "shell/fontlist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixtures/glyphbmp.h"
#include "fixtures/tempdir.h"
#include "platform/inifile.h"
#include "platform/prompt.h"

namespace tessera {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// A glyph matrix of width x height whose pattern depends on seed.
std::string Pattern(int width, int height, int seed) {
  std::string pixels;
  for (int i = 0; i < width * height; ++i) pixels += ((i * 7 + seed) % 3 == 0) ? kInk : kBackground;
  return pixels;
}

struct FontSpec {
  std::string Name;
  uint8_t Size;
  uint8_t Height;
};

// Fonts whose every glyph has a width and pattern of its own, shifted by seed.
std::unique_ptr<TMHWFont> MakeFonts(const std::vector<FontSpec>& specs, int seed) {
  auto fonts = std::make_unique<TMHWFont>();
  fonts->Count = static_cast<int32_t>(specs.size());
  for (size_t i = 0; i < specs.size(); ++i) {
    TFontRecord& f = fonts->Fonts[i];
    f.Name = specs[i].Name;
    f.Size = specs[i].Size;
    f.Height = specs[i].Height;
    for (int c = 0; c < kGlyphCount; ++c) {
      TGlyph& g = f.Glyphs[static_cast<size_t>(c)];
      g.Width = static_cast<uint8_t>(1 + (c + seed) % 9);
      g.Pixels = Pattern(g.Width, f.Height, c + seed);
    }
  }
  return fonts;
}

struct FontListSession {
  FontListSession() { app.Messages.LoadBuiltins(); }
  ScriptedPrompt prompt;
  AppState app{prompt};
  std::vector<std::string> status;
  StatusSink Sink() {
    return [this](const std::string& text) { status.push_back(text); };
  }
};

TEST(FontListExport, WritesTheIndexAndOneBmpPerGlyph) {
  TempDir dir("fontlist-export");
  FontListSession s;
  s.app.CurrentFonts = MakeFonts({{"fudemi", 18, 5}, {"arial", 12, 4}}, 0);
  const std::string ini = dir.Path("fonts.ini");
  ASSERT_TRUE(ExportFontList(s.app, ini, s.Sink()));
  EXPECT_TRUE(s.prompt.Messages.empty());
  EXPECT_FALSE(s.app.FirmwareModified);

  const TIniFile read(ini);
  EXPECT_EQ(read.ReadInteger("General", "FontsNumber", -1), 2);
  EXPECT_EQ(read.ReadString("General", "Dir-0", ""), "fudemi-18");
  EXPECT_EQ(read.ReadString("General", "Dir-1", ""), "arial-12");
  EXPECT_EQ(read.ReadString("fudemi-18", "Char-1F", "none"), "none");
  EXPECT_EQ(read.ReadString("fudemi-18", "Char-20", ""), dir.Path("fudemi-18/20.bmp"));
  EXPECT_EQ(read.ReadString("arial-12", "Char-00", ""), dir.Path("arial-12/00.bmp"));
  EXPECT_EQ(read.ReadString("arial-12", "Char-FF", ""), dir.Path("arial-12/FF.bmp"));

  const struct {
    const char* Folder;
    int First;
  } kFolders[] = {{"fudemi-18", 32}, {"arial-12", 0}};
  for (const auto& f : kFolders) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir.path() / f.Folder)) {
      ++files;
      const int code = std::stoi(entry.path().stem().string(), nullptr, 16);
      EXPECT_GE(code, f.First) << entry.path();
      EXPECT_EQ(entry.path().extension(), ".bmp");
    }
    EXPECT_EQ(files, 256 - f.First) << f.Folder;
  }
  // A glyph file as another program reads it.
  const TGlyph& a = s.app.CurrentFonts->Fonts[1].Glyphs[0x41];
  const testing::GlyphBmp picture = testing::ReadGlyphBmp(dir.Path("arial-12/41.bmp"));
  EXPECT_EQ(picture.Width, a.Width);
  EXPECT_EQ(picture.Height, 4);
  EXPECT_EQ(picture.Pixels, a.Pixels);
  EXPECT_EQ(s.status.front(), "Guardando archivos...");
  EXPECT_EQ(s.status[1], "Guardando archivos... 4%");  // 20 of 480
  EXPECT_EQ(s.status[s.status.size() - 2], "Guardando archivos... 100%");
  EXPECT_EQ(s.status.back(), "");
}

// A font name from the image becomes a folder and a section name only in a form that stays in
// the list's folder and keeps the INI file's lines whole; such a list still imports back.
TEST(FontListExport, HostileFontNamesStayInsideTheFolder) {
  TempDir dir("fontlist-names");
  fs::create_directories(dir.path() / "list");
  FontListSession s;
  s.app.CurrentFonts = MakeFonts({{"../x", 8, 3}, {"a]\r\n=b", 9, 3}}, 0);
  ASSERT_TRUE(ExportFontList(s.app, dir.Path("list/fonts.ini"), s.Sink()));
  EXPECT_TRUE(fs::exists(dir.path() / "list" / ".._x-8" / "41.bmp"));
  EXPECT_TRUE(fs::exists(dir.path() / "list" / "a____b-9" / "41.bmp"));
  EXPECT_FALSE(fs::exists(dir.path() / "x-8"));
  const TIniFile read(dir.Path("list/fonts.ini"));
  EXPECT_EQ(read.ReadString("General", "Dir-1", ""), "a____b-9");
  EXPECT_EQ(read.ReadString("a____b-9", "Char-41", ""), dir.Path("list/a____b-9/41.bmp"));

  FontListSession t;
  t.app.CurrentFonts = MakeFonts({{"a]\r\n=b", 9, 3}}, 5);
  ASSERT_TRUE(ImportFontList(t.app, dir.Path("list/fonts.ini"), t.Sink()));
  EXPECT_EQ(t.app.CurrentFonts->Fonts[0].Glyphs[0x41].Pixels,
            s.app.CurrentFonts->Fonts[1].Glyphs[0x41].Pixels);
}

// Fonts are found by name and size whatever the order of the list; a list that names only
// other fonts changes nothing but marks the image modified.
TEST(FontListImport, ReplacesTheGlyphsOfTheMatchingFonts) {
  TempDir dir("fontlist-roundtrip");
  FontListSession source;
  source.app.CurrentFonts = MakeFonts({{"fudemi", 18, 5}, {"arial", 12, 4}}, 0);
  ASSERT_TRUE(ExportFontList(source.app, dir.Path("fonts.ini"), source.Sink()));

  FontListSession target;
  target.app.CurrentFonts = MakeFonts({{"arial", 12, 4}, {"fudemi", 18, 5}, {"arial", 14, 4}}, 3);
  const TMHWFont before = *target.app.CurrentFonts;
  ASSERT_TRUE(ImportFontList(target.app, dir.Path("fonts.ini"), target.Sink()));
  EXPECT_TRUE(target.prompt.Messages.empty());
  EXPECT_TRUE(target.app.FirmwareModified);
  const TMHWFont& now = *target.app.CurrentFonts;
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(now.Fonts[0].Glyphs[c].Pixels, source.app.CurrentFonts->Fonts[1].Glyphs[c].Pixels);
    // fudemi's list has no glyphs below 32: they stay as they were.
    const TFontRecord& fudemi = c < 32 ? before.Fonts[1] : source.app.CurrentFonts->Fonts[0];
    EXPECT_EQ(now.Fonts[1].Glyphs[c].Pixels, fudemi.Glyphs[c].Pixels) << c;
    EXPECT_EQ(now.Fonts[2].Glyphs[c].Pixels, before.Fonts[2].Glyphs[c].Pixels);
  }
  EXPECT_EQ(target.status.back(), "");
  EXPECT_EQ(target.status[target.status.size() - 2], "Insertando archivos... 100%");

  FontListSession other;
  other.app.CurrentFonts = MakeFonts({{"verdana", 12, 4}, {"a-b", 12, 4}}, 3);
  const TMHWFont otherBefore = *other.app.CurrentFonts;
  dir.Write("other.ini",
            "[General]\r\nFontsNumber=2\r\nDir-0=fudemi-18\r\nDir-1=a-b-12\r\n"
            "[a-b-12]\r\nChar-41=" +
                dir.Path("arial-12/41.bmp") + "\r\n");
  ASSERT_TRUE(ImportFontList(other.app, dir.Path("other.ini"), other.Sink()));
  EXPECT_TRUE(other.app.FirmwareModified);
  for (int f = 0; f < 2; ++f) {
    EXPECT_EQ(other.app.CurrentFonts->Fonts[f].Glyphs[0x41].Pixels,
              otherBefore.Fonts[f].Glyphs[0x41].Pixels);
  }
}

// Glyph files are read only inside the INI file's folder; a picture of another depth or height
// leaves its glyph alone; a file that is no usable picture, or a size that is no number, ends the
// import with the fonts as they were.
TEST(FontListImport, ChecksEveryEntryAndIsAllOrNothing) {
  TempDir dir("fontlist-hostile");
  fs::create_directories(dir.path() / "list" / "g");
  // arial-12 has height 4: good pictures are 1-bit, 4 rows high.
  testing::WriteGlyphBmp(dir.Path("list/g/good.bmp"), 3, 4, "oo.o.oo.o.oo");
  testing::WriteGlyphBmp(dir.Path("outside.bmp"), 2, 4, "oooooooo");
  testing::WriteGlyphBmp(dir.Path("list/g/tall.bmp"), 2, 5, "oooooooooo");
  testing::WriteGlyphBmp(dir.Path("list/g/deep.bmp"), 2, 4, "oooooooo", 4);
  testing::WriteGlyphBmp(dir.Path("list/g/wide.bmp"), 256, 4, std::string(1024, 'o'));
  dir.Write("list/g/junk.bmp", "not a picture");
  const std::string good = dir.Path("list/g/good.bmp");

  const struct {
    const char* Label;
    std::string Entries;  // lines of the font's section
    std::string Dir;
    bool Imported;
  } kRows[] = {
      {"good and refused paths",
       "Char-41=" + good + "\r\nChar-42=..\\outside.bmp\r\nChar-43=" + dir.Path("outside.bmp") +
           "\r\nChar-44=g\\tall.bmp\r\nChar-45=g\\deep.bmp\r\nChar-46=g\\missing.bmp\r\n",
       "arial-12", true},
      {"relative path", "Char-41=g/good.bmp\r\n", "arial-12", true},
      {"not a picture", "Char-41=" + good + "\r\nChar-50=g\\junk.bmp\r\n", "arial-12", false},
      {"too wide", "Char-41=" + good + "\r\nChar-50=g\\wide.bmp\r\n", "arial-12", false},
      {"size not a number", "Char-41=" + good + "\r\n", "arial-1x", false},
  };
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.Label);
    dir.Write("list/fonts.ini", "[General]\r\nFontsNumber=2147483647\r\nDir-0=" + r.Dir + "\r\n[" +
                                    r.Dir + "]\r\n" + r.Entries);
    FontListSession s;
    s.app.CurrentFonts = MakeFonts({{"arial", 12, 4}}, 1);
    const TMHWFont before = *s.app.CurrentFonts;
    EXPECT_EQ(ImportFontList(s.app, dir.Path("list/fonts.ini"), s.Sink()), r.Imported);
    EXPECT_EQ(s.app.FirmwareModified, r.Imported);
    EXPECT_EQ(s.prompt.Messages.size(), r.Imported ? 0u : 1u);
    const TFontRecord& now = s.app.CurrentFonts->Fonts[0];
    for (int c = 0; c < 256; ++c) {
      const bool changes = r.Imported && c == 0x41;
      EXPECT_EQ(now.Glyphs[c].Pixels == before.Fonts[0].Glyphs[c].Pixels, !changes) << c;
    }
    if (r.Imported) {
      EXPECT_EQ(now.Glyphs[0x41].Width, 3);
      EXPECT_EQ(now.Glyphs[0x41].Pixels, "oo.o.oo.o.oo");
    }
  }
  EXPECT_EQ(testing::ReadGlyphBmp(dir.Path("outside.bmp")).Pixels, "oooooooo");
}

}  // namespace
}  // namespace tessera
