/*
 * Checks how a FormatContext remembers dialog directories and how far a scratch copy is separate
 * from the context it came from. Scripted prompts stand in for the user: a test queues an answer,
 * runs a dialog through the context, then reads back the remembered directory and file name. The
 * copy is tested with its own prompt, so a message or dialog that reaches the wrong one shows up.
 */
#include "firmware/context.h"

#include <gtest/gtest.h>

#include <memory>

namespace tessera {
namespace {

TEST(SharedDialogs, DirectoryGoesBackWhenTheDialogCloses) {
  // One trailing separator, slash or backslash, is dropped, but a root keeps its own:
  // "/home/u/images/" becomes "/home/u/images", while "C:\" and "/" stay whole because without the
  // separator they would no longer name the root.
  struct Case {
    const char* dir;
    const char* remembered;
  } cases[] = {{"/home/u/images/", "/home/u/images"},
               {"/home/u/images", "/home/u/images"},
               {"C:\\Firmware\\", "C:\\Firmware"},
               {"C:\\", "C:\\"},
               {"/", "/"},
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(DialogDirectory(c.dir), c.remembered) << c.dir;

  ScriptedPrompt prompt;
  FormatContext app(prompt);
  // Cancelled: the directory the dialog held still goes back.
  app.OpenDialog.InitialDir = "/data/in/";
  prompt.OpenAnswers.push_back({false, "", 0, {}});
  EXPECT_FALSE(app.RunOpenDialog());
  EXPECT_EQ(app.LastOpenedDirectory, "/data/in");
  app.SaveDialog.InitialDir = "/data/out/";
  // The chosen file lies in /elsewhere, yet "/data/out" is remembered: the directory comes from
  // the dialog's InitialDir, not from the file name.
  prompt.SaveAnswers.push_back({true, "/elsewhere/x.bin", 0, {}});
  EXPECT_TRUE(app.RunSaveDialog());
  EXPECT_EQ(app.LastSavedDirectory, "/data/out");
  EXPECT_EQ(app.SaveDialog.FileName, "/elsewhere/x.bin");
  EXPECT_EQ(app.LastOpenedDirectory, "/data/in");
}

// The save's read-back runs the loader on such a copy: a loader that reads an option or a setting
// must see there what it saw when the image was opened.
TEST(ScratchCopy, CarriesEveryOptionSettingAndTextButNotThePromptOrTheFonts) {
  struct Option {
    const char* name;
    bool FormatSettings::*check;
    bool byDefault;
  };
  const Option options[] = {
      {"Usararchivosexternos1", &FormatSettings::Usararchivosexternos1, false},
      {"abladelongitudesalprincipio1", &FormatSettings::abladelongitudesalprincipio1, true},
      {"Limitarpanelescon183elementos1", &FormatSettings::Limitarpanelescon183elementos1, false},
      {"Cambiaraminusculascuandoseimportanarchivos1",
       &FormatSettings::Cambiaraminusculascuandoseimportanarchivos1, false},
      {"Abrirresultadosdebusqueda1", &FormatSettings::Abrirresultadosdebusqueda1, false},
      {"Comprimirinsertandoarchivosdesdetslozub1",
       &FormatSettings::Comprimirinsertandoarchivosdesdetslozub1, false},
      {"Elementosconposicionesrelativasapaneldefondo1",
       &FormatSettings::Elementosconposicionesrelativasapaneldefondo1, true},
  };
  ScriptedPrompt prompt;
  ScriptedPrompt quiet;
  for (const Option& o : options) {
    // A fresh context for each option leaves exactly one setting off its default, so the inner
    // loop catches a copy that mixes up two fields.
    FormatContext app(prompt);
    ASSERT_EQ(app.*o.check, o.byDefault) << o.name;
    app.*o.check = !o.byDefault;
    const FormatContext scratch = app.ScratchCopy(quiet);
    EXPECT_EQ(scratch.*o.check, !o.byDefault) << o.name;
    for (const Option& other : options) {
      if (&other != &o) {
        EXPECT_EQ(scratch.*other.check, other.byDefault) << o.name << " " << other.name;
      }
    }
  }

  FormatContext app(prompt);
  app.Messages.LoadBuiltins();
  // Set after the built-in texts are loaded, or they could overwrite it. A copy that merely
  // reloaded the built-ins would still match on text 3 but fail on text 4.
  app.Messages.Set(4, "not of the type");
  app.AppDir = "/opt/tessera/";
  app.LastOpenedDirectory = "/data/in";
  app.LastSavedDirectory = "/data/out";
  app.OpenDialog.Filter = "Images|*.bin";
  app.SaveDialog.FileName = "/data/out/saved.bin";
  // The context owns its fonts through a unique_ptr, so the copy gets null and the original must
  // keep its object, Count 3 included.
  app.CurrentFonts = std::make_unique<TMHWFont>();
  app.CurrentFonts->Count = 3;

  FormatContext scratch = app.ScratchCopy(quiet);
  EXPECT_EQ(scratch.Messages[4], "not of the type");
  EXPECT_EQ(scratch.Messages[3], app.Messages[3]);
  EXPECT_EQ(scratch.AppDir, "/opt/tessera/");
  EXPECT_EQ(scratch.LastOpenedDirectory, "/data/in");
  EXPECT_EQ(scratch.LastSavedDirectory, "/data/out");
  EXPECT_EQ(scratch.OpenDialog.Filter, "Images|*.bin");
  EXPECT_EQ(scratch.SaveDialog.FileName, "/data/out/saved.bin");
  EXPECT_EQ(scratch.CurrentFonts, nullptr);
  ASSERT_NE(app.CurrentFonts, nullptr);
  EXPECT_EQ(app.CurrentFonts->Count, 3);

  // What the scratch run shows goes to its own prompt, and what it changes stays in the copy.
  ShowError(*scratch.UserPrompt, "quiet");
  EXPECT_TRUE(prompt.Messages.empty());
  ASSERT_EQ(quiet.Messages.size(), 1u);
  // If the copy shared state, the original would now remember "/scratch" instead of "/data/out".
  scratch.SaveDialog.InitialDir = "/scratch/";
  quiet.SaveAnswers.push_back({true, "/scratch/x.bin", 0, {}});
  EXPECT_TRUE(scratch.RunSaveDialog());
  EXPECT_EQ(app.LastSavedDirectory, "/data/out");
  EXPECT_EQ(app.SaveDialog.FileName, "/data/out/saved.bin");
  EXPECT_TRUE(prompt.SaveDialogsShown.empty());
}

}  // namespace
}  // namespace tessera
