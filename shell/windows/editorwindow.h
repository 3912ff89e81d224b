#pragma once

#include <QWidget>
#include <string>

#include "shell/editordispatch.h"

namespace tessera {

class TTreeNode;

// What every editor window shares: the tree node it works on and its flag of unsaved edits, and
// the calls through which the main window reaches it. An editor lives in the main window's
// client area and is freed when it closes; one that holds unsaved edits asks before it closes
// and may refuse.
class TEditorWindow : public QWidget {
  Q_OBJECT

 public:
  TEditorWindow(EditorKind kind, TTreeNode* node, QWidget* parent = nullptr)
      : QWidget(parent), nodoAbierto(node), kind_(kind) {}

  EditorKind Kind() const { return kind_; }

  // Sets the window's captions and control texts from the message table again.
  virtual void CambiaIdioma() {}
  // A palette, an image or an icon collection named by key was saved by another editor.
  virtual void Redibuja(const std::string& paletteKey) { (void)paletteKey; }
  virtual void RedibujaImagen(const std::string& imageKey) { (void)imageKey; }
  virtual void RedibujaIcono(const std::string& iconKey) { (void)iconKey; }

  TTreeNode* const nodoAbierto;
  bool Modified = false;

 private:
  EditorKind kind_;
};

}  // namespace tessera
