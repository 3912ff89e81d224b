#pragma once

#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <string>

class QPushButton;

namespace tessera {

struct AppState;
class DirectoryList;
class DriveList;
class FileList;
class FilterList;

// What the two pickers of the transfer commands share. Each is made once and shown modally when
// needed, and keeps a result flag: 1 when its OK button closed it, 0 when its Cancelar button
// did; closing it by the window's close box leaves the flag as it was, so a caller clears it
// before showing the picker. Whatever closes a picker, the directory it shows becomes its
// remembered directory; when shown, it moves to the remembered directory if that still exists,
// else its lists stay where they stood.
class TPickerDialog : public QDialog {
  Q_OBJECT

 public:
  uint8_t ResultFlag = 0;
  // The directory shown in the directory list.
  QString Directory() const;
  DirectoryList* DirectoryListBox1() const { return directories_; }
  DriveList* DriveComboBox1() const { return drives_; }

  void Button1Click();
  void Button2Click();

 protected:
  TPickerDialog(AppState& app, std::string AppState::*remembered, int caption, QWidget* parent);
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

  AppState& app_;
  DriveList* drives_;
  DirectoryList* directories_;
  QPushButton* ok_;
  QPushButton* cancel_;

 private:
  std::string AppState::*remembered_;
  int caption_;
};

// The directory picker: where extractions and code listings go.
class TForm10 : public TPickerDialog {
  Q_OBJECT

 public:
  explicit TForm10(AppState& app, QWidget* parent = nullptr);
};

// The file picker: which files of one directory are inserted.
class TForm1 : public TPickerDialog {
  Q_OBJECT

 public:
  explicit TForm1(AppState& app, QWidget* parent = nullptr);

  // The selected files, in the order of the list.
  QStringList SelectedFiles() const;
  FileList* FileListBox1() const { return files_; }
  FilterList* FilterComboBox1() const { return filters_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  FileList* files_;
  FilterList* filters_;
};

}  // namespace tessera
