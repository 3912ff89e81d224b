#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QStringList>
#include <string>
#include <vector>

namespace tessera {

// The file-system lists of the pickers: a drive list, a directory list, a file list and a filter
// list, each linked to the next by the owner through their signals.

// The drives of the system; where the system has none, its root alone.
class DriveList : public QComboBox {
  Q_OBJECT

 public:
  explicit DriveList(QWidget* parent = nullptr);
  // Shows the drive that holds path.
  void ShowDriveOf(const QString& path);

 Q_SIGNALS:
  void DriveChosen(const QString& root);
};

// The path of the current directory from the top, one line per folder, indented by depth, and
// below it the folders it holds. Activating a line (a double click, Enter) opens that folder.
class DirectoryList : public QListWidget {
  Q_OBJECT

 public:
  explicit DirectoryList(QWidget* parent = nullptr);
  const QString& Directory() const { return directory_; }
  // False (and nothing changes) when path is no directory.
  bool SetDirectory(const QString& path);
  // Reads the folders again, the current one staying.
  void Refresh() { Fill(); }

 Q_SIGNALS:
  void DirectoryChanged(const QString& directory);

 private:
  void Fill();
  QString directory_;
};

// The regular files of a directory that pass the masks, sorted by name regardless of case, with
// the glyph of their type; several may be selected at once.
class FileList : public QListWidget {
  Q_OBJECT

 public:
  explicit FileList(QWidget* parent = nullptr);
  void SetDirectory(const QString& directory);
  void SetMasks(const std::vector<std::string>& masks);
  // The selected names, in the order of the list.
  QStringList SelectedNames() const;

 private:
  void Fill();
  QString directory_;
  std::vector<std::string> masks_;
};

// The entries of a filter text ("description|masks|..."); the chosen one gives its masks.
class FilterList : public QComboBox {
  Q_OBJECT

 public:
  explicit FilterList(QWidget* parent = nullptr);
  // Sets the entries from a filter text in the tree's code page; the first is chosen.
  void SetFilter(const std::string& filter);
  std::vector<std::string> Masks() const;

 Q_SIGNALS:
  void MasksChanged();

 private:
  std::vector<std::vector<std::string>> masks_;
};

}  // namespace tessera
