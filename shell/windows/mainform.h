#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/editordocument.h"
#include "firmware/nodes.h"
#include "shell/appstate.h"
#include "shell/editordispatch.h"
#include "shell/firmwaresession.h"
#include "shell/maincommands.h"
#include "shell/transfer.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QTreeView;

namespace tessera {

class TEditorWindow;
class TForm1;
class TForm10;
class TForm2;
class THETreeView;
class TForm13;
class TForm19;
class TForm20;
class TForm21;
class TForm14;
class TForm22;
class ToolkitTranslation;
class TreeModel;
struct TreeCommandContext;

// The program's main window: the tool bar and menus, the firmware tree at the left, the client
// area of the editor windows and the status bar. Every decision about opening, saving and closing
// is the session's; the window shows it and routes the commands.
class TMainForm : public QMainWindow, public EditorHost, public EditorContext {
  Q_OBJECT

 public:
  // The state has been configured (settings and language read) before the window is made.
  explicit TMainForm(AppState& app, QWidget* parent = nullptr);
  ~TMainForm() override;

  AppState& App() override { return app_; }
  const TFirmware* Firmware() const override { return session_.Current(); }
  TNodeTree& Tree() { return tree_; }
  FirmwareSession& Session() { return session_; }
  TFirmware* CurrentFirmware() const { return session_.Current(); }
  QAction* Action(Command c) const { return actions_[static_cast<size_t>(c)]; }
  QTreeView* TreeView() const;
  THETreeView* HETreeView1() const { return treeView_; }
  QMdiArea* ClientArea() const { return mdi_; }
  // The dialogs made once with the window: the about box, the file picker of the insert
  // commands and the directory picker of the extractions.
  TForm2* Form2() const { return form2_; }
  TForm1* Form1() const { return form1_; }
  TForm10* Form10() const { return form10_; }
  // The screen-visibility dialog, made once with the window and reused by every caller.
  TForm13* Form13() const { return form13_; }
  // The information, search and compare windows, made once with the window.
  TForm19* Form19() const { return form19_; }
  TForm20* Form20() const { return form20_; }
  TForm21* Form21() const { return form21_; }

  // Makes the editor window of a kind for a node (the hex editor also told whether to show the
  // bytes decompressed). Kinds without an opener open nothing.
  using EditorOpener = std::function<TEditorWindow*(TTreeNode* node, bool decompress)>;
  void SetEditorOpener(EditorKind kind, EditorOpener opener);

  // Writes the file-order list beside an extracted root; without one no list is written.
  void SetFileOrderWriter(FileOrderWriter writer) { fileOrderWriter_ = std::move(writer); }
  // The openers of the resource editors: each makes the editor of its kind for a node, or none
  // after telling the user why the node cannot be edited.
  TEditorWindow* OpenPaletteEditor(TTreeNode* node);
  TEditorWindow* OpenImageEditor(TTreeNode* node);
  TEditorWindow* OpenIconLibraryEditor(TTreeNode* node);

  // The open editor windows, in the order they were opened.
  std::vector<TEditorWindow*> EditorWindows() const;
  // The editor window that shows node, of whatever kind; null when none does.
  TEditorWindow* EditorOf(const TTreeNode* node) const;

  // Opens or brings forward the editor of a node (a double-click in the tree, the search window).
  void AbreHijo(TTreeNode* node);
  // The change notices of the palette, image and icon collection editors after they saved.
  void CambioColorPaleta(const std::string& paletteKey) override;
  void CambioImagen(const std::string& imageKey) override;
  void CambioIcono(const std::string& iconKey) override;

  // Enables the commands for the selected node and shows its size.
  void UpdateActionStates();
  // A node that the search found: the window and its tree take the focus, and the node is shown
  // and becomes the selected one, with the commands and the size text that fit it.
  void ShowFoundNode(TTreeNode* node);
  // The node under the tree's cursor becomes the selected one, after a click or a key.
  void TreeNodeChosen();
  void ShowSectionSpace();
  void ShowNodeSize();
  // The size text of the node selected now, in the texts loaded now; empty without a selection.
  void ShowSelectionSize();
  // The status bar's text, repainted at once (commands that run long show their progress).
  void SetStatusText(const std::string& text);
  std::string StatusText() const;

  TForm14* Form14() const { return form14_; }
  TForm22* Form22() const { return form22_; }

  // Sets every caption and hint of the window from the language loaded.
  void ApplyLanguageTexts();
  // Called once the window is made: Qt's own texts take the language that start-up loaded, and
  // follow every language switch from then on. Without it they stay as they are.
  void SetToolkitTranslation(ToolkitTranslation* toolkit);

  // Asks the editors to close, first to last, and stops at the first that stays open.
  bool CloseAllEditors() override;
  void AfterLoad(const TFirmware& firmware) override;

  // Runs a command; an error that nothing else caught ends it with a message box.
  void Guarded(const std::function<void()>& command);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildActions();
  void BuildMenus();
  void BuildToolBar();
  void BuildLanguageMenu();
  void BindOption(QAction* item, bool AppState::*check);
  void SyncOptionChecks();
  void ApplyCommandStates();
  // Opens the nodes marked as expanded and selects the tree's selected node in the view.
  void RestoreViewState();

  void FileOpen1Execute();
  void ToolButton2Click();
  // The tree commands: delete node, new directory, the two inserts and the two extractions, and
  // the tree's own label editing and drag and drop.
  void BuildTreeCommands();
  TreeCommandContext CommandContext();
  void ToolButton8Click();
  void ToolButton7Click();
  void InsertPickedFiles(bool compress);
  void ExtractSelectedNode(bool decompress);
  void HelpAbout1Execute();
  bool HETreeView1Editing(TTreeNode* node);
  void HETreeView1Edited(TTreeNode* node, const std::string& text);
  bool HETreeView1DragOver(TTreeNode* dragged, TTreeNode* target);
  void HETreeView1DragDrop(TTreeNode* dragged, TTreeNode* target);
  // The file-order lists (import 19, export 20), the font lists (import 29, export 30) and the
  // code listings; the file-order list beside an extracted root.
  void BuildListCommands();
  void ToolButton19Click();
  void ToolButton20Click();
  void ToolButton29Click();
  void ToolButton30Click();
  void ExtractAllCode();
  void ToolButton10Click();
  void OpenHexEditor(bool decompress);
  void N11Click(int k);
  void Ventana1Click();
  void Minimizartodas1Click();
  void Restaurartodas1Click();
  void Cerrartodas1Click();
  void FormClose();
  void ToolButton22Click();
  void ToolButton24Click();
  void ToolButton28Click();

  TEditorWindow* ShowEditor(TEditorWindow* editor);
  QMdiSubWindow* SubWindowOf(const TEditorWindow* editor) const;

  AppState& app_;
  TNodeTree tree_;
  FirmwareSession session_;
  CommandStates states_;
  std::unique_ptr<TreeModel> model_;
  std::array<QAction*, kCommandCount> actions_{};
  std::array<EditorOpener, kEditorKindCount> openers_;
  FileOrderWriter fileOrderWriter_;

  THETreeView* treeView_ = nullptr;
  QMdiArea* mdi_ = nullptr;
  TForm2* form2_ = nullptr;
  TForm1* form1_ = nullptr;
  TForm10* form10_ = nullptr;
  TForm13* form13_ = nullptr;
  TForm19* form19_ = nullptr;
  TForm20* form20_ = nullptr;
  TForm21* form21_ = nullptr;
  QLabel* statusText_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QMenu* windowMenu_ = nullptr;
  std::vector<QAction*> windowListItems_;
  std::vector<QAction*> languageItems_;
  std::vector<std::pair<QAction*, bool AppState::*>> optionItems_;
  ToolkitTranslation* toolkit_ = nullptr;
  bool closed_ = false;
  // The font editor and its glyph picker, made once with the window.
  TForm14* form14_ = nullptr;
  TForm22* form22_ = nullptr;
};

}  // namespace tessera
