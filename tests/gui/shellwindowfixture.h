#pragma once

// The main window with a program folder of its own and receiver images written to it, for the
// tests of the windows that the main window shows (search, information, compare): images are
// opened through the scripted open dialog, as a user opens them.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QWidget>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/pioneerimage.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/windows/mainform.h"
#include "shell/windows/treemodel.h"

namespace tessera::testing {

// Files put into the program's INIs folder before it starts: name and bytes.
using IniFiles = std::vector<std::pair<QString, QByteArray>>;

struct ShellWindowFixture {
  explicit ShellWindowFixture(const IniFiles& iniFiles = {}) : app(prompt) {
    QDir(dir.path()).mkdir(QStringLiteral("INIs"));
    for (const auto& [name, bytes] : iniFiles) {
      QFile f(dir.path() + QStringLiteral("/INIs/") + name);
      f.open(QIODevice::WriteOnly);
      f.write(bytes);
    }
    StartConfiguration(app, Dir());
    prompt.Messages.clear();
    form = std::make_unique<TMainForm>(app);
  }
  ~ShellWindowFixture() { app.FirmwareModified = false; }

  // The folder with a trailing "/".
  std::string Dir() const { return dir.path().toStdString() + "/"; }

  // Writes an image of a receiver type with these directories into the folder.
  std::string WriteImage(const std::string& name, int type,
                         const std::vector<fixtures::FixtureDirectory>& dirs,
                         uint32_t spareSlots = 2) {
    fixtures::PioneerImageOptions o;
    o.Type = type;
    o.Directories = dirs;
    o.SpareSlots = spareSlots;
    return WriteFile(name, fixtures::BuildPioneerImage(o).Bytes);
  }
  std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = Dir() + name;
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
  }

  // Runs Open with the file chosen in the dialog under the given filter index.
  void Open(const std::string& file, int filterIndex) {
    prompt.OpenAnswers.push_back({true, file, filterIndex, {}});
    form->Action(Command::Open)->trigger();
  }

  bool Enabled(Command c) const { return form->Action(c)->isEnabled(); }
  // Selects a node as a click in the tree does.
  void Click(const TTreeNode* node) {
    QTreeView* view = form->TreeView();
    const QModelIndex at = static_cast<TreeModel*>(view->model())->IndexOf(node);
    view->scrollTo(at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
  }
  // The text the tree shows for a node.
  QString Caption(const TTreeNode* node) const {
    return static_cast<TreeModel*>(form->TreeView()->model())->IndexOf(node).data().toString();
  }

  QTemporaryDir dir;
  ScriptedPrompt prompt;
  AppState app;
  std::unique_ptr<TMainForm> form;
};

// Draws a window into a PNG file beside the test program in the build tree, for people to look
// at. Written whole or not at all, since several runs of a test may draw at the same time.
inline bool SaveWindowPicture(QWidget& window, const QString& name) {
  const QImage shot = window.grab().toImage();
  QSaveFile picture(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name));
  return !shot.isNull() && picture.open(QIODevice::WriteOnly) && shot.save(&picture, "PNG") &&
         picture.commit();
}

}  // namespace tessera::testing
