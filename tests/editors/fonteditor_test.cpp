// The font editor's work without its window: opening on a copy, the glyph under a press, width
// changes, the controls each glyph allows, the enlarged drawing, the glyph files through the
// shared dialogs, and saving or dropping the work.

#include "editors/fonteditor.h"

#include <gtest/gtest.h>

#include <string>

#include "fixtures/glyphbmp.h"
#include "fixtures/tempdir.h"
#include "platform/bmpfile.h"

namespace tessera {
namespace {

// Two fonts as an image of type 30 holds them (no room rule); glyph 'x' of font 0 is 3 x 2:
// "o.o" over "..o".
TMHWFont TwoFonts() {
  // Pixels hold one character per pixel, row after row from the top, so their length must equal
  // Width * Height. Whoever changes a width here has to change the pixels with it.
  TMHWFont fonts;
  fonts.Count = 2;
  fonts.Origin = FontOrigin::LittleEndianImage;
  fonts.SourceType = 30;
  const char* names[] = {"fudemi", "videotex"};
  for (size_t i = 0; i < 2; ++i) {
    TFontRecord& f = fonts.Fonts[i];
    f.Name = names[i];
    f.Size = static_cast<uint8_t>(18 + i);
    f.Height = 2;
    for (int c = 0; c < 256; ++c) {
      TGlyph& g = f.Glyphs[static_cast<size_t>(c)];
      // Widths run from 0 to 6 in turn, so each code divisible by 7 has an empty glyph and the
      // widest glyph of font 0 has width 6.
      g.Width = static_cast<uint8_t>(c % 7);
      g.Pixels.assign(size_t{g.Width} * f.Height, kBackground);
      g.ReadSize = 4;
    }
  }
  // 'x' is code 120 and would have width 1 by the rule above. Width 3 with ink in both rows gives
  // the tests columns to cut, toggle and draw.
  fonts.Fonts[0].Glyphs['x'].Width = 3;
  fonts.Fonts[0].Glyphs['x'].Pixels = "o.o..o";
  fonts.Fonts[1].Glyphs[200].Width = 11;  // the widest of font 1
  fonts.Fonts[1].Glyphs[200].Pixels.assign(22, kBackground);
  return fonts;
}

struct Program {
  Program() : app(prompt) {
    app.Messages.LoadBuiltins();
    app.CurrentFonts = std::make_unique<TMHWFont>(TwoFonts());
  }
  // Opens on the program's fonts as they are at the time of the call and passes 30 as their type.
  // A test that needs another type has to open its own editor.
  FontEditor Opened() {
    FontEditor editor;
    editor.Open(*app.CurrentFonts, 30);
    return editor;
  }
  // Declared before app because app is constructed with it and asks through it later; members are
  // built in the order they are declared.
  ScriptedPrompt prompt;
  AppState app;
};

TEST(FontEditorModel, OpensOnACopyAtTheFirstFontCode33AndZoom10) {
  Program p;
  FontEditor editor = p.Opened();
  EXPECT_EQ(editor.CurrentFontIndex, 0);
  EXPECT_EQ(editor.CurrentCode, 33);
  EXPECT_EQ(editor.ZoomFactor, 10);
  // The widest glyph is taken from the chosen font alone: 6 here, and 11 once font 1 is chosen.
  EXPECT_EQ(editor.MaxGlyphWidth, 6);
  EXPECT_FALSE(editor.FontsModified);
  editor.ChooseFont(1);
  EXPECT_EQ(editor.MaxGlyphWidth, 11);
  // Two fonts have the indexes 0 and 1, so 2 is ignored and the choice stays at 1.
  editor.ChooseFont(2);  // no such font in the list
  EXPECT_EQ(editor.CurrentFontIndex, 1);
  // ChooseZoom takes a list position, not a factor: 0 is 10, 1 is 15 and 3 is 25. Position 4 is
  // past the end and changes nothing.
  editor.ChooseZoom(3);
  EXPECT_EQ(editor.ZoomFactor, 25);
  editor.ChooseZoom(4);
  EXPECT_EQ(editor.ZoomFactor, 25);

  // Opening again starts afresh; the work is a copy.
  editor.ChooseCode('x');
  // This clears the ink at (0, 0) in the work. The program's glyph must still read "o.o..o" below,
  // which shows that the press reached a copy.
  editor.PressAt(0, 0);
  editor.Open(*p.app.CurrentFonts, 30);
  EXPECT_EQ(editor.CurrentFontIndex, 0);
  EXPECT_EQ(editor.CurrentCode, 33);
  EXPECT_EQ(editor.ZoomFactor, 10);
  EXPECT_FALSE(editor.FontsModified);
  EXPECT_EQ(p.app.CurrentFonts->Fonts[0].Glyphs['x'].Pixels, "o.o..o");
  EXPECT_NE(editor.WorkFonts.get(), p.app.CurrentFonts.get());

  // The font's size is written in decimal, while character codes are listed as two hexadecimal
  // digits.
  EXPECT_EQ(FontListItem(editor.Font()), "fudemi - 18");
  EXPECT_EQ(CodeListItem(0), "00");
  EXPECT_EQ(CodeListItem(0xAB), "AB");
}

TEST(FontEditorModel, APressTogglesThePixelUnderItAndNothingOutsideTheGlyph) {
  struct Press {
    uint8_t Zoom;
    int X, Y;
    int Pixel;  // -1: outside
  };
  // The expected pixel is (Y / zoom) * width + X / zoom. At zoom 10 the point (29, 19) is column
  // 2, row 1, so 1 * 3 + 2 = 5, and X = 30 would be column 3, already outside. The row with X = -1
  // matters because integer division turns -1 / 10 into 0, so a negative point must be refused
  // before dividing.
  const Press presses[] = {
      {10, 0, 0, 0},   {10, 29, 19, 5}, {10, 15, 12, 4}, {10, 30, 0, -1}, {10, 0, 20, -1},
      {10, -1, 5, -1}, {15, 44, 15, 5}, {15, 45, 0, -1}, {25, 74, 49, 5}, {25, 5, 50, -1},
  };
  for (const Press& press : presses) {
    SCOPED_TRACE("zoom " + std::to_string(press.Zoom) + " at " + std::to_string(press.X) + "," +
                 std::to_string(press.Y));
    Program p;
    FontEditor editor = p.Opened();
    editor.ChooseCode('x');
    // Turns the factor of the row into its position in the zoom list.
    editor.ChooseZoom(press.Zoom == 10 ? 0 : press.Zoom == 15 ? 1 : 3);
    const std::string before = editor.Glyph().Pixels;
    EXPECT_EQ(editor.PressAt(press.X, press.Y), press.Pixel >= 0);
    std::string want = before;
    if (press.Pixel >= 0) {
      char& c = want[static_cast<size_t>(press.Pixel)];
      // A press inverts the pixel, so ink becomes background and background becomes ink; the other
      // pixels must stay as they were.
      c = c == kInk ? kBackground : kInk;
    }
    EXPECT_EQ(editor.Glyph().Pixels, want);
    EXPECT_EQ(editor.FontsModified, press.Pixel >= 0);
  }
  // A glyph of width 0 takes no press at all.
  Program p;
  FontEditor editor = p.Opened();
  // 140 is divisible by 7, which gives width 0.
  editor.ChooseCode(7 * 20);
  ASSERT_EQ(editor.Glyph().Width, 0);
  EXPECT_FALSE(editor.PressAt(0, 0));
}

TEST(FontEditorModel, AWidthChangeKeepsTheLeftColumns) {
  Program p;
  FontEditor editor = p.Opened();
  editor.ChooseCode('x');
  // Each row is padded on the right with background: "o.o" and "..o" become "o.o.." and "..o..".
  ASSERT_TRUE(editor.ChangeWidth(5));
  EXPECT_EQ(editor.Glyph().Width, 5);
  EXPECT_EQ(editor.Glyph().Pixels, "o.o....o..");
  // Columns that are cut off are lost. Only "o." and ".." remain, and widening the glyph again
  // later brings back background, not the old ink.
  ASSERT_TRUE(editor.ChangeWidth(2));
  EXPECT_EQ(editor.Glyph().Pixels, "o...");
  ASSERT_TRUE(editor.ChangeWidth(0));
  EXPECT_EQ(editor.Glyph().Pixels, "");
  // From width 0 there is nothing to keep, so 50 columns by 2 rows give 100 background pixels. The
  // widest glyph of the font grows along with it.
  ASSERT_TRUE(editor.ChangeWidth(50));
  EXPECT_EQ(editor.Glyph().Pixels, std::string(100, kBackground));
  EXPECT_EQ(editor.MaxGlyphWidth, 50);
  EXPECT_TRUE(editor.FontsModified);
  // A width is kept in one byte. Values outside it are refused instead of wrapping, and the glyph
  // keeps its 50 columns.
  EXPECT_FALSE(editor.ChangeWidth(256));
  EXPECT_FALSE(editor.ChangeWidth(-1));
  EXPECT_EQ(editor.Glyph().Width, 50);
}

TEST(FontEditorModel, ControlsFollowTheFontAndTheCode) {
  struct Row {
    const char* Font;
    uint8_t Code;
    bool ImportExport;
    bool Width;
  };
  // For fudemi and eurost, codes below 32 allow neither files nor width changes, and codes from 32
  // up allow both. The videotex rows allow files but no width change. Names are compared exactly,
  // so "Fudemi" and "fudemi2" count as ordinary fonts with everything allowed.
  const Row rows[] = {
      {"fudemi", 0, false, false},   {"fudemi", 31, false, false}, {"fudemi", 32, true, true},
      {"eurost", 5, false, false},   {"eurost", 255, true, true},  {"videotex", 5, true, false},
      {"videotex", 65, true, false}, {"arial", 0, true, true},     {"Fudemi", 5, true, true},
      {"fudemi2", 5, true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.Font) + " code " + std::to_string(r.Code));
    const GlyphControls c = ControlsFor(r.Font, r.Code);
    EXPECT_EQ(c.ImportExport, r.ImportExport);
    EXPECT_EQ(c.Width, r.Width);
  }
}

TEST(FontEditorModel, ThePictureShowsInkSquaresUnderARedGrid) {
  Program p;
  FontEditor editor = p.Opened();
  editor.ChooseCode('x');  // ink at (0, 0), (2, 0) and (2, 1)
  Bitmap picture = editor.Picture();
  // The picture is the glyph times the zoom: 3 * 10 by 2 * 10.
  ASSERT_EQ(picture.Width(), 30);
  ASSERT_EQ(picture.Height(), 20);
  const RgbColor red{255, 0, 0};
  struct Probe {
    int X, Y;
    RgbColor Colour;
  };
  // Red lines lie on each multiple of 10 and on the last column and row, 29 and 19. The grid is
  // drawn over the ink: (20, 15) is red although pixel (2, 1) is ink, while (21, 11) and (28, 18)
  // just inside the lines are black.
  const Probe probes[] = {
      {5, 5, kBlack}, {15, 5, kWhite}, {25, 15, kBlack}, {15, 15, kWhite}, {21, 11, kBlack},
      {0, 3, red},    {10, 7, red},    {20, 15, red},    {29, 15, red},    {5, 0, red},
      {5, 10, red},   {15, 19, red},   {28, 18, kBlack}, {11, 18, kWhite},
  };
  for (const Probe& probe : probes) {
    EXPECT_EQ(picture.PixelColor(probe.X, probe.Y), probe.Colour)
        << "at " << probe.X << "," << probe.Y;
  }
  // Position 1 is zoom 15, so the lines move to multiples of 15. The point (40, 20) falls in
  // column 2, row 1, which is ink, and (10, 20) in column 0, row 1, which is not.
  editor.ChooseZoom(1);
  picture = editor.Picture();
  EXPECT_EQ(picture.Width(), 45);
  EXPECT_EQ(picture.Height(), 30);
  EXPECT_EQ(picture.PixelColor(15, 20), red);
  EXPECT_EQ(picture.PixelColor(40, 20), kBlack);
  EXPECT_EQ(picture.PixelColor(10, 20), kWhite);
  // A glyph of width 0 draws an empty picture.
  editor.ChooseCode(0);
  EXPECT_EQ(editor.Picture().Width(), 0);
}

TEST(FontEditorModel, TheWindowFitsTheWidestGlyphOrTheControls) {
  // Controls wider than the frame: the window is theirs, the frame centred in it.
  const FontEditorLayout narrow = LayOutFontEditor(6, 3, 12, 10, 384);
  EXPECT_EQ(narrow.ImageWidth, 30);
  EXPECT_EQ(narrow.ImageHeight, 120);
  EXPECT_EQ(narrow.FrameWidth, 68);
  EXPECT_EQ(narrow.FrameHeight, 128);
  EXPECT_EQ(narrow.ImageX, 19);
  EXPECT_EQ(narrow.WindowWidth, 392);
  EXPECT_EQ(narrow.FrameX, 162);
  EXPECT_EQ(narrow.WindowHeight, 264);
  EXPECT_EQ(narrow.ControlsX, 4);
  EXPECT_EQ(narrow.ControlsY, 138);
  // A frame wider than the controls: the window is the frame's, the controls centred.
  const FontEditorLayout wide = LayOutFontEditor(50, 40, 12, 25, 384);
  EXPECT_EQ(wide.FrameWidth, 1258);
  EXPECT_EQ(wide.ImageX, 129);
  EXPECT_EQ(wide.WindowWidth, 1272);
  EXPECT_EQ(wide.FrameX, 4);
  EXPECT_EQ(wide.WindowHeight, 444);
  EXPECT_EQ(wide.ControlsX, 444);
  EXPECT_EQ(wide.ControlsY, 318);
}

TEST(FontEditorModel, ClosingAsksOnlyAfterChanges) {
  struct Row {
    const char* Case;
    bool Change;
    MsgResult Answer;
    bool Closes;
    bool Saved;
  };
  const Row rows[] = {
      {"nothing changed", false, MsgResult::Cancel, true, false},
      {"Cancel keeps the editor open", true, MsgResult::Cancel, false, false},
      {"No drops the work", true, MsgResult::No, true, false},
      {"Yes saves it", true, MsgResult::Yes, true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Case);
    Program p;
    TMHWFont* program = p.app.CurrentFonts.get();
    FontEditor editor = p.Opened();
    editor.ChooseCode('x');
    // At zoom 10 this is column 1, row 0, so the top row turns from "o.o" into "ooo".
    if (r.Change) editor.PressAt(15, 5);
    // The answer is queued even when nothing changed. In that row it is Cancel, so closing can
    // succeed only if the question was not asked.
    p.prompt.Answers.push_back(r.Answer);
    EXPECT_EQ(editor.QueryClose(p.app), r.Closes);
    if (r.Change) {
      ASSERT_EQ(p.prompt.Messages.size(), 1u);
      EXPECT_EQ(p.prompt.Messages[0].Icon, MsgIcon::Confirmation);
      EXPECT_EQ(p.prompt.Messages[0].Buttons, MsgButtons::YesNoCancel);
      EXPECT_EQ(p.prompt.Messages[0].Text, "\xBF Guardar los cambios ?");
    } else {
      EXPECT_TRUE(p.prompt.Messages.empty());
    }
    // Saving fills the existing font object instead of replacing it, so pointers to the program's
    // fonts stay valid.
    EXPECT_EQ(p.app.CurrentFonts.get(), program);
    EXPECT_EQ(p.app.CurrentFonts->Fonts[0].Glyphs['x'].Pixels, r.Saved ? "ooo..o" : "o.o..o");
    EXPECT_EQ(p.app.FirmwareModified, r.Saved);
  }
}

TEST(FontEditorModel, OkReplacesTheProgramsFontsAndMarksTheImage) {
  Program p;
  FontEditor editor = p.Opened();
  editor.ChooseCode('x');
  // One background column is added to each row, giving "o.o." and "..o.".
  ASSERT_TRUE(editor.ChangeWidth(4));
  editor.Accept(p.app);
  EXPECT_TRUE(p.app.FirmwareModified);
  EXPECT_FALSE(editor.FontsModified);
  EXPECT_EQ(p.app.CurrentFonts->Fonts[0].Glyphs['x'].Width, 4);
  EXPECT_EQ(p.app.CurrentFonts->Fonts[0].Glyphs['x'].Pixels, "o.o...o.");
  EXPECT_EQ(p.app.CurrentFonts->Count, 2);
  EXPECT_EQ(p.app.CurrentFonts->SourceType, 30);
  // A later change of the work does not reach the program's fonts.
  editor.PressAt(15, 5);
  EXPECT_EQ(p.app.CurrentFonts->Fonts[0].Glyphs['x'].Pixels, "o.o...o.");
  // Accept leaves the editor open, which is why the press above still works; Close is what ends
  // the work.
  editor.Close();
  EXPECT_FALSE(editor.IsOpen());
}

TEST(FontEditorModel, GlyphFilesGoThroughTheSharedDialogs) {
  testing::TempDir dir("fonteditor");
  Program p;
  p.app.LastOpenedDirectory = dir.Dir() + "in";
  p.app.LastSavedDirectory = dir.Dir() + "out";
  // What another command left in the dialogs.
  p.app.OpenDialog.FileName = "receiver.bin";
  p.app.OpenDialog.FilterIndex = 3;
  p.app.SaveDialog.DefaultExt = "tsl";
  FontEditor editor = p.Opened();
  editor.ChooseCode('x');

  // Export: the save dialog, then the glyph of the work.
  editor.PressAt(15, 5);
  const std::string exported = dir.Path("x.bmp");
  // The prompt answers from this list, so the path must be queued before the export starts.
  p.prompt.SaveAnswers.push_back({true, exported, 0, {}});
  editor.ExportThroughDialog(p.app);
  ASSERT_EQ(p.prompt.SaveDialogsShown.size(), 1u);
  const FileDialogState& save = p.prompt.SaveDialogsShown[0];
  EXPECT_EQ(save.Filter, "Archivo Bitmap (BMP)|*.bmp");
  EXPECT_EQ(save.FilterIndex, 1);
  EXPECT_EQ(save.DefaultExt, "bmp");
  EXPECT_EQ(save.FileName, "");
  EXPECT_EQ(save.InitialDir, dir.Dir() + "out");
  const testing::GlyphBmp back = testing::ReadGlyphBmp(exported);
  EXPECT_EQ(back.Width, 3);
  EXPECT_EQ(back.Height, 2);
  // The file holds the pixel toggled a moment ago, so the export takes the work and not the
  // program's fonts.
  EXPECT_EQ(back.Pixels, "ooo..o");

  // Import: the open dialog, then the picture replaces the glyph.
  const std::string imported = dir.Path("in.bmp");
  // The picture is 4 wide where the glyph is 3: an import takes over the picture's width, but the
  // height must match the font's 2 rows.
  testing::WriteGlyphBmp(imported, 4, 2, ".oo.o..o");
  p.prompt.OpenAnswers.push_back({true, imported, 0, {}});
  EXPECT_TRUE(editor.ImportThroughDialog(p.app));
  ASSERT_EQ(p.prompt.OpenDialogsShown.size(), 1u);
  // This refers to an element of a vector that later imports extend, so it must not be used after
  // the next dialog is shown.
  const FileDialogState& open = p.prompt.OpenDialogsShown[0];
  EXPECT_EQ(open.Filter, "Archivo Bitmap (BMP)|*.bmp");
  EXPECT_EQ(open.FilterIndex, 1);
  EXPECT_EQ(open.DefaultExt, "bmp");
  EXPECT_EQ(open.FileName, "");
  EXPECT_EQ(open.InitialDir, dir.Dir() + "in");
  EXPECT_EQ(editor.Glyph().Width, 4);
  EXPECT_EQ(editor.Glyph().Pixels, ".oo.o..o");
  EXPECT_TRUE(p.prompt.Messages.empty());

  // Pictures the glyph cannot take: the message, and the glyph stays.
  struct Refused {
    const char* Case;
    int Width, Height, Bits;
  };
  // The first picture has the right height but 4 bits per pixel, the second has 1 bit but 3 rows.
  // Each breaks one condition, so each check is tried on its own.
  for (const Refused& r : {Refused{"16 colours", 4, 2, 4}, Refused{"one row too many", 4, 3, 1}}) {
    SCOPED_TRACE(r.Case);
    // Cleared in each round so that the count of one below belongs to this import.
    p.prompt.Messages.clear();
    const std::string file = dir.Path(std::string(r.Case) + ".bmp");
    testing::WriteGlyphBmp(file, r.Width, r.Height, "o.o.o.o.o.o.", r.Bits);
    p.prompt.OpenAnswers.push_back({true, file, 0, {}});
    EXPECT_FALSE(editor.ImportThroughDialog(p.app));
    ASSERT_EQ(p.prompt.Messages.size(), 1u);
    EXPECT_EQ(p.prompt.Messages[0].Icon, MsgIcon::Error);
    EXPECT_EQ(p.prompt.Messages[0].Buttons, MsgButtons::Ok);
    EXPECT_EQ(p.prompt.Messages[0].Text, p.app.Messages[19]);
    EXPECT_EQ(editor.Glyph().Pixels, ".oo.o..o");
  }

  // A cancelled dialog does nothing; a file that is not there raises the platform's error.
  p.prompt.Messages.clear();
  // No answer is left in the list, and the prompt then reports the dialog as cancelled.
  EXPECT_FALSE(editor.ImportThroughDialog(p.app));
  EXPECT_TRUE(p.prompt.Messages.empty());
  p.prompt.OpenAnswers.push_back({true, dir.Path("missing.bmp"), 0, {}});
  EXPECT_THROW(editor.ImportThroughDialog(p.app), BmpError);
  EXPECT_EQ(editor.Glyph().Pixels, ".oo.o..o");
}

TEST(FontEditorModel, AnImportThatDoesNotFitIsUndoneWithAMessage) {
  testing::TempDir dir("fonteditor");
  Program p;
  // Type 2: the named font must end at its name record, which follows its glyphs right away.
  TMHWFont& fonts = *p.app.CurrentFonts;
  fonts.SourceType = 2;
  uint32_t at = 5000;
  // Codes below 32 all share the first offset and take no room, so the position does not advance
  // here.
  for (int c = 0; c < 32; ++c) fonts.Fonts[0].Glyphs[static_cast<size_t>(c)].DataOffset = at;
  for (int c = 32; c < 256; ++c) {
    fonts.Fonts[0].Glyphs[static_cast<size_t>(c)].DataOffset = at;
    // Each glyph starts where the previous one ends. The name offset set after the loop therefore
    // leaves no spare byte, and a glyph that needs more storage cannot fit.
    at += GlyphStoredSize(fonts.Fonts[0].Glyphs[static_cast<size_t>(c)].Width, 2, true);
  }
  fonts.Fonts[0].NameOffset = at;
  FontEditor editor;
  // Opened directly because Opened would pass type 30, which has no room rule.
  editor.Open(fonts, 2);
  editor.ChooseCode('x');
  const std::string file = dir.Path("wide.bmp");
  // 33 columns by 2 rows need 66 pixels. Stored, they take more room than the 3-column glyph,
  // which pushes the font past its name record.
  testing::WriteGlyphBmp(file, 33, 2, std::string(66, 'o'));
  p.prompt.OpenAnswers.push_back({true, file, 0, {}});
  EXPECT_FALSE(editor.ImportThroughDialog(p.app));
  ASSERT_EQ(p.prompt.Messages.size(), 1u);
  EXPECT_EQ(p.prompt.Messages[0].Icon, MsgIcon::Error);
  EXPECT_EQ(p.prompt.Messages[0].Text,
            "\xA1 Los caracteres de  fudemi-18  son demasiado grandes !");
  // Width and pixels both return to their old values, and since nothing was changed before the
  // import, the work still counts as unmodified.
  EXPECT_EQ(editor.Glyph().Width, 3);
  EXPECT_EQ(editor.Glyph().Pixels, "o.o..o");
  EXPECT_FALSE(editor.FontsModified);
}

}  // namespace
}  // namespace tessera
