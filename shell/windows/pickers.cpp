/*
 * Lets the user pick a directory, or files within one, in modal dialogs that remember where they
 * were left. TPickerDialog holds the shared drive and directory lists, the two buttons and the
 * result flag; the derived dialogs lay these out, and TForm1 adds a file list with a filter.
 * Callers set ResultFlag to 0, run exec, and read the directory or names only if the flag came
 * back as 1. The directory is loaded from the application state on show and written back on
 * closing.
 */
#include "shell/windows/pickers.h"

#include <QDir>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/appstate.h"
#include "shell/windows/filecontrols.h"
#include "shell/windows/qttext.h"

namespace tessera {

namespace {

constexpr int kMsgDirectoryCaption = 161;  // "Selección de directorio..."
constexpr int kMsgFilesCaption = 200;      // "Selección de los archivos..."
constexpr int kMsgOk = 53;                 // "OK"
constexpr int kMsgCancel = 72;             // "Cancelar"
constexpr int kMsgInsertFilter = 292;      // "Todos los archivos (*.*)|*.*|Scripts (CPI)|..."

QPushButton* Button(const char* name, QWidget* parent) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in one of
  // the lists could then trigger one.
  b->setAutoDefault(false);
  return b;
}

// Where a picker starts the first time: the remembered directory, else the program's own.
QString StartDirectory(const AppState& app, const std::string& remembered) {
  for (const std::string& d : {remembered, app.AppDir}) {
    // The empty check matters because QDir takes an empty path for the current directory, which
    // would pass as existing. If neither candidate exists, the current directory is used.
    if (!d.empty() && QDir(PathToQt(d)).exists()) return PathToQt(d);
  }
  return QDir::currentPath();
}

}  // namespace

// The pointer to member tells the base which setting to read and write, so each dialog keeps its
// own directory. The caption is a message index rather than a text, because the text is looked up
// on each show. The controls made here are placed by the derived constructor.
TPickerDialog::TPickerDialog(AppState& app, std::string AppState::*remembered, int caption,
                             QWidget* parent)
    : QDialog(parent), app_(app), remembered_(remembered), caption_(caption) {
  drives_ = new DriveList(this);
  drives_->setObjectName(QStringLiteral("DriveComboBox1"));
  directories_ = new DirectoryList(this);
  directories_->setObjectName(QStringLiteral("DirectoryListBox1"));
  ok_ = Button("Button1", this);
  cancel_ = Button("Button2", this);
  // The two lists follow each other: a chosen drive moves the directory list, and a changed
  // directory moves the drive list.
  connect(drives_, &DriveList::DriveChosen, directories_, &DirectoryList::SetDirectory);
  connect(directories_, &DirectoryList::DirectoryChanged, drives_, &DriveList::ShowDriveOf);
  connect(ok_, &QPushButton::clicked, this, &TPickerDialog::Button1Click);
  connect(cancel_, &QPushButton::clicked, this, &TPickerDialog::Button2Click);
}

QString TPickerDialog::Directory() const { return directories_->Directory(); }

// The dialogs live through language switches, so their texts are read again here and not in the
// constructor. An empty remembered directory leaves the list where it stands.
void TPickerDialog::showEvent(QShowEvent* event) {
  const QString last = PathToQt(app_.*remembered_);
  if (!last.isEmpty()) directories_->SetDirectory(last);
  // The folders may have changed since the last time.
  directories_->Refresh();
  setWindowTitle(ToQt(app_.Messages[caption_]));
  ok_->setText(ToQt(app_.Messages[kMsgOk]));
  cancel_->setText(ToQt(app_.Messages[kMsgCancel]));
  QDialog::showEvent(event);
}

void TPickerDialog::Button1Click() {
  // Set before accept, which ends exec and returns control to the caller that reads the flag.
  ResultFlag = 1;
  accept();
}

void TPickerDialog::Button2Click() {
  ResultFlag = 0;
  reject();
}

// Accepting, cancelling and Escape all pass through here, so the directory is remembered even when
// the choice was abandoned.
void TPickerDialog::done(int result) {
  app_.*remembered_ = PathFromQt(directories_->Directory());
  QDialog::done(result);
}

TForm10::TForm10(AppState& app, QWidget* parent)
    : TPickerDialog(app, &AppState::LastExportDirectory, kMsgDirectoryCaption, parent) {
  setObjectName(QStringLiteral("Form10"));
  setFixedSize(174, 304);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(drives_);
  // The stretch factor gives the directory list the height that the drive list and buttons leave
  // over.
  layout->addWidget(directories_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  directories_->SetDirectory(StartDirectory(app_, app_.LastExportDirectory));
}

TForm1::TForm1(AppState& app, QWidget* parent)
    : TPickerDialog(app, &AppState::LastInsertDirectory, kMsgFilesCaption, parent) {
  setObjectName(QStringLiteral("Form1"));
  setFixedSize(301, 386);
  files_ = new FileList(this);
  files_->setObjectName(QStringLiteral("FileListBox1"));
  filters_ = new FilterList(this);
  filters_->setObjectName(QStringLiteral("FilterComboBox1"));
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(files_, 0, 0);
  layout->addWidget(directories_, 0, 1);
  layout->addWidget(filters_, 1, 0);
  layout->addWidget(drives_, 1, 1);
  layout->addWidget(ok_, 2, 0);
  layout->addWidget(cancel_, 2, 1);
  layout->setRowStretch(0, 1);
  // Both connections are made before the filter and directory are set below, so that the signals
  // those calls raise already reach the file list.
  connect(directories_, &DirectoryList::DirectoryChanged, files_, &FileList::SetDirectory);
  connect(filters_, &FilterList::MasksChanged, this,
          [this] { files_->SetMasks(filters_->Masks()); });
  filters_->SetFilter(app_.Messages[kMsgInsertFilter]);
  directories_->SetDirectory(StartDirectory(app_, app_.LastInsertDirectory));
}

QStringList TForm1::SelectedFiles() const { return files_->SelectedNames(); }

void TForm1::showEvent(QShowEvent* event) {
  // Loads the filter again in the current language.
  filters_->SetFilter(app_.Messages[kMsgInsertFilter]);
  TPickerDialog::showEvent(event);
  // The base has settled the directory by now. Passing it on explicitly keeps the file list in
  // step even if no change was signalled.
  files_->SetDirectory(directories_->Directory());
}

}  // namespace tessera
