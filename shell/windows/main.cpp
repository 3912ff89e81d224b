#include "shell/appstate.h"
#include "shell/configuration.h"
#include "shell/windows/application.h"
#include "shell/windows/mainform.h"
#include "shell/windows/qtprompt.h"

int main(int argc, char* argv[]) {
  tessera::TesseraApplication application(argc, argv);
  tessera::QtPrompt prompt;
  application.SetPrompt(&prompt);
  tessera::AppState app(prompt);
  // The texts come from the configuration, so it is read before the window is made; its messages
  // show without a parent.
  tessera::StartConfiguration(app, tessera::ProgramDirectory());
  tessera::TMainForm form(app);
  prompt.SetParent(&form);
  form.show();
  return application.exec();
}
