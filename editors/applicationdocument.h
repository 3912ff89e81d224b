#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editors/editordocument.h"
#include "resources/application.h"

namespace tessera {

// The application editor's edit state: the application of one ".ap" file node and the names
// that its lists offer, the script, palette and class files beside it. Each setter is what
// leaving a field or pressing a class button does; it marks the application modified only when
// something changed.
class ApplicationDocument : public EditorDocument {
 public:
  enum class Name : uint8_t { InitialScript, FinalScript, DefaultPalette };

  // The document of an application node, or none after an error box told the user why.
  static std::unique_ptr<ApplicationDocument> Open(EditorContext& context, TTreeNode& node);

  const TMHWApplication& Application() const { return *application_; }

  // The base names (up to the first ".") of the files in the application's directory, in tree
  // order, the application file itself included: the scripts (".cp"), the palettes (".lu") and
  // the classes (".cl"). Made once, when the document is opened.
  const std::vector<std::string>& ScriptChoices() const { return scripts_; }
  const std::vector<std::string>& PaletteChoices() const { return palettes_; }
  const std::vector<std::string>& ClassChoices() const { return classes_; }

  const std::string& NameValue(Name which) const;
  // A name box was left with text. The file keeps 8 characters of a name: a longer one is
  // refused with a message, and false tells the box to show the stored name again.
  bool SetName(Name which, const std::string& text);
  // The comment lines replace the application's.
  void SetComments(const std::vector<std::string>& lines);
  // Adds a class name at the end unless the list holds it already (case ignored). A name longer
  // than 8 characters is refused with a message. True when it was added.
  bool AddClass(const std::string& name);
  // Removes the classes at the positions given (any order, repeats ignored). True when any was
  // removed.
  bool RemoveClasses(std::vector<int> positions);

 protected:
  // Refused with a message (and nothing stored) for a text or list longer than the file holds.
  void SaveToNode() override;

 private:
  ApplicationDocument(EditorContext& context, TTreeNode& node,
                      std::unique_ptr<TMHWApplication> application);
  bool FitsName(const std::string& text) const;

  std::unique_ptr<TMHWApplication> application_;
  std::vector<std::string> scripts_;
  std::vector<std::string> palettes_;
  std::vector<std::string> classes_;
};

}  // namespace tessera
