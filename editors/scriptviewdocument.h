#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editors/editordocument.h"
#include "resources/script.h"

namespace tessera {

// The script viewer's state: the script of one ".cp" file node turned into text, with the classes
// and the panel it found. The viewer changes nothing: the document never becomes modified, and
// its save writes the bytecode back as it was read.
class ScriptViewDocument : public EditorDocument {
 public:
  // The document of a script node, or none when the script cannot be read or does not decode
  // (a class it names is missing); the reason has been shown in a message box.
  static std::unique_ptr<ScriptViewDocument> Open(EditorContext& context, TTreeNode& node);

  const TMHWScript& Script() const { return *script_; }
  // The script as text, one line each.
  const std::vector<std::string>& Lines() const { return script_->Lines; }

 protected:
  void SaveToNode() override;

 private:
  ScriptViewDocument(EditorContext& context, TTreeNode& node, std::unique_ptr<TMHWScript> script);

  std::unique_ptr<TMHWScript> script_;
};

}  // namespace tessera
