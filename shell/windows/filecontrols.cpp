/*
 * Fills the four lists of the file pickers and tells the owner by signals when a choice changes.
 * The owner carries a chosen drive to the directory list, and its directory and the filter's masks
 * to the file list; the lists do not know each other. The directory and file lists keep what they
 * show in members and rebuild all their rows from these in Fill. Paths and names are QStrings,
 * while masks are std::strings, so names are converted before they are matched.
 */
#include "shell/windows/filecontrols.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>

#include "shell/filefilter.h"
#include "shell/windows/qttext.h"

namespace tessera {

namespace {

constexpr int kPathRole = Qt::UserRole;

QFileIconProvider& Icons() {
  // Made on first use, which comes after the application object exists; a global provider would be
  // built before it.
  static QFileIconProvider provider;
  return provider;
}

QStringList SortedEntries(const QString& directory, QDir::Filters filters) {
  return QDir(directory).entryList(filters | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

}  // namespace

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
  for (const QFileInfo& drive : QDir::drives()) addItem(drive.absoluteFilePath());
  if (count() == 0) addItem(QDir::rootPath());
  // activated comes from the user's choice alone, so ShowDriveOf can move the index without
  // raising DriveChosen.
  connect(this, &QComboBox::activated, this, [this](int i) { Q_EMIT DriveChosen(itemText(i)); });
}

void DriveList::ShowDriveOf(const QString& path) {
  const QString absolute = QDir(path).absolutePath();
  int best = -1;
  qsizetype bestLength = -1;
  for (int i = 0; i < count(); ++i) {
    const QString root = itemText(i);
    // The longest matching root wins: with "/" and "/mnt/" in the list, "/mnt/disk" matches both
    // and shows "/mnt/". When none matches, the current entry stays.
    if (absolute.startsWith(root, Qt::CaseInsensitive) && root.size() > bestLength) {
      best = i;
      bestLength = root.size();
    }
  }
  if (best >= 0) setCurrentIndex(best);
}

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent) {
  // The path is taken out of the item as a string of its own before SetDirectory runs, since Fill
  // deletes the items.
  connect(this, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { SetDirectory(item->data(kPathRole).toString()); });
}

bool DirectoryList::SetDirectory(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.isDir()) return false;
  const QString absolute = QDir::cleanPath(info.absoluteFilePath());
  // Setting the same directory again raises no signal, so linked lists that set each other come to
  // rest. Reading the folders anew takes Refresh.
  if (absolute == directory_) return true;
  directory_ = absolute;
  // The list is filled before the signal, so a receiver finds directory and rows already in step.
  Fill();
  Q_EMIT DirectoryChanged(directory_);
  return true;
}

void DirectoryList::Fill() {
  clear();
  const QIcon folder = Icons().icon(QFileIconProvider::Folder);
  // The folders from the top down to the current one.
  QStringList chain;
  // cdUp fails at the root and ends the loop. For "/home/x" the chain becomes "/", "/home",
  // "/home/x".
  for (QDir d(directory_);;) {
    chain.prepend(d.absolutePath());
    if (!d.cdUp()) break;
  }
  int depth = 0;
  for (const QString& p : chain) {
    // The root has no file name of its own, so the first line shows its whole path.
    const QString name = depth == 0 ? p : QFileInfo(p).fileName();
    auto* item = new QListWidgetItem(folder, QString(depth * 2, QLatin1Char(' ')) + name, this);
    item->setData(kPathRole, p);
    ++depth;
  }
  // Done before the subfolders are added, while the last row is still the open folder. depth is
  // now one past that folder's, so its subfolders are indented two spaces more.
  setCurrentRow(count() - 1);
  for (const QString& sub : SortedEntries(directory_, QDir::Dirs)) {
    auto* item = new QListWidgetItem(folder, QString(depth * 2, QLatin1Char(' ')) + sub, this);
    item->setData(kPathRole, QDir(directory_).filePath(sub));
  }
}

FileList::FileList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void FileList::SetDirectory(const QString& directory) {
  directory_ = directory;
  Fill();
}

void FileList::SetMasks(const std::vector<std::string>& masks) {
  masks_ = masks;
  Fill();
}

void FileList::Fill() {
  clear();
  // An empty path would make QDir read the working directory; so masks may be set before a
  // directory without listing anything.
  if (directory_.isEmpty()) return;
  const QDir dir(directory_);
  for (const QString& name : SortedEntries(directory_, QDir::Files)) {
    if (!MatchesMasks(PathFromQt(name), masks_)) continue;
    const QFileInfo info(dir.filePath(name));
    new QListWidgetItem(Icons().icon(info), name, this);
  }
}

QStringList FileList::SelectedNames() const {
  QStringList names;
  for (int i = 0; i < count(); ++i) {
    // Going by row gives the order of the list, which selectedItems does not promise.
    if (item(i)->isSelected()) names << item(i)->text();
  }
  return names;
}

FilterList::FilterList(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::currentIndexChanged, this, [this] { Q_EMIT MasksChanged(); });
}

void FilterList::SetFilter(const std::string& filter) {
  {
    // clear and the first addItem both move the current index, which would raise MasksChanged
    // while masks_ is half filled. The block ends with these braces, so the one signal below
    // announces the finished list.
    const QSignalBlocker quiet(this);
    clear();
    masks_.clear();
    for (const FilterEntry& e : ParseFileFilter(filter)) {
      addItem(ToQt(e.Description));
      // Entry i of the box and masks_[i] belong together; Masks relies on this.
      masks_.push_back(e.Masks);
    }
    setCurrentIndex(count() > 0 ? 0 : -1);
  }
  Q_EMIT MasksChanged();
}

std::vector<std::string> FilterList::Masks() const {
  const int i = currentIndex();
  // The index is -1 while the box is empty, which gives an empty list of masks.
  return i >= 0 && static_cast<size_t>(i) < masks_.size() ? masks_[static_cast<size_t>(i)]
                                                          : std::vector<std::string>{};
}

}  // namespace tessera
