#pragma once

#include <memory>

#include "firmware/firmware.h"
#include "firmware/nodes.h"
#include "shell/appstate.h"

namespace tessera {

// The editor windows open on the tree, as the commands that replace or close the image see them.
class EditorHost {
 public:
  virtual ~EditorHost() = default;
  // Asks every editor window to close, first to last; one with unsaved edits asks the user
  // first. False when any of them stays open.
  virtual bool CloseAllEditors() = 0;
  // Called once a file has loaded, before its fonts are read (whose messages then find the
  // window's commands already set for the new image).
  virtual void AfterLoad(const TFirmware& firmware) { (void)firmware; }
};

// The image open in the main window and the commands that open, save and close it, with every
// question they ask. The window only shows what these decide.
class FirmwareSession {
 public:
  FirmwareSession(AppState& app, TNodeTree& tree) : app_(app), tree_(tree) {}

  enum class OpenResult { Unchanged, Loaded, Failed };

  // Open: the editors close first (any that stays open ends the command before anything has
  // changed), a modified image is offered for saving (Cancel, or a save that does not happen,
  // ends the command), then the open dialog; a cancelled dialog changes nothing. Otherwise the
  // tree is emptied and the chosen file loaded with the chosen filter's type; after a successful
  // load the image's fonts are read.
  OpenResult Open(EditorHost& editors);

  // Saves through the type's writer; the modified flag clears only when the file was written.
  bool SaveFirmware();

  // Whether the program may close: the editors first, then a modified image is offered for
  // saving. A Cancel anywhere, or a Yes whose save does not happen, keeps the program open.
  bool QueryClose(EditorHost& editors);
  // The end: the editors are closed, the tree, the fonts and the image are freed.
  void Close(EditorHost& editors);

  TFirmware* Current() const { return current_.get(); }

 private:
  // The save question of Open and of closing; true when the command may go on.
  bool OfferToSave(int question);

  AppState& app_;
  TNodeTree& tree_;
  std::unique_ptr<TFirmware> current_;
};

}  // namespace tessera
