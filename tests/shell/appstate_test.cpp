/*
 * Checks which directory the open and save dialogs remember, using scripted answers in place of
 * real dialogs. The directory comes from the dialog's InitialDir, less a trailing separator, and
 * each dialog keeps its own.
 */
#include "shell/appstate.h"

#include <gtest/gtest.h>

namespace tessera {
namespace {

TEST(SharedDialogs, DirectoryGoesBackWhenTheDialogCloses) {
  struct Case {
    const char* dir;
    const char* remembered;
  } cases[] = {{"/home/u/images/", "/home/u/images"},
               {"/home/u/images", "/home/u/images"},
               {"C:\\Firmware\\", "C:\\Firmware"},
               {"C:\\", "C:\\"},
               {"/", "/"},
               {"", ""}};
  // Roots such as "/" and "C:\" keep their separator, since without it they would name something
  // else.
  for (const auto& c : cases) EXPECT_EQ(DialogDirectory(c.dir), c.remembered) << c.dir;

  ScriptedPrompt prompt;
  AppState app(prompt);
  // Cancelled: the directory the dialog held still goes back.
  app.OpenDialog.InitialDir = "/data/in/";
  prompt.OpenAnswers.push_back({false, "", 0, {}});
  EXPECT_FALSE(app.RunOpenDialog());
  EXPECT_EQ(app.LastOpenedDirectory, "/data/in");
  // The accepted file lies in /elsewhere, yet /data/out is remembered.
  app.SaveDialog.InitialDir = "/data/out/";
  prompt.SaveAnswers.push_back({true, "/elsewhere/x.bin", 0, {}});
  EXPECT_TRUE(app.RunSaveDialog());
  EXPECT_EQ(app.LastSavedDirectory, "/data/out");
  EXPECT_EQ(app.SaveDialog.FileName, "/elsewhere/x.bin");
  EXPECT_EQ(app.LastOpenedDirectory, "/data/in");
}

}  // namespace
}  // namespace tessera
