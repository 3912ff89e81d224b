#pragma once

// The program around an editor, for tests without windows: the built-in texts, a scripted prompt,
// an optional open image, and a record of the change notices sent.

#include <string>
#include <vector>

#include "editors/editordocument.h"
#include "firmware/nodes.h"
#include "shell/appstate.h"

namespace tessera::testing {

class TestEditorContext : public EditorContext {
 public:
  TestEditorContext() { app.Messages.LoadBuiltins(); }

  AppState& App() override { return app; }
  const TFirmware* Firmware() const override { return firmware; }
  void CambioColorPaleta(const std::string& key) override { notices.push_back("palette " + key); }
  void CambioImagen(const std::string& key) override { notices.push_back("image " + key); }
  void CambioIcono(const std::string& key) override { notices.push_back("icon " + key); }

  ScriptedPrompt prompt;
  AppState app{prompt};
  const TFirmware* firmware = nullptr;
  std::vector<std::string> notices;
  TNodeTree tree;
};

}  // namespace tessera::testing
