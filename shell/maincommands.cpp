/*
 * Ties each command to its components, its texts and its enabled state. Texts are found through
 * the command's component names, first in the loaded language and then among the built-in ones.
 * The states live in one array indexed by command: the constructor sets the start-up values,
 * AfterOpen resets them for a new image, and ForSelection refines them for each selected node.
 * Both leave the commands they do not name as they were, so the result depends on the calls
 * before.
 */
#include "shell/maincommands.h"

#include "firmware/firmware.h"
#include "firmware/nodes.h"
#include "shell/sectionrules.h"

namespace tessera {

namespace {

// The rows must stay in the order of the Command enum, because ComponentsOf uses the enum value as
// the index and does not compare Id. Each row names at least one component, which TextOfCommand
// relies on when it falls back from one to the other.
const std::array<CommandComponents, kCommandCount> kCommands = {{
    {Command::Open, "ToolButton1", "FileOpenItem"},
    {Command::Save, "ToolButton2", "FileSaveAsItem"},
    {Command::Exit, nullptr, "FileExitItem"},
    {Command::DeleteNode, "ToolButton8", "Borrarnodo1"},
    {Command::NewDirectory, "ToolButton7", "Nuevodirectorio1"},
    {Command::InsertCompressed, "ToolButton11", "Insertarconcompresin1"},
    {Command::ExtractDecompressed, "ToolButton12", "Extraercondescompresion1"},
    {Command::InsertPlain, "ToolButton4", "Insertarsincompresin1"},
    {Command::ExtractPlain, "ToolButton5", "Extraersindescompresion1"},
    {Command::FontEditor, "ToolButton10", "Editordetiposdeletra1"},
    {Command::ImportFontList, "ToolButton29", nullptr},
    {Command::ExportFontList, "ToolButton30", nullptr},
    {Command::HexDecompressed, "ToolButton16", "EditorHexadecimaltrasdescompresin1"},
    {Command::HexPlain, "ToolButton17", "EditorHexadecimalsindescompresion1"},
    {Command::ImportFileOrder, "ToolButton19", "Importarordendearchivos1"},
    {Command::ExportFileOrder, "ToolButton20", "Exportarordendearchivos1"},
    {Command::Information, "ToolButton22", "Informacin1"},
    {Command::Search, "ToolButton24", "Buscar1"},
    {Command::ExtractAllCode, "ToolButton26", "Extraertodoelcdigo1"},
    {Command::CompareFirmwares, "ToolButton28", "Compararfirmwares1"},
    {Command::About, nullptr, "HelpAboutItem"},
}};

}  // namespace

const std::array<CommandComponents, kCommandCount>& CommandTable() { return kCommands; }

const CommandComponents& ComponentsOf(Command c) { return kCommands[static_cast<size_t>(c)]; }

std::string ComponentText(const ComponentTexts& texts, const std::string& component,
                          TextProperty property) {
  const auto found = texts.find(ComponentKey{component, property});
  // A text that is present but empty is returned as it is; only a missing entry falls through to
  // the built-in texts.
  if (found != texts.end()) return found->second;
  for (const MainWindowKey& k : kMainWindowKeys) {
    // Both parts must match, since a component such as FileOpenItem has one row for its caption
    // and another for its hint.
    if (k.Property == property && component == k.Component) return k.Builtin;
  }
  return {};
}

CommandText TextOfCommand(Command c, const ComponentTexts& texts) {
  const CommandComponents& parts = ComponentsOf(c);
  // A tool button shows its own hint (the language gives it its menu item's); a command with a
  // tool button alone is captioned by that hint too.
  CommandText out;
  // ImportFontList has no menu item, so ToolButton29's hint serves as both caption and hint.
  out.Caption = parts.MenuItem != nullptr
                    ? ComponentText(texts, parts.MenuItem, TextProperty::Caption)
                    : ComponentText(texts, parts.ToolButton, TextProperty::Hint);
  out.Hint = parts.ToolButton != nullptr
                 ? ComponentText(texts, parts.ToolButton, TextProperty::Hint)
                 : ComponentText(texts, parts.MenuItem, TextProperty::Hint);
  return out;
}

CommandStates::CommandStates() {
  // The array starts out all false, so only the commands to enable are named.
  for (Command c : {Command::Open, Command::Exit, Command::About, Command::CompareFirmwares}) {
    Set(c, true);
  }
}

void CommandStates::AfterOpen(const TFirmware& firmware) {
  const bool loaded = firmware.Loaded;
  Set(Command::Open, true);
  Set(Command::Save, loaded);
  for (Command c : {Command::InsertCompressed, Command::ExtractDecompressed, Command::InsertPlain,
                    Command::ExtractPlain, Command::NewDirectory, Command::DeleteNode}) {
    // These six act on a node, so they stay off until ForSelection runs, even after a successful
    // open.
    Set(c, false);
  }
  for (Command c : {Command::FontEditor, Command::ImportFontList, Command::ExportFontList}) {
    Set(c, loaded && firmware.HasFonts);
  }
  for (Command c : {Command::ImportFileOrder, Command::ExportFileOrder}) {
    Set(c, loaded && !firmware.IsPatch);
  }
  for (Command c : {Command::Information, Command::Search, Command::ExtractAllCode}) {
    Set(c, loaded);
  }
}

bool IsCodeSection(const TTreeNode& node) {
  // The child test must come first: GetFirstChild is dereferenced right after it, and an empty
  // section counts as no code section.
  return node.Kind() == NodeKind::Section && node.HasChildren() &&
         IsCodeFileName(node.GetFirstChild()->Text());
}

// Expects an image that is open: Loaded is not looked at here, and Save is enabled regardless.
void CommandStates::ForSelection(const TFirmware& firmware, const TTreeNode& node,
                                 bool externalFonts) {
  for (Command c : {Command::Open, Command::Save, Command::InsertCompressed, Command::InsertPlain,
                    Command::ExtractDecompressed, Command::ExtractPlain}) {
    Set(c, true);
  }
  Set(Command::ImportFileOrder, !firmware.IsPatch);
  Set(Command::ExportFileOrder, !firmware.IsPatch);
  Set(Command::HexDecompressed, node.IsFile());
  Set(Command::HexPlain, node.IsFile());
  const bool fonts = firmware.HasFonts && !externalFonts && !firmware.FontsFromFiles;
  for (Command c : {Command::FontEditor, Command::ImportFontList, Command::ExportFontList}) {
    Set(c, fonts);
  }
  // The root and the sections of a patch are known by their kind, whatever their captions say in
  // the language of the moment.
  const NodeKind kind = node.Kind();
  Set(Command::DeleteNode, kind != NodeKind::Root && kind != NodeKind::Section);

  // Stays false for a file, for the root, and for a directory inside a patch.
  bool newDirectory = false;
  if (firmware.IsPatch) {
    // A section takes at most 16 directories, and a new record of 16 bytes must still fit in
    // its 64 KB.
    newDirectory = kind == NodeKind::Section && !IsCodeSection(node) &&
                   node.Count() < kMaxSectionDirectories &&
                   FitsSection(SectionSize(&node), kPatchRecordHead);
  } else if (kind == NodeKind::Directory) {
    // The free slots are counted at the top of the tree, so the loop climbs from the selected
    // directory to the node without a parent. With 20 slots, a root count of 19 still allows a new
    // directory and 20 does not.
    const TTreeNode* root = node.Parent();
    while (root != nullptr && root->Parent() != nullptr) root = root->Parent();
    newDirectory = root != nullptr && static_cast<uint32_t>(root->Count()) < firmware.DirSlots;
  }
  Set(Command::NewDirectory, newDirectory);
}

}  // namespace tessera
