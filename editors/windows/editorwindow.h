#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "editors/editordocument.h"
#include "shell/editordispatch.h"

class QMdiSubWindow;

namespace tessera {

class TTreeNode;

// The base of every editor window. An editor is the contents of a QMdiSubWindow in the main
// window's client area (the main window makes the sub-window when it shows the editor, see
// TMainForm::ShowEditor) and is freed with it when it closes. At most one editor is open per tree
// node: the main window finds an editor's node through `nodoAbierto`.
//
// A new editor:
//  - derives its document from EditorDocument (editors/, no Qt): the resource object, the edits,
//    SaveToNode; the document's Modified is the window's flag of unsaved edits;
//  - derives its window from TEditorWindow, handing the document to the constructor, builds its
//    controls, and overrides CambiaIdioma to set its caption (EditorCaption) and every control
//    text from the message table;
//  - connects its OK button to OkClicked and its Cancelar button to CancelClicked; the close
//    question is the base's, whatever closes the window (Cancelar, the close box, Cerrar todas,
//    the main window's Open or closing);
//  - runs its handlers through Guarded, so that an error ends the command with a message box;
//  - connects its list controls to their `activated` signals (the user's choice) and fills them
//    under a QSignalBlocker, so that the program's own changes run no handler;
//  - overrides Redibuja / RedibujaImagen / RedibujaIcono when it draws with another editor's
//    resource (which editors receive which notice: ReceivesNotice);
//  - calls SetFixedFrame(true) when its window has a fixed size (no maximise box; the sub-window
//    follows the editor's fixed size whenever it changes);
//  - gets an opener on the main window (TMainForm::SetEditorOpener; the main window's own
//    openers are TMainForm::OpenPaletteEditor and its siblings). An opener returns the new,
//    not yet shown window, or null when the node cannot be edited (after telling the user).
class TEditorWindow : public QWidget {
  Q_OBJECT

 public:
  // A window without a document: nothing to save and no question when it closes.
  TEditorWindow(EditorKind kind, TTreeNode* node, QWidget* parent = nullptr);
  // A window that follows the editor pattern through its document, which it owns.
  explicit TEditorWindow(std::unique_ptr<EditorDocument> document, QWidget* parent = nullptr);
  ~TEditorWindow() override;

  EditorKind Kind() const { return kind_; }
  EditorDocument* Document() const { return document_.get(); }
  // Unsaved edits (always false without a document).
  bool Modified() const { return document_ != nullptr && document_->Modified; }

  // Sets the caption and every text of the window's controls from the message table. Runs
  // whenever the window is shown, and on every open editor after a language switch.
  virtual void CambiaIdioma() {}
  // A palette, an image or an icon collection named by key was saved by another editor.
  virtual void Redibuja(const std::string& paletteKey) { (void)paletteKey; }
  virtual void RedibujaImagen(const std::string& imageKey) { (void)imageKey; }
  virtual void RedibujaIcono(const std::string& iconKey) { (void)iconKey; }

  TTreeNode* const nodoAbierto;

  // OK: the document saves (whether or not anything was edited), Modified clears and the window
  // closes.
  void OkClicked();
  // Cancelar: the window closes; with unsaved edits the user is asked first.
  void CancelClicked();
  // Closes the window as its close box does, question included. False when it stays open.
  bool CloseWindow();

  // Runs a handler of the window; an error that it does not catch ends it with an error box.
  void Guarded(const std::function<void()>& handler);

  bool FixedFrame() const { return fixedFrame_; }
  // The main window's sub-window that holds this editor, once it is shown.
  QMdiSubWindow* SubWindow() const;
  // Called by the main window once it has put the editor into a sub-window.
  void AdoptSubWindow(QMdiSubWindow* sub);

 protected:
  void SetFixedFrame(bool fixed) { fixedFrame_ = fixed; }
  // Sets the window's caption (the sub-window shows it).
  void SetCaption(const std::string& caption);

  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<EditorDocument> document_;
  EditorKind kind_;
  bool fixedFrame_ = false;
};

}  // namespace tessera
