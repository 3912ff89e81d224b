/*
 * Keeps one application in memory while it is edited. Open parses the node into an application
 * object, or shows the reason in an error box and returns null; the setters then work on that
 * object and set Modified when a value really changes. The node itself is written only by
 * SaveToNode, so edits stay in the object until then. The lists of names on offer come from the
 * node's siblings and are separate from the class names the application holds.
 */
#include "editors/applicationdocument.h"

#include <algorithm>
#include <stdexcept>

#include "platform/cp1252.h"
#include "shell/appstate.h"

namespace tessera {

namespace {

// Our own text for a name that the file cannot keep whole.
constexpr char kNameTooLongMessage[] = "\xA1 Un nombre no puede tener m\xE1s de 8 caracteres !";

// Without a dot, find gives npos and substr keeps the whole name; "MAIN.X.cp" gives "MAIN".
std::string BaseName(const std::string& fileName) { return fileName.substr(0, fileName.find('.')); }

// The name field of an application, const or not.
template <class Application>
auto& FieldOf(Application& application, ApplicationDocument::Name which) {
  switch (which) {
    case ApplicationDocument::Name::InitialScript:
      return application.InitialScript;
    case ApplicationDocument::Name::FinalScript:
      return application.FinalScript;
    case ApplicationDocument::Name::DefaultPalette:
      // Leaves the switch for the return below it, so that the function also ends in a return for
      // a value outside the enum.
      break;
  }
  return application.DefaultPalette;
}

}  // namespace

std::unique_ptr<ApplicationDocument> ApplicationDocument::Open(EditorContext& context,
                                                               TTreeNode& node) {
  ResourceStatus why;
  std::unique_ptr<TMHWApplication> application = TMHWApplication::Create(&node, &why);
  if (application == nullptr) {
    tessera::ShowError(*context.App().UserPrompt, why.Text(context.App().Messages));
    return nullptr;
  }
  // The constructor is private, which make_unique could not reach.
  return std::unique_ptr<ApplicationDocument>(
      new ApplicationDocument(context, node, std::move(application)));
}

ApplicationDocument::ApplicationDocument(EditorContext& context, TTreeNode& node,
                                         std::unique_ptr<TMHWApplication> application)
    : EditorDocument(context, EditorKind::Application, node), application_(std::move(application)) {
  // A node without a parent leaves the three lists empty.
  const TTreeNode* dir = node.Parent();
  for (int i = 0; dir != nullptr && i < dir->Count(); ++i) {
    const std::string& name = dir->Child(i)->Text();
    const std::string kind = KindCharsOfName(name);
    if (kind == ".cp") scripts_.push_back(BaseName(name));
    if (kind == ".lu") palettes_.push_back(BaseName(name));
    if (kind == ".cl") classes_.push_back(BaseName(name));
  }
}

const std::string& ApplicationDocument::NameValue(Name which) const {
  return FieldOf(*application_, which);
}

bool ApplicationDocument::FitsName(const std::string& text) const {
  if (text.size() <= kApplicationNameLength) return true;
  ShowError(kNameTooLongMessage);
  return false;
}

bool ApplicationDocument::SetName(Name which, const std::string& text) {
  if (!FitsName(text)) return false;
  std::string& field = FieldOf(*application_, which);
  if (field != text) {
    field = text;
    Modified = true;
  }
  return true;
}

void ApplicationDocument::SetComments(const std::vector<std::string>& lines) {
  if (application_->Comments == lines) return;
  application_->SetComments(lines);
  Modified = true;
}

bool ApplicationDocument::AddClass(const std::string& name) {
  std::vector<std::string>& classes = application_->ClassNames;
  for (const std::string& listed : classes) {
    // Tested before the length, so a name already listed is turned down without a message.
    if (Cp1252EqualNoCase(listed, name)) return false;
  }
  if (!FitsName(name)) return false;
  classes.push_back(name);
  Modified = true;
  return true;
}

bool ApplicationDocument::RemoveClasses(std::vector<int> positions) {
  std::vector<std::string>& classes = application_->ClassNames;
  std::sort(positions.begin(), positions.end());
  // A repeat would otherwise erase the neighbour that moved into the freed place: {3, 1, 3}
  // becomes {1, 3}, and 3 goes first, then 1.
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  bool removed = false;
  // From the last position to the first, so that the positions still to come stay in place.
  for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
    if (*it < 0 || *it >= static_cast<int>(classes.size())) continue;
    classes.erase(classes.begin() + *it);
    removed = true;
  }
  if (removed) Modified = true;
  return removed;
}

void ApplicationDocument::SaveToNode() {
  const ResourceStatus status = application_->SaveToNode();
  // The override returns nothing, so a failed save reaches the caller as an exception carrying the
  // message text.
  if (!status) throw std::runtime_error(status.Text(App().Messages));
}

}  // namespace tessera
