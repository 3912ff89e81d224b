#include "shell/appstate.h"
#include "shell/configuration.h"
#include "shell/windows/application.h"
#include "shell/windows/mainform.h"
#include "shell/windows/qtprompt.h"
#include "shell/windows/toolkittranslation.h"

int main(int argc, char* argv[]) {
  tessera::TesseraApplication application(argc, argv);
  tessera::QtPrompt prompt;
  application.SetPrompt(&prompt);
  tessera::AppState app(prompt);
  // Qt's buttons and dialogs speak the built-in Spanish from the first message on, and the
  // window then gives them the language that the settings chose. Without Qt's catalogues they
  // stay as Qt gives them.
  tessera::ToolkitTranslation toolkit;
  toolkit.Follow("");
  // The texts come from the configuration, so it is read before the window is made; its messages
  // show without a parent.
  tessera::StartConfiguration(app, tessera::ProgramDirectory());
  tessera::TMainForm form(app);
  form.SetToolkitTranslation(&toolkit);
  prompt.SetParent(&form);
  form.show();
  return application.exec();
}
