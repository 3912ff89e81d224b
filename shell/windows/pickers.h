#pragma once

#include <QDialog>
#include <QStringList>
#include <cstdint>

class QPushButton;

namespace tessera {

struct AppState;
class DirectoryList;
class DriveList;
class FileList;
class FilterList;

// The two pickers of the transfer commands, made once and shown modally when needed. Each keeps
// a result flag: 1 when its OK button closed it, 0 when its Cancelar button did; closing it by the
// window's close box leaves the flag as it was, so a caller clears it before showing the picker.
// Whatever closes a picker, the directory it shows becomes its remembered directory.

// The directory picker: where extractions and code listings go.
class TForm10 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm10(AppState& app, QWidget* parent = nullptr);

  uint8_t ResultFlag = 0;
  // The directory shown in the directory list.
  QString Directory() const;
  DirectoryList* DirectoryListBox1() const { return directories_; }
  DriveList* DriveComboBox1() const { return drives_; }

  void Button1Click();
  void Button2Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  AppState& app_;
  DriveList* drives_;
  DirectoryList* directories_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

// The file picker: which files of one directory are inserted.
class TForm1 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm1(AppState& app, QWidget* parent = nullptr);

  uint8_t ResultFlag = 0;
  QString Directory() const;
  // The selected files, in the order of the list.
  QStringList SelectedFiles() const;
  FileList* FileListBox1() const { return files_; }
  DirectoryList* DirectoryListBox1() const { return directories_; }
  DriveList* DriveComboBox1() const { return drives_; }
  FilterList* FilterComboBox1() const { return filters_; }

  void Button1Click();
  void Button2Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  AppState& app_;
  FileList* files_;
  DriveList* drives_;
  DirectoryList* directories_;
  FilterList* filters_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace tessera
