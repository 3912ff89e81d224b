#pragma once

#include <array>
#include <memory>

#include "editors/windows/editorwindow.h"

class QFrame;
class QPushButton;

namespace tessera {

class ScriptTextView;
class ScriptViewDocument;

// The script viewer: a script file shown as the C-like text that its bytecode turns into, with
// the keywords and numbers coloured and the lines numbered. The text may be moved through,
// selected, copied and even changed, but nothing of it is kept: OK stays disabled, and Cancelar
// or the close box close the window without a question.
class TForm17 : public TEditorWindow {
  Q_OBJECT

 public:
  // Smallest size the window takes.
  static constexpr int kMinimumWidth = 601;
  static constexpr int kMinimumHeight = 401;

  // The window of a script node; null when the script does not decode (the reason was shown).
  static TForm17* Create(EditorContext& context, TTreeNode* node);

  ScriptViewDocument& Document() const;
  void CambiaIdioma() override;
  // Lays the text and the strip of buttons out in the window's size.
  void Tamano();

  ScriptTextView* SynEdit1() const { return text_; }
  QFrame* Panel1() const { return panel1_; }
  QPushButton* Button(int n) const { return buttons_[static_cast<size_t>(n - 1)]; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  explicit TForm17(std::unique_ptr<ScriptViewDocument> document);

  ScriptTextView* text_ = nullptr;
  QFrame* panel1_ = nullptr;
  std::array<QPushButton*, 2> buttons_{};
};

}  // namespace tessera
