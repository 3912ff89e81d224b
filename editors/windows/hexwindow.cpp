/*
 * Ties a HexEditorDocument to a THexGrid, a menu bar and a panel with a status line and two
 * buttons. Menu items and keys call the command methods, which let the document do the work; those
 * that touch the bytes or the selection end in Changed(), which repaints the grid and refills the
 * status labels. The menus and the panel must be built before CheckLayoutItems(), etiq() and
 * CambiaIdioma() run, because these write to widgets made there. The width is followed by an event
 * filter on the sub-window and handed to the document's settings once a close is accepted.
 */
#include "editors/windows/hexwindow.h"

#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/windows/hexfinddialog.h"
#include "editors/windows/hexgrid.h"
#include "shell/appstate.h"
#include "shell/maincommands.h"
#include "shell/windows/qttext.h"

namespace tessera {
namespace {

constexpr int kMsgFindText = 42;  // "Buscar texto"
constexpr int kMsgFindHex = 43;   // "Buscar valores hexadecimales"
constexpr int kMsgOk = 53;
constexpr int kMsgCancel = 72;
// Captions for labels_[0], [2] and [4]; the odd places between them hold the values.
constexpr int kMsgLabels[3] = {83, 84, 85};  // "Posición :", "Valor (BE) :", "Valor (LE) :"

// The label and button positions in BuildPanel() are chosen for this size: the last label ends at
// 474 + 84 = 558.
constexpr int kPanelWidth = 560;
constexpr int kPanelHeight = 57;

}  // namespace

// The document is opened first, so a failure leaves no half-built window behind; the window then
// takes ownership of it.
TForm7* TForm7::Create(EditorContext& context, TTreeNode* node, bool decompress) {
  std::unique_ptr<HexEditorDocument> document = HexEditorDocument::Open(context, node, decompress);
  if (document == nullptr) return nullptr;
  return new TForm7(std::move(document));
}

TForm7::TForm7(std::unique_ptr<HexEditorDocument> document) : TEditorWindow(std::move(document)) {
  setObjectName(QStringLiteral("Form7"));
  grid_ = new THexGrid(this);
  grid_->setObjectName(QStringLiteral("HexEditor1"));
  // The outer Document() is the editor's document, the inner one the HexDocument with the bytes
  // and the layout. The grid keeps only a pointer to it.
  grid_->SetDocument(&Document().Document());
  grid_->OnKeyDown = [this](QKeyEvent* e) { return KeyDown(e); };
  grid_->TypeKey = [this](uint8_t key) {
    // Stays false when Type() is left by an exception, so the grid is then told that no bytes
    // changed.
    bool changed = false;
    Guarded([&] { changed = Document().Type(key); });
    return changed;
  };
  // The grid has no signal for a moved caret, so the status line catches up when the mouse button
  // or a key is released.
  connect(grid_, &THexGrid::Clicked, this, [this] { Guarded([&] { etiq(); }); });
  connect(grid_, &THexGrid::KeyReleased, this, [this] { Guarded([&] { etiq(); }); });

  BuildMenus();
  BuildPanel();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menuBar_);
  // The stretch of 1 gives the grid all spare height; the panel keeps its fixed size and is
  // centred.
  layout->addWidget(grid_, 1);
  layout->addWidget(panel_, 0, Qt::AlignHCenter);

  windowWidth_ = HexWindowWidth(Document().App().HexEditorWidth, kHexWindowWidth);
  // This sizes the form alone; showEvent() later gives the same width to the sub-window around it.
  resize(windowWidth_, kHexWindowHeight);
  CheckLayoutItems();
  etiq();
  CambiaIdioma();
  // Focus given to the form passes to the grid, so keys work without a click in it first.
  setFocusProxy(grid_);
}

TForm7::~TForm7() = default;

void TForm7::closeEvent(QCloseEvent* event) {
  // The base class decides first whether the window may close; a refused close stores nothing.
  TEditorWindow::closeEvent(event);
  // The settings take the layout as the window closes, not when it is freed: the program writes
  // them before closed windows are freed, and the program around may be gone by then.
  if (event->isAccepted()) Document().StoreSettings(windowWidth_);
}

HexEditorDocument& TForm7::Document() const {
  // The only constructor takes a HexEditorDocument, which is what makes the unchecked cast valid.
  return *static_cast<HexEditorDocument*>(TEditorWindow::Document());
}

// Items with a translated caption are made without text: textItems_ pairs each with its message
// position, and CambiaIdioma() fills them in, so a language change rebuilds no menu.
void TForm7::BuildMenus() {
  menuBar_ = new QMenuBar(this);
  menuBar_->setObjectName(QStringLiteral("MainMenu1"));
  const auto item = [this](QMenu* menu, const char* name, int message,
                           const std::function<void()>& handler) {
    auto* a = new QAction(menu);
    a->setObjectName(QString::fromLatin1(name));
    menu->addAction(a);
    textItems_.emplace_back(a, message);
    // The handler is captured by copy, since the parameter is gone by the time the item is
    // triggered.
    connect(a, &QAction::triggered, this, [this, handler] { Guarded(handler); });
    return a;
  };

  fileMenu_ = new QMenu(menuBar_);
  fileMenu_->setObjectName(QStringLiteral("Archivo1"));
  item(fileMenu_, "Abrir1", 86, [this] { Importar(); });
  item(fileMenu_, "Guardarcomo1", 87, [this] { Exportar(); });
  fileMenu_->addSeparator();
  item(fileMenu_, "Cerrar1", 88, [this] { CloseWindow(); });
  menuBar_->addMenu(fileMenu_);

  editMenu_ = new QMenu(menuBar_);
  editMenu_->setObjectName(QStringLiteral("Edicin1"));
  item(editMenu_, "Deshacer1", 89, [this] { Deshacer(); });
  editMenu_->addSeparator();
  item(editMenu_, "Copiar1", 90, [this] { Copiar(); });
  item(editMenu_, "Cortar1", 91, [this] { Cortar(); });
  item(editMenu_, "Pegar1", 92, [this] { Pegar(); });
  item(editMenu_, "Eliminar1", 93, [this] { Eliminar(); });
  editMenu_->addSeparator();
  item(editMenu_, "Seleccionartodo1", 94, [this] { SelAll(); });
  editMenu_->addSeparator();
  item(editMenu_, "Buscar1", 95, [this] { Buscar(FindMode::Text); });
  item(editMenu_, "BuscarHexadecimal1", 96, [this] { Buscar(FindMode::Hexadecimal); });
  menuBar_->addMenu(editMenu_);

  settingsMenu_ = new QMenu(menuBar_);
  settingsMenu_->setObjectName(QStringLiteral("Configuracin1"));
  auto* lines = new QMenu(settingsMenu_);
  lines->setObjectName(QStringLiteral("Bytesporlinea1"));
  // A submenu shows its title through its menu action, so it can stand in the same list as the
  // plain items.
  textItems_.emplace_back(lines->menuAction(), 97);
  // Action groups are exclusive by default: choosing one number unchecks the one before.
  auto* lineGroup = new QActionGroup(lines);
  for (int n = kMinBytesPerLine; n <= kMaxBytesPerLine; ++n) {
    auto* a = new QAction(QString::number(n), lines);
    a->setObjectName(QStringLiteral("N") + QString::number(n) + QStringLiteral("1"));
    a->setCheckable(true);
    lineGroup->addAction(a);
    lines->addAction(a);
    lineItems_.push_back(a);
    connect(a, &QAction::triggered, this, [this, a] {
      // The item's caption, without its accelerator marks, is the number.
      Guarded([&] { SetBytesPerLine(a->text().remove(QLatin1Char('&')).toInt()); });
    });
  }
  settingsMenu_->addMenu(lines);

  auto* columns = new QMenu(settingsMenu_);
  columns->setObjectName(QStringLiteral("Anchodecolumna1"));
  textItems_.emplace_back(columns->menuAction(), 98);
  auto* columnGroup = new QActionGroup(columns);
  const std::pair<const char*, int> widths[] = {{"1 byte", 1}, {"2 bytes", 2}, {"4 bytes", 4}};
  for (const auto& [caption, width] : widths) {
    auto* a = new QAction(QString::fromLatin1(caption), columns);
    // Width 1 gives the name N1byte1 and width 2 gives N2bytes1.
    a->setObjectName(QStringLiteral("N%1byte%2").arg(width).arg(width == 1 ? "1" : "s1"));
    a->setCheckable(true);
    columnGroup->addAction(a);
    columns->addAction(a);
    columnItems_.push_back(a);
    // Before C++20 a lambda cannot capture a structured binding, so the value is copied to a plain
    // variable.
    const int w = width;
    connect(a, &QAction::triggered, this, [this, w] { Guarded([&] { SetColumnWidth(w); }); });
  }
  settingsMenu_->addMenu(columns);
  item(settingsMenu_, "Fuente1", 99, [this] {
    // GridFont() returns a copy, so a cancelled dialog or an empty FontDialog1 leaves the grid's
    // font as it is.
    QFont font = grid_->GridFont();
    if (FontDialog1 && FontDialog1(font)) grid_->SetGridFont(font);
  });
  menuBar_->addMenu(settingsMenu_);
  // The marks are read from the document again at each opening, whatever set the layout in the
  // meantime.
  connect(settingsMenu_, &QMenu::aboutToShow, this, [this] { CheckLayoutItems(); });

  // The argument is both the font to start from and the result; it is overwritten only on
  // confirmation.
  FontDialog1 = [this](QFont& font) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, this);
    if (ok) font = chosen;
    return ok;
  };
}

void TForm7::BuildPanel() {
  panel_ = new QWidget(this);
  panel_->setObjectName(QStringLiteral("Panel1"));
  panel_->setFixedSize(kPanelWidth, kPanelHeight);
  // Three pairs of caption and value: even indexes are captions, odd ones values. The second pair
  // has its caption from x = 190 to 278 and its value from 280 to 380. Object names count from 1,
  // so index 3 is Label4.
  const int lefts[6] = {8, 88, 190, 280, 384, 474};
  const int widths[6] = {78, 100, 88, 100, 88, 84};
  for (int i = 0; i < 6; ++i) {
    auto* label = new QLabel(panel_);
    label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    label->setGeometry(lefts[i], 6, widths[i], 16);
    if (i % 2 == 1) label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    labels_[static_cast<size_t>(i)] = label;
  }
  ok_ = new QPushButton(panel_);
  ok_->setObjectName(QStringLiteral("Button1"));
  // The buttons lie evenly about the middle, 280: this one spans 176 to 272 and the other 288 to
  // 384, 16 pixels apart.
  ok_->setGeometry(kPanelWidth / 2 - 104, 27, 96, 25);
  cancel_ = new QPushButton(panel_);
  cancel_->setObjectName(QStringLiteral("Button2"));
  cancel_->setGeometry(kPanelWidth / 2 + 8, 27, 96, 25);
  // Aceptar() guards its own saving step, so it is connected without Guarded.
  connect(ok_, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { CancelClicked(); });
}

void TForm7::Changed() {
  grid_->Refresh();
  etiq();
}

void TForm7::CambiaIdioma() {
  const AppState& app = Document().App();
  const MessageTable& m = app.Messages;
  Tamano();
  ok_->setText(ToQt(m[kMsgOk]));
  cancel_->setText(ToQt(m[kMsgCancel]));
  // 2 * i leads to labels 0, 2 and 4 and leaves the values written by etiq() alone.
  for (int i = 0; i < 3; ++i) labels_[static_cast<size_t>(2 * i)]->setText(ToQt(m[kMsgLabels[i]]));
  // The three menu titles come from the main window's component texts, not from the message table
  // that serves the items.
  fileMenu_->setTitle(ToQt(ComponentText(app.MainWindowTexts, "File1", TextProperty::Caption)));
  editMenu_->setTitle(ToQt(ComponentText(app.MainWindowTexts, "Edicin1", TextProperty::Caption)));
  settingsMenu_->setTitle(
      ToQt(ComponentText(app.MainWindowTexts, "Configuracin1", TextProperty::Caption)));
  for (const auto& [action, message] : textItems_) action->setText(ToQt(m[message]));
}

// The Qt layout places the controls, which leaves only the caption to rebuild here.
void TForm7::Tamano() { SetCaption(Document().Caption()); }

void TForm7::etiq() {
  const HexStatus s = Document().Status();
  labels_[1]->setText(ToQt(s.Position));
  // When the status carries no such value, the label keeps its previous text.
  if (s.BigEndian) labels_[3]->setText(ToQt(*s.BigEndian));
  if (s.LittleEndian) labels_[5]->setText(ToQt(*s.LittleEndian));
}

void TForm7::Copiar() {
  // Without a text from Copy() the clipboard keeps what it held.
  if (const std::optional<std::string> text = Document().Copy()) {
    QGuiApplication::clipboard()->setText(QString::fromLatin1(*text));
  }
}

void TForm7::Cortar() {
  const std::string text = Document().Cut();
  // Written only after Cut() has returned, so a cut that throws leaves the clipboard alone.
  QGuiApplication::clipboard()->setText(QString::fromLatin1(text));
  Changed();
}

// Like the other editing commands, this one does not guard itself: an exception from the document
// skips Changed() and reaches the Guarded call of the menu item or key that started it.
void TForm7::Pegar() {
  Document().Paste(FromQt(QGuiApplication::clipboard()->text()));
  Changed();
}

void TForm7::Eliminar() {
  Document().Delete();
  Changed();
}

void TForm7::SelAll() {
  Document().SelectAll();
  Changed();
}

void TForm7::Deshacer() {
  Document().Undo();
  Changed();
}

void TForm7::Buscar(FindMode mode) {
  const MessageTable& m = Document().App().Messages;
  // The dialog is shared, so each search must point it at this window's document and grid before
  // it is shown.
  TForm8* dialog = TForm8::Shared(this, m);
  dialog->SetSearchTarget(&Document(), grid_);
  dialog->Mostrar(mode, ToQt(m[mode == FindMode::Text ? kMsgFindText : kMsgFindHex]));
  Changed();
}

void TForm7::Importar() {
  Document().Import();
  Changed();
}

void TForm7::Exportar() { Document().Export(); }

void TForm7::SetBytesPerLine(int value) {
  // The layout belongs to the HexDocument, so it is set there first; the check marks and the
  // repaint then read the value back from it.
  Document().Document().SetBytesPerLine(value);
  CheckLayoutItems();
  grid_->Refresh();
}

void TForm7::SetColumnWidth(int value) {
  Document().Document().SetBytesPerColumn(value);
  CheckLayoutItems();
  grid_->Refresh();
}

void TForm7::CheckLayoutItems() {
  const HexDocument& d = Document().Document();
  // setChecked() does not emit triggered, so marking an item here does not run its handler again.
  for (QAction* a : lineItems_) a->setChecked(a->text().toInt() == d.BytesPerLine());
  // Must keep the order of the widths in BuildMenus(), because columnItems_ stores only the
  // actions. With 2 bytes per column, index 1 alone is checked.
  const int widths[3] = {1, 2, 4};
  for (size_t i = 0; i < columnItems_.size(); ++i) {
    columnItems_[i]->setChecked(widths[i] == d.BytesPerColumn());
  }
}

void TForm7::Aceptar() {
  bool accepted = false;
  Guarded([&] {
    Document().Accept();
    // Reached only when Accept() returns normally, which is how the code after Guarded tells
    // success from failure.
    accepted = true;
  });
  // A refused save keeps the window and its edits.
  if (accepted) CloseWindow();
}

bool TForm7::KeyDown(QKeyEvent* event) {
  // Tested before the modifiers, so F3 works with any of them held.
  if (event->key() == Qt::Key_F3) {
    Guarded([&] { Buscar(FindMode::Text); });
    return true;
  }
  // The comparison is exact: Ctrl+Shift+C is not taken here and goes on to the grid.
  if (event->modifiers() != Qt::ControlModifier) return false;
  switch (event->key()) {
    case Qt::Key_A:
      Guarded([&] { SelAll(); });
      return true;
    case Qt::Key_C:
      Guarded([&] { Copiar(); });
      return true;
    case Qt::Key_V:
      Guarded([&] { Pegar(); });
      return true;
    case Qt::Key_X:
      Guarded([&] { Cortar(); });
      return true;
    // Other Ctrl keys, such as Ctrl+Home, are left to the grid's own handling.
    default:
      return false;
  }
}

void TForm7::showEvent(QShowEvent* event) {
  TEditorWindow::showEvent(event);
  QMdiSubWindow* sub = SubWindow();
  // Without a sub-window sized_ stays false and the next show tries again; once it is set, hiding
  // and showing the window keeps the size it has.
  if (sub == nullptr || sized_) return;
  sized_ = true;
  // The sub-window takes the width from the settings (one it refuses leaves the design width)
  // and never becomes smaller than its minimum size.
  sub->setMinimumSize(kHexWindowMinWidth, kHexWindowMinHeight);
  sub->resize(windowWidth_, kHexWindowHeight);
  // The width to be stored is that of the sub-window with its frame; the form's own resizeEvent()
  // would see only the inner width.
  sub->installEventFilter(this);
  grid_->setFocus();
}

void TForm7::resizeEvent(QResizeEvent* event) {
  TEditorWindow::resizeEvent(event);
  Tamano();
}

bool TForm7::eventFilter(QObject* watched, QEvent* event) {
  if (watched == SubWindow() && event->type() == QEvent::Resize) {
    windowWidth_ = SubWindow()->width();
  }
  // The filter only observes: the event goes on to the base class.
  return TEditorWindow::eventFilter(watched, event);
}

}  // namespace tessera
