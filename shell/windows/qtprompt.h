#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "platform/prompt.h"

class QFileDialog;

namespace tessera {

// The prompt interface shown with the platform's message boxes and file dialogs. Message texts
// are shown as plain text: a language file or a file name never turns into markup.
class QtPrompt : public Prompt {
 public:
  explicit QtPrompt(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  MsgResult Message(MsgIcon icon, MsgButtons buttons, const std::string& text) override;
  bool RunOpenDialog(FileDialogState& dialog) override;
  bool RunSaveDialog(FileDialogState& dialog) override;
  bool InputQuery(const std::string& caption, const std::string& prompt,
                  std::string& value) override;

 private:
  bool Run(FileDialogState& state, bool save);
  QPointer<QWidget> parent_;
};

// "description|pattern|description|pattern" as the dialog's list of filters, one per pair. A
// pattern may list several masks separated by ";". A trailing description without a pattern is
// dropped.
QStringList NameFiltersOf(const std::string& filter);

// Sets up a dialog from the kept state, and reads the choice back into it after the dialog was
// accepted. The filter index is 1-based, as the state keeps it; an index outside the list selects
// the first filter. File-name masks match regardless of case.
void ConfigureFileDialog(QFileDialog& dialog, const FileDialogState& state, bool save);
void ReadFileDialog(const QFileDialog& dialog, FileDialogState& state);

}  // namespace tessera
