/*
 * Runs the main window: it connects the commands to menus, tool bar and handlers, keeps the tree
 * view in step with the node tree, and opens and notifies the editors in an MDI area. Commands
 * read their node from tree_.Selected, which a click, a key release in the tree or ShowFoundNode
 * sets; UpdateActionStates then works out the enabled commands and the status text. A double click
 * goes through AbreHijo to the opener registered for the node's kind. Changes of language,
 * palette, image or icon are passed on to the editors that are open.
 */
#include "shell/windows/mainform.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include "editors/windows/applicationeditor.h"
#include "editors/windows/classeditor.h"
#include "editors/windows/editorwindow.h"
#include "editors/windows/fonteditor.h"
#include "editors/windows/glyphpicker.h"
#include "editors/windows/hexfinddialog.h"
#include "editors/windows/hexwindow.h"
#include "editors/windows/iconeditor.h"
#include "editors/windows/imageeditor.h"
#include "editors/windows/paletteeditor.h"
#include "editors/windows/paneleditor.h"
#include "editors/windows/scriptviewer.h"
#include "editors/windows/stringlisteditor.h"
#include "editors/windows/virtualkeyboard.h"
#include "editors/windows/visibilitydialog.h"
#include "firmware/patch.h"
#include "shell/configuration.h"
#include "shell/language.h"
#include "shell/statustext.h"
#include "shell/windows/commandicons.h"
#include "shell/windows/comparewindow.h"
#include "shell/windows/hetreeview.h"
#include "shell/windows/informationwindow.h"
#include "shell/windows/qttext.h"
#include "shell/windows/searchwindow.h"
#include "shell/windows/toolkittranslation.h"
#include "shell/windows/treemodel.h"

namespace tessera {

namespace {

// The options of the "Configuración" menu, each kept as a check of the program state. The two
// font options sit in a submenu of their own.
struct OptionItem {
  const char* Name;
  // A pointer to member, so that BindOption can write the option and SyncOptionChecks can read it
  // without code for each single one.
  bool AppState::*Check;
  bool FontSubmenu;
};
const OptionItem kOptions[] = {
    {"abladelongitudesalprincipio1", &AppState::abladelongitudesalprincipio1, true},
    {"Usararchivosexternos1", &AppState::Usararchivosexternos1, true},
    {"Limitarpanelescon183elementos1", &AppState::Limitarpanelescon183elementos1, false},
    {"Cambiaraminusculascuandoseimportanarchivos1",
     &AppState::Cambiaraminusculascuandoseimportanarchivos1, false},
    {"Abrirresultadosdebusqueda1", &AppState::Abrirresultadosdebusqueda1, false},
    {"Comprimirinsertandoarchivosdesdetslozub1",
     &AppState::Comprimirinsertandoarchivosdesdetslozub1, false},
    {"Elementosconposicionesrelativasapaneldefondo1",
     &AppState::Elementosconposicionesrelativasapaneldefondo1, false},
};

// No language changes this option's caption.
constexpr const char* kRelativePositionsCaption =
    "Elementos con posiciones relativas a panel de fondo";

// BuildMenus connects these by position, 0 to 3, so a change of order here needs the same change
// there.
const char* const kWindowItems[] = {"Cascada1", "Minimizartodas1", "Restaurartodas1",
                                    "Cerrartodas1"};

// The tool bar from left to right; a separator stands between the groups.
const std::vector<std::vector<Command>>& ToolBarGroups() {
  using C = Command;
  // A command listed here needs a ToolButton name in the command table: BuildActions draws an icon
  // only for those, and BuildToolBar names the button after it.
  static const std::vector<std::vector<Command>> kGroups = {
      {C::Open, C::Save},
      {C::DeleteNode},
      {C::NewDirectory},
      {C::InsertCompressed, C::ExtractDecompressed},
      {C::InsertPlain, C::ExtractPlain},
      {C::FontEditor, C::ImportFontList, C::ExportFontList},
      {C::HexDecompressed, C::HexPlain},
      {C::ImportFileOrder, C::ExportFileOrder},
      {C::Information},
      {C::Search},
      {C::ExtractAllCode},
      {C::CompareFirmwares},
  };
  return kGroups;
}

// The "Edición" menu, separated into the same kind of groups.
const std::vector<std::vector<Command>>& EditMenuGroups() {
  using C = Command;
  static const std::vector<std::vector<Command>> kGroups = {
      {C::DeleteNode, C::NewDirectory},
      {C::ExtractDecompressed, C::InsertCompressed},
      {C::ExtractPlain, C::InsertPlain},
      {C::FontEditor},
      {C::HexDecompressed, C::HexPlain},
      {C::ImportFileOrder, C::ExportFileOrder},
      {C::Information},
      {C::Search},
      {C::ExtractAllCode},
      {C::CompareFirmwares},
  };
  return kGroups;
}

// The key is the component name, which callers take from the object name of a menu or action.
// Renaming such an object therefore changes the text it finds.
QString Text(const AppState& app, const char* component, TextProperty property) {
  return ToQt(ComponentText(app.MainWindowTexts, component, property));
}

}  // namespace

TMainForm::TMainForm(AppState& app, QWidget* parent)
    : QMainWindow(parent), app_(app), session_(app, tree_) {
  setObjectName(QStringLiteral("MainForm"));
  model_ = std::make_unique<TreeModel>(tree_);

  treeView_ = new THETreeView;
  treeView_->setObjectName(QStringLiteral("HETreeView1"));
  treeView_->setHeaderHidden(true);
  treeView_->setModel(model_.get());
  treeView_->setSelectionMode(QAbstractItemView::SingleSelection);
  // The filter sees the key releases in the tree, from which eventFilter takes over a selection
  // made with the keyboard.
  treeView_->installEventFilter(this);

  mdi_ = new QMdiArea;
  mdi_->setObjectName(QStringLiteral("ClientArea"));

  auto* splitter = new QSplitter(Qt::Horizontal);
  splitter->setObjectName(QStringLiteral("Splitter1"));
  splitter->addWidget(treeView_);
  splitter->addWidget(mdi_);
  // Factors 0 and 1 give the extra width of a growing window to the editor area, while the tree
  // keeps its own.
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({260, 900});
  setCentralWidget(splitter);

  statusText_ = new QLabel;
  statusText_->setObjectName(QStringLiteral("StatusText"));
  statusText_->setTextFormat(Qt::PlainText);
  statusBar()->setObjectName(QStringLiteral("StatusBar1"));
  statusBar()->addWidget(statusText_, 1);

  form13_ = new TForm13(app_.Messages, this);
  // An opener gets the node and a decompress flag. Of the openers set here only the hex editor's
  // uses the flag; the others ignore it.
  SetEditorOpener(EditorKind::Palette,
                  [this](TTreeNode* node, bool) { return OpenPaletteEditor(node); });
  SetEditorOpener(EditorKind::Image,
                  [this](TTreeNode* node, bool) { return OpenImageEditor(node); });
  SetEditorOpener(EditorKind::IconCollection,
                  [this](TTreeNode* node, bool) { return OpenIconLibraryEditor(node); });
  SetEditorOpener(EditorKind::Panel,
                  [this](TTreeNode* node, bool) { return TForm9::Create(*this, node, form13_); });
  // The hex editor's find dialog serves every hex window of the run.
  TForm8::Shared(this, app_.Messages);
  SetEditorOpener(EditorKind::Hex, [this](TTreeNode* node, bool decompress) {
    return TForm7::Create(*this, node, decompress);
  });
  // The virtual keyboard serves the string list and panel editors for the whole run.
  TForm12::Shared(this, app_);
  SetEditorOpener(EditorKind::StringList,
                  [this](TTreeNode* node, bool) { return TForm6::Create(*this, node); });
  SetEditorOpener(EditorKind::Class,
                  [this](TTreeNode* node, bool) { return TForm16::Create(*this, node); });
  SetEditorOpener(EditorKind::Script,
                  [this](TTreeNode* node, bool) { return TForm17::Create(*this, node); });
  SetEditorOpener(EditorKind::Application,
                  [this](TTreeNode* node, bool) { return TForm18::Create(*this, node); });
  form19_ = new TForm19(*this);
  form20_ = new TForm20(*this);
  form21_ = new TForm21(*this);

  // The order counts: the tool bar and the menus add the actions that BuildActions creates, and
  // ApplyLanguageTexts goes through windowMenu_ and the option items, which BuildMenus creates.
  BuildActions();
  BuildTreeCommands();
  BuildListCommands();
  BuildToolBar();
  BuildMenus();
  ApplyLanguageTexts();
  SyncOptionChecks();
  ApplyCommandStates();

  // The commands follow the user's choice of node, a click or a key in the tree; the view's own
  // changes of its current node (it picks one when it gets the focus back) choose nothing.
  connect(treeView_, &QTreeView::clicked, this, [this] { Guarded([&] { TreeNodeChosen(); }); });
  connect(treeView_, &QTreeView::doubleClicked, this,
          [this] { Guarded([&] { AbreHijo(tree_.Selected); }); });
  // The open state is also kept on the node, because a model reset drops the view's own record of
  // it and RestoreViewState needs a source to reopen nodes from.
  connect(treeView_, &QTreeView::expanded, this,
          [](const QModelIndex& i) { TreeModel::NodeAt(i)->Expanded = true; });
  connect(treeView_, &QTreeView::collapsed, this,
          [](const QModelIndex& i) { TreeModel::NodeAt(i)->Expanded = false; });
  // Moves come as a reset: the view gets back the nodes it had open and the selection.
  connect(model_.get(), &QAbstractItemModel::modelReset, this, [this] { RestoreViewState(); });

  // Made before form14_, which is given a reference to it.
  form22_ = new TForm22(app_, this);
  form14_ = new TForm14(app_, *form22_, this);

  setWindowTitle(ToQt(kMainWindowCaption));
  setWindowState(windowState() | Qt::WindowMaximized);
}

TMainForm::~TMainForm() {
  // The editors refer to nodes of the tree, which goes with the window.
  for (QMdiSubWindow* sub : mdi_->subWindowList()) delete sub;
  // The base class deletes the child widgets after this class's members are destroyed, so the view
  // outlives the model and has to let go of it here.
  treeView_->setModel(nullptr);
}

void TMainForm::RestoreViewState() {
  // The walk goes below closed nodes too, so a node that was open inside a closed parent is open
  // again once the parent is expanded.
  std::vector<const TTreeNode*> stack;
  for (int i = 0; i < tree_.TopCount(); ++i) stack.push_back(tree_.Top(i));
  while (!stack.empty()) {
    const TTreeNode* n = stack.back();
    stack.pop_back();
    if (n->Expanded) treeView_->expand(model_->IndexOf(n));
    for (int i = 0; i < n->Count(); ++i) stack.push_back(n->Child(i));
  }
  // Setting the current index emits no clicked signal, so the selection comes back without the
  // command states being worked out again.
  if (tree_.Selected != nullptr) {
    treeView_->selectionModel()->setCurrentIndex(model_->IndexOf(tree_.Selected),
                                                 QItemSelectionModel::ClearAndSelect);
  }
}

void TMainForm::Guarded(const std::function<void()>& command) {
  RunShowingErrors(*app_.UserPrompt, command);
}

void TMainForm::BuildActions() {
  for (const CommandComponents& c : CommandTable()) {
    auto* action = new QAction(this);
    // A command with a menu item is named after it; one that has only a tool button is named after
    // the button.
    action->setObjectName(QString::fromLatin1(c.MenuItem != nullptr ? c.MenuItem : c.ToolButton));
    if (c.ToolButton != nullptr) action->setIcon(QIcon(DrawCommandImage(c.Id)));
    // The slot is the value of the command, so a command missing from the table would leave
    // nothing for the connections below to attach to.
    actions_[static_cast<size_t>(c.Id)] = action;
  }
  const auto on = [this](Command c, std::function<void()> handler) {
    // The handler is copied into the connection, since the argument of this call is gone by the
    // time the action is triggered.
    connect(Action(c), &QAction::triggered, this, [this, handler] { Guarded(handler); });
  };
  on(Command::Open, [this] { FileOpen1Execute(); });
  on(Command::Save, [this] { ToolButton2Click(); });
  // close() leads to closeEvent, so this command asks the same questions as the window's own close
  // button.
  on(Command::Exit, [this] { close(); });
  on(Command::HexDecompressed, [this] { OpenHexEditor(true); });
  on(Command::HexPlain, [this] { OpenHexEditor(false); });
  on(Command::DeleteNode, [this] { ToolButton8Click(); });
  on(Command::NewDirectory, [this] { ToolButton7Click(); });
  on(Command::InsertCompressed, [this] { InsertPickedFiles(true); });
  on(Command::InsertPlain, [this] { InsertPickedFiles(false); });
  on(Command::ExtractDecompressed, [this] { ExtractSelectedNode(true); });
  on(Command::ExtractPlain, [this] { ExtractSelectedNode(false); });
  on(Command::About, [this] { HelpAbout1Execute(); });
  on(Command::FontEditor, [this] { ToolButton10Click(); });
  on(Command::Information, [this] { ToolButton22Click(); });
  on(Command::Search, [this] { ToolButton24Click(); });
  on(Command::CompareFirmwares, [this] { ToolButton28Click(); });
  on(Command::ImportFileOrder, [this] { ToolButton19Click(); });
  on(Command::ExportFileOrder, [this] { ToolButton20Click(); });
  on(Command::ImportFontList, [this] { ToolButton29Click(); });
  on(Command::ExportFontList, [this] { ToolButton30Click(); });
  on(Command::ExtractAllCode, [this] { ExtractAllCode(); });
}

void TMainForm::BuildToolBar() {
  toolBar_ = addToolBar(QString());
  toolBar_->setObjectName(QStringLiteral("ToolBar1"));
  toolBar_->setMovable(false);
  toolBar_->setIconSize(QSize(16, 16));
  bool first = true;
  for (const auto& group : ToolBarGroups()) {
    if (!first) toolBar_->addSeparator();
    first = false;
    for (Command c : group) {
      toolBar_->addAction(Action(c));
      // The tool bar creates the button when the action is added, so it can be looked up and named
      // only afterwards.
      toolBar_->widgetForAction(Action(c))->setObjectName(
          QString::fromLatin1(ComponentsOf(c).ToolButton));
    }
  }
}

void TMainForm::BuildMenus() {
  QMenuBar* bar = menuBar();
  const auto menu = [](QWidget* owner, const char* name) {
    // The owner deletes the menu as its child. The title is left empty here: ApplyLanguageTexts
    // finds the menu by its object name and sets it.
    auto* m = new QMenu(owner);
    m->setObjectName(QString::fromLatin1(name));
    return m;
  };

  QMenu* file = menu(bar, "File1");
  file->addAction(Action(Command::Open));
  file->addAction(Action(Command::Save));
  file->addSeparator();
  file->addAction(Action(Command::Exit));
  bar->addMenu(file);

  QMenu* edit = menu(bar, "Edicin1");
  bool first = true;
  for (const auto& group : EditMenuGroups()) {
    if (!first) edit->addSeparator();
    first = false;
    for (Command c : group) edit->addAction(Action(c));
  }
  bar->addMenu(edit);

  QMenu* options = menu(bar, "Configuracin1");
  QMenu* fonts = menu(options, "iposdeletra1");
  options->addMenu(fonts);
  for (const OptionItem& o : kOptions) {
    auto* item = new QAction(this);
    item->setObjectName(QString::fromLatin1(o.Name));
    item->setCheckable(true);
    (o.FontSubmenu ? fonts : options)->addAction(item);
    BindOption(item, o.Check);
  }
  options->addSeparator();
  QMenu* languages = menu(options, "Idioma1");
  options->addMenu(languages);
  // Radio items of one group; clicking the checked one unchecks it.
  auto* languageGroup = new QActionGroup(this);
  languageGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  // Slots count from 1 and give the names N11, N21, N31 and so on, while languageItems_ and
  // app_.Languages count from 0: slot 3 is item N31 at index 2.
  for (int k = 1; k <= kLanguageSlotCount; ++k) {
    auto* item = new QAction(this);
    languageGroup->addAction(item);
    item->setObjectName(QStringLiteral("N%1").arg(k * 10 + 1));
    item->setCheckable(true);
    languages->addAction(item);
    // triggered, unlike toggled, does not fire for checks set in code, so SyncOptionChecks can set
    // them without switching the language.
    connect(item, &QAction::triggered, this, [this, k] { Guarded([&] { N11Click(k); }); });
    languageItems_.push_back(item);
  }
  bar->addMenu(options);

  windowMenu_ = menu(bar, "Ventana1");
  for (const char* name : kWindowItems) {
    auto* item = new QAction(this);
    item->setObjectName(QString::fromLatin1(name));
    windowMenu_->addAction(item);
  }
  // The separator gets no object name, and neither do the entries of the window list. That is how
  // ApplyLanguageTexts and Ventana1Click tell the fixed items from the rest.
  windowMenu_->addSeparator();
  connect(windowMenu_->actions()[0], &QAction::triggered, this,
          [this] { Guarded([&] { mdi_->cascadeSubWindows(); }); });
  connect(windowMenu_->actions()[1], &QAction::triggered, this,
          [this] { Guarded([&] { Minimizartodas1Click(); }); });
  connect(windowMenu_->actions()[2], &QAction::triggered, this,
          [this] { Guarded([&] { Restaurartodas1Click(); }); });
  connect(windowMenu_->actions()[3], &QAction::triggered, this,
          [this] { Guarded([&] { Cerrartodas1Click(); }); });
  // The window list is built when the menu is about to open, so it shows the titles and the active
  // window of that moment.
  connect(windowMenu_, &QMenu::aboutToShow, this, [this] { Guarded([&] { Ventana1Click(); }); });
  bar->addMenu(windowMenu_);

  QMenu* help = menu(bar, "Help1");
  help->addAction(Action(Command::About));
  bar->addMenu(help);
}

void TMainForm::BindOption(QAction* item, bool AppState::*check) {
  optionItems_.emplace_back(item, check);
  // toggled also fires when SyncOptionChecks changes a check; the value then written is the one
  // just read from the same field. For the relative positions option this also brings
  // app_.RelativePositions into line.
  connect(item, &QAction::toggled, this, [this, check](bool on) {
    app_.*check = on;
    if (check == &AppState::Elementosconposicionesrelativasapaneldefondo1) {
      app_.RelativePositions = on;
    }
  });
}

void TMainForm::SyncOptionChecks() {
  for (const auto& [item, check] : optionItems_) item->setChecked(app_.*check);
  for (size_t i = 0; i < languageItems_.size(); ++i) {
    // Item and slot share the index, so app_.Languages must hold at least as many slots as the
    // menu has language items.
    const LanguageSlot& slot = app_.Languages[i];
    languageItems_[i]->setText(ToQt(slot.Caption));
    languageItems_[i]->setEnabled(slot.Enabled);
    languageItems_[i]->setChecked(slot.Checked);
  }
}

void TMainForm::ApplyLanguageTexts() {
  for (const CommandComponents& c : CommandTable()) {
    const CommandText t = TextOfCommand(c.Id, app_.MainWindowTexts);
    QAction* a = Action(c.Id);
    a->setText(ToQt(t.Caption));
    a->setStatusTip(ToQt(t.Hint));
    a->setToolTip(ToQt(t.Hint));
  }
  // The search is recursive and so reaches submenus as well. A menu without an object name keeps
  // its title.
  for (QMenu* m : findChildren<QMenu*>()) {
    const QByteArray name = m->objectName().toLatin1();
    if (!name.isEmpty()) m->setTitle(Text(app_, name.constData(), TextProperty::Caption));
  }
  for (const auto& [item, check] : optionItems_) {
    const QByteArray name = item->objectName().toLatin1();
    if (check == &AppState::Elementosconposicionesrelativasapaneldefondo1) {
      item->setText(ToQt(kRelativePositionsCaption));
    } else {
      item->setText(Text(app_, name.constData(), TextProperty::Caption));
      item->setStatusTip(Text(app_, name.constData(), TextProperty::Hint));
    }
  }
  for (QAction* item : windowMenu_->actions()) {
    const QByteArray name = item->objectName().toLatin1();
    if (!name.isEmpty()) item->setText(Text(app_, name.constData(), TextProperty::Caption));
  }
  // The captions of the language items come from app_.Languages and not from the component texts,
  // so they are refreshed separately.
  SyncOptionChecks();
}

void TMainForm::SetToolkitTranslation(ToolkitTranslation* toolkit) {
  // Only the pointer is kept, for N11Click to pass later language changes on, so the object must
  // outlive its use by this window. Null leaves the toolkit's texts as they are.
  toolkit_ = toolkit;
  // A setting outside 1 to 9 checks no item and loads the built-in texts.
  if (toolkit_ != nullptr) toolkit_->Follow(LanguageName(app_, CheckedLanguage(app_)));
}

void TMainForm::ApplyCommandStates() {
  for (const CommandComponents& c : CommandTable()) Action(c.Id)->setEnabled(states_.Enabled(c.Id));
}

void TMainForm::SetStatusText(const std::string& text) {
  statusText_->setText(ToQt(text));
  // Paints at once, so that a text set in the middle of a long command is seen before control
  // returns to the event loop.
  statusText_->repaint();
}

std::string TMainForm::StatusText() const { return FromQt(statusText_->text()); }

void TMainForm::TreeNodeChosen() {
  tree_.Selected = TreeModel::NodeAt(treeView_->currentIndex());
  UpdateActionStates();
}

void TMainForm::UpdateActionStates() {
  const TTreeNode* node = tree_.Selected;
  const TFirmware* fw = CurrentFirmware();
  // With no node selected or no image open, the enabled commands and the status text stay as they
  // were. Handlers therefore check the selection themselves.
  if (node == nullptr || fw == nullptr) return;
  states_.ForSelection(*fw, *node, app_.Usararchivosexternos1);
  ApplyCommandStates();
  ShowSelectionSize();
}

void TMainForm::ShowFoundNode(TTreeNode* node) {
  activateWindow();
  raise();
  treeView_->setFocus();
  const QModelIndex at = model_->IndexOf(node);
  // QTreeView opens the closed parents of the node to make it visible, and the expanded signal
  // records that on those nodes.
  treeView_->scrollTo(at);
  treeView_->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
  // Set by hand, because selecting in code emits no clicked signal and TreeNodeChosen does not
  // run.
  tree_.Selected = node;
  // The commands follow the new selection as they follow a click, so that none stays enabled
  // for a node that is no longer selected.
  UpdateActionStates();
}

void TMainForm::ShowSelectionSize() {
  const TFirmware* fw = CurrentFirmware();
  // A patch shows the space of its section. Everything else, including having no image open, goes
  // to ShowNodeSize.
  if (fw != nullptr && fw->IsPatch) {
    ShowSectionSpace();
  } else {
    ShowNodeSize();
  }
}

void TMainForm::ShowSectionSpace() {
  SetStatusText(SectionSpaceText(app_.Messages, tree_.Selected));
}

void TMainForm::ShowNodeSize() { SetStatusText(NodeSizeText(app_.Messages, tree_.Selected)); }

void TMainForm::FileOpen1Execute() {
  const FirmwareSession::OpenResult result = session_.Open(*this);
  // Unchanged ends the command with tree, states and view untouched. Every other result must leave
  // an image open, since CurrentFirmware is dereferenced next.
  if (result == FirmwareSession::OpenResult::Unchanged) return;
  states_.AfterOpen(*CurrentFirmware());
  ApplyCommandStates();
  // A loader may have changed an option (the Strong images choose the external fonts).
  SyncOptionChecks();
  // The loader marks the nodes it wants open.
  RestoreViewState();
  // The nodes of the previous image are gone, and so is the size shown for one of them.
  ShowSelectionSize();
}

// Sets the commands from the firmware passed in, not from CurrentFirmware. Option checks, open
// nodes and status text are left to FileOpen1Execute.
void TMainForm::AfterLoad(const TFirmware& firmware) {
  states_.AfterOpen(firmware);
  ApplyCommandStates();
}

void TMainForm::ToolButton2Click() { session_.SaveFirmware(); }

void TMainForm::ToolButton10Click() {
  const TFirmware* fw = CurrentFirmware();
  if (fw != nullptr) form14_->ShowModal(fw->FirmwareType);
}

void TMainForm::ToolButton22Click() {
  // An image that is present but not marked as loaded gets no information window.
  if (CurrentFirmware() == nullptr || !CurrentFirmware()->Loaded) return;
  form19_->exec();
}

void TMainForm::ToolButton24Click() {
  // Shown without blocking, unlike the windows run with exec, so the main window can be used
  // meanwhile. If it is already open, the next two calls bring it to the front.
  form20_->show();
  form20_->raise();
  form20_->activateWindow();
}

void TMainForm::ToolButton28Click() { form21_->exec(); }

void TMainForm::SetEditorOpener(EditorKind kind, EditorOpener opener) {
  // There is one opener for each kind; setting another replaces the first, and an empty one makes
  // the kind unopenable.
  openers_[static_cast<size_t>(kind)] = std::move(opener);
}

TEditorWindow* TMainForm::OpenPaletteEditor(TTreeNode* node) { return TForm3::Create(*this, node); }

TEditorWindow* TMainForm::OpenImageEditor(TTreeNode* node) { return TForm4::Create(*this, node); }

TEditorWindow* TMainForm::OpenIconLibraryEditor(TTreeNode* node) {
  return TForm5::Create(*this, node);
}

QMdiSubWindow* TMainForm::SubWindowOf(const TEditorWindow* editor) const {
  // An editor becomes a child of its sub-window when ShowEditor adds it to the MDI area. Before
  // that the cast gives null, which ShowEditor takes as the sign that it still has to be placed.
  return editor != nullptr ? qobject_cast<QMdiSubWindow*>(editor->parentWidget()) : nullptr;
}

std::vector<TEditorWindow*> TMainForm::EditorWindows() const {
  std::vector<TEditorWindow*> editors;
  // Creation order keeps the numbers in the window menu from changing with the active window. The
  // result is a list of its own, so callers may close windows while they go through it.
  for (QMdiSubWindow* sub : mdi_->subWindowList(QMdiArea::CreationOrder)) {
    // A closed window waits for its deletion; it no longer counts.
    if (sub->isHidden()) continue;
    if (auto* editor = qobject_cast<TEditorWindow*>(sub->widget())) editors.push_back(editor);
  }
  return editors;
}

TEditorWindow* TMainForm::EditorOf(const TTreeNode* node) const {
  for (TEditorWindow* editor : EditorWindows()) {
    if (editor->nodoAbierto == node) return editor;
  }
  return nullptr;
}

TEditorWindow* TMainForm::ShowEditor(TEditorWindow* editor) {
  QMdiSubWindow* sub = SubWindowOf(editor);
  if (sub == nullptr) {
    sub = mdi_->addSubWindow(editor);
    // Closing the sub-window deletes it together with the editor inside, so a pointer to an editor
    // must not be used after that.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    editor->AdoptSubWindow(sub);
  }
  editor->show();
  sub->show();
  sub->raise();
  mdi_->setActiveSubWindow(sub);
  return editor;
}

void TMainForm::AbreHijo(TTreeNode* node) {
  if (node == nullptr) return;
  // A node has one editor at a time, of whatever kind: if its bytes are open in a hex window, a
  // double click brings that window forward instead of opening another.
  if (TEditorWindow* open = EditorOf(node)) {
    ShowEditor(open);
    return;
  }
  const std::optional<EditorKind> kind = EditorKindOfNode(*node);
  // A node without an editor kind, a kind without an opener and an opener that returns null all
  // end the same way: nothing opens and no message is shown here.
  if (!kind) return;
  const EditorOpener& opener = openers_[static_cast<size_t>(*kind)];
  if (!opener) return;
  if (TEditorWindow* editor = opener(node, false)) ShowEditor(editor);
}

void TMainForm::OpenHexEditor(bool decompress) {
  TTreeNode* node = tree_.Selected;
  if (node == nullptr) return;
  if (TEditorWindow* open = EditorOf(node)) {
    ShowEditor(open);
    return;
  }
  // The enabling may be older than the selection: the bytes of a file only.
  if (!node->IsFile()) return;
  // The kind is fixed to Hex instead of being taken from the node, so a file that has an editor of
  // its own can also be opened as bytes.
  const EditorOpener& opener = openers_[static_cast<size_t>(EditorKind::Hex)];
  if (!opener) return;
  if (TEditorWindow* editor = opener(node, decompress)) ShowEditor(editor);
}

// The changed palette is passed on by key, to the open editors whose kind takes palette notices.
// CambioImagen and CambioIcono do the same for their own kind of notice.
void TMainForm::CambioColorPaleta(const std::string& paletteKey) {
  for (TEditorWindow* e : EditorWindows()) {
    if (ReceivesNotice(e->Kind(), ChangeNotice::Palette)) e->Redibuja(paletteKey);
  }
}

void TMainForm::CambioImagen(const std::string& imageKey) {
  for (TEditorWindow* e : EditorWindows()) {
    if (ReceivesNotice(e->Kind(), ChangeNotice::Image)) e->RedibujaImagen(imageKey);
  }
}

void TMainForm::CambioIcono(const std::string& iconKey) {
  for (TEditorWindow* e : EditorWindows()) {
    if (ReceivesNotice(e->Kind(), ChangeNotice::Icon)) e->RedibujaIcono(iconKey);
  }
}

void TMainForm::N11Click(int k) {
  const bool loaded = SwitchLanguage(app_, k);
  // Needed even when the switch fails: the click has already changed the checks in the menu, and
  // this puts back what app_.Languages holds.
  SyncOptionChecks();
  if (!loaded) return;
  ApplyLanguageTexts();
  if (toolkit_ != nullptr) toolkit_->Follow(LanguageName(app_, ActiveLanguage(app_)));
  // A patch's sections are captioned in the language of the moment, from the numbers they carry.
  CaptionSections(tree_, app_.Messages);
  for (TEditorWindow* e : EditorWindows()) e->CambiaIdioma();
  // The size text is built from the texts of the language: it is written again in the new one.
  ShowSelectionSize();
}

void TMainForm::Ventana1Click() {
  const std::vector<TEditorWindow*> editors = EditorWindows();
  for (QAction* item : windowMenu_->actions()) {
    if (!item->objectName().isEmpty()) item->setEnabled(!editors.empty());
  }
  // The list of open windows follows the fixed items.
  for (QAction* item : windowListItems_) {
    // removeAction only takes the item out of the menu. It is still a child of the window, so
    // without the delete the old entries would pile up with each opening.
    windowMenu_->removeAction(item);
    delete item;
  }
  windowListItems_.clear();
  const QMdiSubWindow* active = mdi_->activeSubWindow();
  int n = 0;
  for (TEditorWindow* e : editors) {
    QMdiSubWindow* sub = SubWindowOf(e);
    // The ampersand makes the first digit the access key: the first window reads "&1 title" and
    // the tenth "&10 title", which has the key 1 again.
    auto* item = new QAction(QStringLiteral("&%1 %2").arg(++n).arg(sub->windowTitle()), this);
    item->setCheckable(true);
    item->setChecked(sub == active);
    connect(item, &QAction::triggered, this, [this, e] { Guarded([&] { ShowEditor(e); }); });
    windowMenu_->addAction(item);
    windowListItems_.push_back(item);
  }
}

void TMainForm::Minimizartodas1Click() {
  QMdiSubWindow* active = mdi_->activeSubWindow();
  const std::vector<TEditorWindow*> editors = EditorWindows();
  // Minimizing can hand the activation to another window, so the one that was active before is
  // made active again at the end.
  for (auto it = editors.rbegin(); it != editors.rend(); ++it) SubWindowOf(*it)->showMinimized();
  if (active != nullptr) mdi_->setActiveSubWindow(active);
}

void TMainForm::Restaurartodas1Click() {
  for (TEditorWindow* e : EditorWindows()) SubWindowOf(e)->showNormal();
}

void TMainForm::Cerrartodas1Click() {
  // A window that refuses to close does not stop the others here, unlike in CloseAllEditors.
  for (TEditorWindow* e : EditorWindows()) SubWindowOf(e)->close();
}

bool TMainForm::CloseAllEditors() {
  // The first window that refuses ends the round: the command that asked does not go on.
  for (TEditorWindow* e : EditorWindows()) {
    // Windows closed before the refusal stay closed.
    if (!SubWindowOf(e)->close()) return false;
  }
  return true;
}

void TMainForm::FormClose() {
  // The configuration is saved after the session has closed, so an exception from closing the
  // session skips the saving.
  session_.Close(*this);
  SaveConfiguration(app_);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // Once the window has been through its closing, a further close event is accepted without asking
  // or saving again.
  if (closed_) {
    event->accept();
    return;
  }
  // Starts as false so that the window stays open unless QueryClose finishes and agrees.
  bool mayClose = false;
  Guarded([&] { mayClose = session_.QueryClose(*this); });
  if (!mayClose) {
    event->ignore();
    return;
  }
  Guarded([&] { FormClose(); });
  closed_ = true;
  event->accept();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == treeView_ && event->type() == QEvent::KeyRelease) {
    // Taken on release and not on press, because by then the view has moved its current index to
    // the new node.
    Guarded([&] { TreeNodeChosen(); });
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace tessera
