/*
 * Asks the user questions with Qt's own boxes and turns the answers back into the program's types.
 * Message maps the icon and button set to QMessageBox values and the clicked button back to a
 * MsgResult. Both file dialogs go through Run, which sets up a QFileDialog from the caller's
 * state, shows it and reads the choice back only once it was accepted. Texts pass through ToQt and
 * FromQt but paths through PathToQt and PathFromQt, because the two are held in different
 * encodings.
 */
#include "shell/windows/qtprompt.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

#include "shell/windows/qttext.h"

namespace tessera {

namespace {

QMessageBox::Icon IconOf(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Error:
      return QMessageBox::Critical;
    case MsgIcon::Warning:
      return QMessageBox::Warning;
    case MsgIcon::Confirmation:
      return QMessageBox::Question;
    // Leaves the switch, so that Information shares the return below with a value outside the
    // enumeration.
    case MsgIcon::Information:
      break;
  }
  return QMessageBox::Information;
}

QMessageBox::StandardButtons ButtonsOf(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok:
      break;
    case MsgButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::YesNoNoToAllYesToAll:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::NoToAll | QMessageBox::YesToAll;
  }
  return QMessageBox::Ok;
}

// What closing the box without a button means: the answer that changes nothing.
MsgResult EscapeResult(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok:
      return MsgResult::Ok;
    case MsgButtons::YesNo:
      return MsgResult::No;
    case MsgButtons::YesNoCancel:
      return MsgResult::Cancel;
    case MsgButtons::YesNoNoToAllYesToAll:
      return MsgResult::NoToAll;
  }
  return MsgResult::Ok;
}

// "*.pal;*.bmp" as the dialog wants it: masks separated by blanks.
QString Masks(const QString& pattern) {
  QStringList masks;
  for (const QString& m : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) masks << m.trimmed();
  return masks.join(QLatin1Char(' '));
}

}  // namespace

QStringList NameFiltersOf(const std::string& filter) {
  QStringList out;
  const QStringList parts = ToQt(filter).split(QLatin1Char('|'));
  // Steps by pairs and stops when no pattern follows: "Pal|*.pal;*.bmp|All" has three parts, so
  // only "Pal (*.pal *.bmp)" comes out.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    // Both texts go in by one arg call, so a "%2" inside a description is not replaced in its
    // turn.
    out << QStringLiteral("%1 (%2)").arg(parts[i], Masks(parts[i + 1]));
  }
  return out;
}

void ConfigureFileDialog(QFileDialog& dialog, const FileDialogState& state, bool save) {
  // Our own dialog, so that the masks, the chosen filter and case folding behave the same on
  // every desktop.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (save) {
    dialog.setFileMode(QFileDialog::AnyFile);
  } else {
    dialog.setFileMode(state.MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  }
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  if (!state.Title.empty()) dialog.setWindowTitle(ToQt(state.Title));
  const QStringList filters = NameFiltersOf(state.Filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // With three filters, an index of 3 selects filters[2], while 0 or 4 falls back to 1 and so to
    // filters[0].
    const int index =
        state.FilterIndex >= 1 && state.FilterIndex <= filters.size() ? state.FilterIndex : 1;
    dialog.selectNameFilter(filters[index - 1]);
  }
  dialog.setDefaultSuffix(ToQt(state.DefaultExt));
  // The directory comes before the file, so that a bare file name is taken within it. An absolute
  // FileName, such as ReadFileDialog stores, brings its own directory and wins over InitialDir.
  if (!state.InitialDir.empty()) dialog.setDirectory(PathToQt(state.InitialDir));
  if (!state.FileName.empty()) dialog.selectFile(PathToQt(state.FileName));
}

void ReadFileDialog(const QFileDialog& dialog, FileDialogState& state) {
  const QStringList chosen = dialog.selectedFiles();
  state.Files.clear();
  // Qt hands paths back with "/" on every platform; the state keeps the separators of the system.
  for (const QString& f : chosen) state.Files.push_back(PathFromQt(QDir::toNativeSeparators(f)));
  state.FileName = state.Files.empty() ? std::string() : state.Files.front();
  const QStringList filters = dialog.nameFilters();
  // The reverse of the setup: the third filter is found at 2 and stored as 3. Without a match the
  // index stays as it was.
  const qsizetype at = filters.indexOf(dialog.selectedNameFilter());
  if (at >= 0) state.FilterIndex = static_cast<int>(at) + 1;
}

MsgResult QtPrompt::Message(MsgIcon icon, MsgButtons buttons, const std::string& text) {
  QMessageBox box(IconOf(icon), QStringLiteral("Tessera"), ToQt(text), ButtonsOf(buttons), parent_);
  box.setTextFormat(Qt::PlainText);
  box.exec();
  // With no clicked button the lookup gives NoButton, which lands in the default branch, where the
  // answer depends on the buttons offered.
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
      return MsgResult::Ok;
    case QMessageBox::Yes:
      return MsgResult::Yes;
    case QMessageBox::No:
      return MsgResult::No;
    case QMessageBox::Cancel:
      return MsgResult::Cancel;
    case QMessageBox::NoToAll:
      return MsgResult::NoToAll;
    case QMessageBox::YesToAll:
      return MsgResult::YesToAll;
    default:
      return EscapeResult(buttons);
  }
}

bool QtPrompt::Run(FileDialogState& state, bool save) {
  QFileDialog dialog(parent_);
  ConfigureFileDialog(dialog, state, save);
  // Cancelling leaves the state untouched, since the setup only reads it.
  if (dialog.exec() != QDialog::Accepted) return false;
  ReadFileDialog(dialog, state);
  return !state.FileName.empty();
}

bool QtPrompt::RunOpenDialog(FileDialogState& dialog) { return Run(dialog, false); }
bool QtPrompt::RunSaveDialog(FileDialogState& dialog) { return Run(dialog, true); }

bool QtPrompt::InputQuery(const std::string& caption, const std::string& prompt,
                          std::string& value) {
  QInputDialog box(parent_);
  box.setObjectName(QStringLiteral("InputQuery"));
  box.setInputMode(QInputDialog::TextInput);
  box.setWindowTitle(ToQt(caption));
  box.setLabelText(ToQt(prompt));
  // The prompt is a text of the language files: never markup.
  for (QLabel* label : box.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  box.setTextValue(ToQt(value));
  // Cancelling returns before the assignment, so the caller's value keeps its old text.
  if (box.exec() != QDialog::Accepted) return false;
  value = FromQt(box.textValue());
  return true;
}

}  // namespace tessera
