#pragma once

#include <string>

#include "shell/editordispatch.h"

namespace tessera {

struct AppState;
class TFirmware;
class TTreeNode;

// What an editor reaches of the program around it: the program state (texts, the prompt, the
// shared file dialogs and their directories, FirmwareModified), the open image, and the main
// window's change notices, which pass a saved palette, image or icon collection on to the other
// open editors. The main window is the one implementation; tests use their own.
class EditorContext {
 public:
  virtual ~EditorContext() = default;
  virtual AppState& App() = 0;
  // The open image; null while none is open.
  virtual const TFirmware* Firmware() const = 0;
  virtual void CambioColorPaleta(const std::string& paletteKey) = 0;
  virtual void CambioImagen(const std::string& imageKey) = 0;
  virtual void CambioIcono(const std::string& iconKey) = 0;
};

// The key that names a file node to the other editors: its parent's text, ":" and its own text
// (in a patch file the parent is the directory inside the section; the section does not appear).
std::string ResourceKey(const TTreeNode& node);

// An editor window's caption: the title, the joiner, then the key of the node.
std::string EditorCaption(const std::string& title, const std::string& joiner,
                          const TTreeNode& node);

// The edit state that every editor window shares, without the window: the node it works on, the
// flag of unsaved edits, and the save, OK and closing steps with their question. Each editor
// derives its own document, which owns the resource object and does the editing.
//
// The save operation writes the resource into the node (the document's SaveToNode), marks the
// image modified, then sends the change notice of the document's kind: a palette sends
// CambioColorPaleta and an image CambioImagen with the node's ResourceKey, an icon collection
// CambioIcono with the node's text alone; other kinds send nothing unless they override
// SendChangeNotice.
class EditorDocument {
 public:
  EditorDocument(EditorContext& context, EditorKind kind, TTreeNode& node);
  virtual ~EditorDocument() = default;
  EditorDocument(const EditorDocument&) = delete;
  EditorDocument& operator=(const EditorDocument&) = delete;

  EditorContext& Context() const { return *context_; }
  AppState& App() const;
  EditorKind Kind() const { return kind_; }

  // The node whose file the editor edits. The editor never moves, renames or deletes it; saving
  // replaces its stored bytes and size only.
  TTreeNode* const nodoAbierto;
  // Unsaved edits: false when the document is made, true after any edit that changes the
  // resource, false again after OK.
  bool Modified = false;

  // The save operation (see above).
  void GuardarDatos();
  // OK: saves whether or not anything was edited and clears Modified. The window then closes.
  void Ok();
  // Whether the window may close. Without edits it may. With edits the user is asked
  // "¿ Guardar los cambios ?" (Yes/No/Cancel): Yes saves and closes, No closes without saving,
  // Cancel keeps the window open and changes nothing.
  bool QueryClose();

  // An error box with one OK button.
  void ShowError(const std::string& text) const;

 protected:
  // The main window's shared open dialog for an import: filter index 1, the filter and default
  // extension given, an empty file name, started in LastOpenedDirectory unless told to keep the
  // directory it had. The file chosen, or empty when the dialog was cancelled or gave no name.
  std::string AskFileToOpen(const std::string& filter, const std::string& defaultExt,
                            bool startInLastOpened = true);
  // The shared save dialog for an export: filter index 1, the filter and default extension
  // given, started in LastSavedDirectory; the file name is cleared only when asked.
  std::string AskFileToSave(const std::string& filter, const std::string& defaultExt,
                            bool clearFileName);

  // Encodes the resource object into the node.
  virtual void SaveToNode() = 0;
  virtual void SendChangeNotice();

 private:
  EditorContext* context_;
  EditorKind kind_;
};

}  // namespace tessera
