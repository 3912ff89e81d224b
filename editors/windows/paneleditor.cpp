/*
 * Lets the user edit a panel's widgets on a drawn canvas and in three pages of fields, both
 * working on one PanelDocument that holds the panel, the selection, the style and the language.
 * The constructor builds the controls, fills them, draws, and connects the handlers last. Handlers
 * write into the selected widget or style and then redraw. The panel draws into its own bitmap,
 * which is copied to picture_, where the selection frame and the grid are laid on top before the
 * canvas shows it. Filling fields also triggers some handlers, so the selection must be set before
 * the fields are filled, and gesture_.Busy holds back the handlers that would act on half-filled
 * fields.
 */
#include "editors/windows/paneleditor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "editors/windows/colourpicker.h"
#include "editors/windows/virtualkeyboard.h"
#include "editors/windows/visibilitydialog.h"
#include "firmware/nodes.h"
#include "resources/iconlib.h"
#include "shell/appstate.h"
#include "shell/windows/qttext.h"

namespace tessera {

namespace {

constexpr int kMsgTitle = 206;  // "Editor de paneles -"
constexpr int kFrameDash = 3;
constexpr int kTimerMs = 250;
constexpr int kRightX = 582;
constexpr int kRightWidth = 206;

// Pads with zeros up to the given digits but does not cut: Hex(10, 2) gives "0A", while
// Hex(0x12345, 4) would give five digits. Callers therefore mask wider values first.
QString Hex(unsigned v, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, v);
  return QString::fromLatin1(text);
}

Qt::CursorShape ShapeOf(CanvasCursor c) {
  switch (c) {
    case CanvasCursor::SizeNorthSouth:
      return Qt::SizeVerCursor;
    case CanvasCursor::SizeWestEast:
      return Qt::SizeHorCursor;
    case CanvasCursor::Arrow:
      break;
  }
  // The arrow is also the answer for a value outside the enumerators.
  return Qt::ArrowCursor;
}

// The parent passed to the constructor owns the new widget, so the raw pointers kept in the member
// arrays need no delete. The position is relative to that parent.
template <class T>
T* Named(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* c = new T(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setGeometry(x, y, w, h);
  return c;
}

// The first item added to an empty combo box becomes the current one, and an editable box then
// shows its text. Callers therefore set the index or the text after this call.
void SetEntries(QComboBox* combo, const std::vector<std::string>& entries) {
  combo->clear();
  for (const std::string& e : entries) combo->addItem(ToQt(e));
}

}  // namespace

PanelCanvas::PanelCanvas(QWidget* parent) : QWidget(parent) {
  setFixedSize(kPanelWidth, kPanelHeight);
  // With tracking on, move events arrive without a pressed button too, which lets Image1MouseMove
  // change the cursor as the pointer passes over an edge.
  setMouseTracking(true);
}

void PanelCanvas::SetPicture(const Bitmap& bitmap) {
  // The 24-bit rows are blue, green, red: one copy per row.
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_BGR888);
  // Counts the pixel bytes alone. A QImage pads its rows to a multiple of four bytes, so a width
  // of 5 has 15 bytes of pixels in a row of 16, and one copy of the whole picture would shift the
  // rows.
  const size_t rowBytes = static_cast<size_t>(bitmap.Width()) * 3;
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::memcpy(image.scanLine(y), bitmap.ScanLine(y), rowBytes);
  }
  image_ = std::move(image);
  update();
}

void PanelCanvas::paintEvent(QPaintEvent*) {
  // There is nothing to draw until the first SetPicture.
  if (image_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
}

void PanelCanvas::mousePressEvent(QMouseEvent* e) {
  // The three callbacks stay empty until the form's Connect sets them, and calling an empty
  // std::function would throw.
  if (OnPress) OnPress(e);
}
void PanelCanvas::mouseMoveEvent(QMouseEvent* e) {
  if (OnMove) OnMove(e);
}
void PanelCanvas::mouseReleaseEvent(QMouseEvent* e) {
  if (OnRelease) OnRelease(e);
}

TForm9* TForm9::Create(EditorContext& context, TTreeNode* node, TForm13* visibility) {
  if (node == nullptr) return nullptr;
  std::unique_ptr<PanelDocument> document = PanelDocument::Open(context, *node);
  // The document is opened before a window exists, so a failure leaves no half-built form behind.
  // The visibility dialog may be null; Button5Click tests for that.
  if (document == nullptr) return nullptr;
  return new TForm9(std::move(document), visibility);
}

PanelDocument& TForm9::Document() const {
  // The cast holds because the constructor hands nothing but a PanelDocument to the base class.
  return *static_cast<PanelDocument*>(TEditorWindow::Document());
}

TForm9::TForm9(std::unique_ptr<PanelDocument> document, TForm13* visibility)
    : TEditorWindow(std::move(document)), visibility_(visibility) {
  setObjectName(QStringLiteral("Form9"));
  SetFixedFrame(true);
  setFixedSize(792, 578);
  PanelDocument& doc = Document();
  // Stays in force until the constructor returns, so the filling below counts as loading.
  const PanelDocument::LoadingScope loading(doc);
  BuildControls();
  // Must come before FillWidgetList, which looks up the selected widget's font in the list filled
  // here, and before FullRedraw, which reads the icon collection box.
  FillPanelPage();
  FillScreens();
  FillWidgetList();
  FullRedraw(true);
  // Connected after the first filling, so putting the initial values into the fields runs none of
  // the handlers.
  Connect();
  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(kTimerMs);
  connect(timer1_, &QTimer::timeout, this, [this] { Guarded([&] { Timer1Timer(); }); });
  // Started once the picture and the frame exist, as the timer draws the one into the other.
  timer1_->start();
  CambiaIdioma();
  // Comes last, because filling the controls is not an edit by the user.
  doc.Modified = false;
}

void TForm9::BuildControls() {
  // For the numbered arrays, the index is the number in the control's object name: buttons_[7] is
  // Button7 and edits_[12] is Edit12. Slots without such a control are not set here.
  image1_ = Named<PanelCanvas>(this, "Image1", 0, 0, kPanelWidth, kPanelHeight);
  auto label = [&](QWidget* parent, const char* name, int msg, int x, int y, int w) {
    auto* l = Named<QLabel>(parent, name, x, y, w, 20);
    // A label with a message number is remembered with it, so that CambiaIdioma can write its text
    // in the current language. A negative number marks a label whose text is fixed and set where
    // it is made.
    if (msg >= 0) labels_.emplace_back(l, msg);
    return l;
  };

  // Bottom rows.
  buttons_[1] = Named<QPushButton>(this, "Button1", 4, 548, 70, 25);
  buttons_[2] = Named<QPushButton>(this, "Button2", 80, 548, 70, 25);
  label(this, "Label1", 102, 4, 492, 110);
  combos_[1] = Named<QComboBox>(this, "ComboBox1", 116, 492, 60, 22);
  label(this, "Label2", 103, 184, 492, 100);
  tracks_[3] = Named<QSlider>(this, "TrackBar3", 286, 492, 100, 22);
  tracks_[3]->setOrientation(Qt::Horizontal);
  tracks_[3]->setRange(1, 10);
  tracks_[3]->setValue(1);
  tracks_[3]->setToolTip(QStringLiteral("1"));
  checks_[14] = Named<QCheckBox>(this, "CheckBox14", 392, 492, 120, 22);
  // The grid needs a step of at least 3, and the slider starts at 1, so the box stays disabled
  // until the slider's handler enables it.
  checks_[14]->setEnabled(false);
  checks_[15] = Named<QCheckBox>(this, "CheckBox15", 4, 520, 150, 22);
  checks_[15]->setText(QStringLiteral("Posiciones relativas"));
  buttons_[7] = Named<QPushButton>(this, "Button7", 160, 518, 110, 25);
  buttons_[7]->setEnabled(false);
  combos_[18] = Named<QComboBox>(this, "ComboBox18", 274, 520, 60, 22);
  buttons_[4] = Named<QPushButton>(this, "Button4", 160, 548, 110, 25);
  buttons_[6] = Named<QPushButton>(this, "Button6", 274, 548, 110, 25);
  buttons_[3] = Named<QPushButton>(this, "Button3", 390, 548, 110, 25);
  combos_[14] = Named<QComboBox>(this, "ComboBox14", 504, 550, 100, 22);
  // Entry i stands for widget type i + 1, which is how Button3Click reads it.
  for (const char* t : kWidgetTypeNames) combos_[14]->addItem(QString::fromLatin1(t));

  pages_ = Named<QTabWidget>(this, "PageControl1", kRightX, 0, kRightWidth, 578);
  auto* panelPage = new QWidget;
  auto* visualPage = new QWidget;
  auto* otherPage = new QWidget;
  panelPage->setObjectName(QStringLiteral("TabSheet1"));
  visualPage->setObjectName(QStringLiteral("TabSheet2"));
  otherPage->setObjectName(QStringLiteral("TabSheet3"));
  // The tab widget becomes the parent of the pages here. Their titles are empty until CambiaIdioma
  // sets them.
  pages_->addTab(panelPage, QString());
  pages_->addTab(visualPage, QString());
  pages_->addTab(otherPage, QString());
  const int w = kRightWidth - 12;

  // Page "Panel".
  QWidget* p = panelPage;
  label(p, "Label3", 76, 4, 4, w);
  combos_[4] = Named<QComboBox>(p, "ComboBox4", 4, 24, w, 22);
  const int methodMsg[] = {110, 111, 112};
  const char* methodNames[] = {"Edit3", "Edit4", "Edit5"};
  for (int i = 0; i < 3; ++i) {
    label(p, "LabelM", methodMsg[i], 4, 52 + 24 * i, 120);
    edits_[3 + i] = Named<QLineEdit>(p, methodNames[i], 128, 52 + 24 * i, 60, 22);
    edits_[3 + i]->setMaxLength(4);
  }
  label(p, "Label7", 113, 4, 126, w);
  edits_[6] = Named<QLineEdit>(p, "Edit6", 4, 146, w, 22);
  edits_[6]->setMaxLength(8);
  label(p, "Label8", 114, 4, 172, w);
  combos_[15] = Named<QComboBox>(p, "ComboBox15", 4, 192, w, 22);
  combos_[15]->setEditable(true);
  combos_[15]->setCompleter(nullptr);
  combos_[15]->setInsertPolicy(QComboBox::NoInsert);
  combos_[15]->lineEdit()->setMaxLength(255);
  auto* languages = Named<QGroupBox>(p, "GroupBox1", 4, 220, w, 130);
  groups_.emplace_back(languages, 115);
  for (int l = 0; l < kPanelLanguages; ++l) {
    // Box 9 + l belongs to bit l of the panel's language mask.
    checks_[9 + l] = Named<QCheckBox>(languages, "CheckBoxL", 8, 20 + 21 * l, w - 16, 20);
    checks_[9 + l]->setObjectName(QStringLiteral("CheckBox%1").arg(9 + l));
  }
  label(p, "Label9", 121, 4, 356, 120);
  combos_[3] = Named<QComboBox>(p, "ComboBox3", 128, 356, 60, 22);
  for (int l = 0; l < kPanelLanguages; ++l) combos_[3]->addItem(QString::number(l));

  // Page "Elem. (visual)".
  p = visualPage;
  label(p, "Label10", 122, 4, 4, 120);
  combos_[2] = Named<QComboBox>(p, "ComboBox2", 128, 4, 60, 22);
  label(p, "Label11", 123, 4, 28, 120);
  combos_[10] = Named<QComboBox>(p, "ComboBox10", 100, 28, 88, 22);
  for (const char* t : kWidgetTypeNames) combos_[10]->addItem(QString::fromLatin1(t));
  label(p, "Label12", 124, 4, 52, w);
  edits_[9] = Named<QLineEdit>(p, "Edit9", 4, 70, w, 22);
  edits_[9]->setMaxLength(255);
  label(p, "Label13", 125, 4, 96, 120);
  combos_[7] = Named<QComboBox>(p, "ComboBox7", 128, 96, 60, 22);
  for (int l = 0; l < kPanelLanguages; ++l) combos_[7]->addItem(QString::number(l));
  auto* coords = Named<QGroupBox>(p, "GroupBox2", 4, 120, w, 96);
  groups_.emplace_back(coords, 126);
  const char* coordNames[] = {"Edit12", "Edit13", "Edit14", "Edit15"};
  const char* coordLabels[] = {"x : ", "y : ", nullptr, nullptr};
  const int coordMsg[] = {-1, -1, 77, 78};
  for (int i = 0; i < 4; ++i) {
    // The first two fields stand below each other on the left, the last two on the right: i = 3
    // lands at x = 96 and y = 18 + 24 = 42.
    const int y = 18 + 24 * (i % 2);
    const int x = i < 2 ? 4 : 96;
    QLabel* l = label(coords, "LabelC", coordMsg[i], x, y, 40);
    if (coordLabels[i] != nullptr) l->setText(QString::fromLatin1(coordLabels[i]));
    edits_[12 + i] = Named<QLineEdit>(coords, coordNames[i], x + 42, y, 44, 22);
    edits_[12 + i]->setMaxLength(3);
  }
  const char* hexNames[] = {"x1 : ", "y1 : ", "x2 : ", "y2 : "};
  for (int i = 0; i < 4; ++i) {
    QLabel* l = label(coords, "LabelH", -1, 4 + 46 * i, 68, 22);
    // The first three characters are kept, so "x1 : " shows as "x1 ".
    l->setText(QString::fromLatin1(hexNames[i]).left(3));
    hexLabels_[static_cast<size_t>(i)] = Named<QLabel>(coords, "LabelHex", 24 + 46 * i, 68, 24, 20);
  }
  auto* styles = Named<QGroupBox>(p, "GroupBox4", 4, 222, w, 146);
  groups_.emplace_back(styles, 131);
  label(styles, "Label15", 132, 4, 18, 100);
  combos_[9] = Named<QComboBox>(styles, "ComboBox9", 104, 18, 40, 22);
  bitBtns_[5] = Named<QPushButton>(styles, "BitBtn5", 148, 18, 18, 22);
  bitBtns_[5]->setText(QStringLiteral("+"));
  bitBtns_[6] = Named<QPushButton>(styles, "BitBtn6", 168, 18, 18, 22);
  bitBtns_[6]->setText(QStringLiteral("-"));
  label(styles, "Label16", 133, 4, 44, 80);
  combos_[13] = Named<QComboBox>(styles, "ComboBox13", 84, 44, 100, 22);
  // Empty entries, one per border type, whose texts CambiaIdioma fills in. An entry's index is
  // used as the border type itself, so their order must not change.
  for (int t = kBorderLine; t <= kBorderComposite2; ++t) combos_[13]->addItem(QString());
  label(styles, "Label17", 134, 4, 68, 110);
  tracks_[1] = Named<QSlider>(styles, "TrackBar1", 114, 68, 70, 22);
  label(styles, "Label18", 135, 4, 92, 110);
  tracks_[2] = Named<QSlider>(styles, "TrackBar2", 114, 92, 70, 22);
  for (int t = 1; t <= 2; ++t) {
    tracks_[t]->setOrientation(Qt::Horizontal);
    tracks_[t]->setRange(0, 15);
  }
  label(styles, "Label19", 136, 4, 118, 60);
  const char* colourNames[] = {"BitBtn2", "BitBtn3", "BitBtn4"};
  for (int i = 0; i < 3; ++i) {
    bitBtns_[2 + i] = Named<QPushButton>(styles, colourNames[i], 66 + 40 * i, 116, 36, 24);
  }
  label(p, "Label14", 130, 4, 372, 100);
  combos_[16] = Named<QComboBox>(p, "ComboBox16", 104, 372, 84, 22);
  // Three empty entries for justification 0 to 2; CambiaIdioma gives them messages 201 to 203.
  for (int m = 201; m <= 203; ++m) combos_[16]->addItem(QString());
  buttons_[5] = Named<QPushButton>(p, "Button5", 4, 398, w, 25);
  textLabel_ = Named<QLabel>(p, "Label20", 4, 426, w, 20);
  // The memo and ComboBox17 below share the same place. MuestraDatosElemento shows one and hides
  // the other, depending on the widget's type.
  memo1_ = Named<QPlainTextEdit>(p, "Memo1", 4, 446, w - 24, 80);
  bitBtns_[1] = Named<QPushButton>(p, "BitBtn1", w - 18, 446, 22, 22);
  bitBtns_[1]->setText(QStringLiteral("K"));
  combos_[17] = Named<QComboBox>(p, "ComboBox17", 4, 446, w, 22);
  combos_[17]->setEditable(true);
  combos_[17]->lineEdit()->setMaxLength(65535);
  // What is typed is the widget's text as it stands: no completion, and Enter adds no entry.
  combos_[17]->setCompleter(nullptr);
  combos_[17]->setInsertPolicy(QComboBox::NoInsert);
  combos_[17]->hide();

  // Page "Elem. (otros)".
  p = otherPage;
  label(p, "Label21", 144, 4, 4, 80);
  combos_[8] = Named<QComboBox>(p, "ComboBox8", 88, 4, 100, 22);
  for (const char* k : kRemoteKeyLabels) combos_[8]->addItem(QString::fromLatin1(k));
  // The entry for no key must stay last: the handlers take index kRemoteKeyCount to mean that the
  // widget has no key.
  combos_[8]->addItem(ToQt(kNoKeyLabel));
  label(p, "Label22", 145, 4, 30, 120);
  edits_[8] = Named<QLineEdit>(p, "Edit8", 128, 30, 60, 22);
  edits_[8]->setMaxLength(4);
  label(p, "Label23", 146, 4, 56, 120);
  combos_[5] = Named<QComboBox>(p, "ComboBox5", 128, 56, 60, 22);
  for (int i = 0; i <= 15; ++i) combos_[5]->addItem(QString::number(i));
  const char* byteNames[] = {"Edit2", "Edit11", "Edit10"};
  // The fields stand in the order 2, 11, 10, so the index is looked up rather than counted.
  const int byteIndex[] = {2, 11, 10};
  const int byteMsg[] = {147, 148, 149};
  for (int i = 0; i < 3; ++i) {
    label(p, "LabelB", byteMsg[i], 4, 82 + 26 * i, 120);
    QLineEdit* e = Named<QLineEdit>(p, byteNames[i], 128, 82 + 26 * i, 60, 22);
    // Two digits are all a byte needs.
    e->setMaxLength(2);
    edits_[static_cast<size_t>(byteIndex[i])] = e;
  }
  label(p, "Label27", 150, 4, 162, w);
  edits_[1] = Named<QLineEdit>(p, "Edit1", 4, 182, w, 22);
  edits_[1]->setMaxLength(255);
  label(p, "Label28", 151, 4, 208, w);
  combos_[6] = Named<QComboBox>(p, "ComboBox6", 4, 228, w, 22);
  combos_[6]->setEditable(true);
  combos_[6]->setCompleter(nullptr);
  combos_[6]->setInsertPolicy(QComboBox::NoInsert);
  combos_[6]->lineEdit()->setMaxLength(255);
  auto* status = Named<QGroupBox>(p, "GroupBox5", 4, 256, w, 190);
  groups_.emplace_back(status, 160);
  for (int b = 0; b < 8; ++b) {
    // Box 1 + b stands for bit b of the widget's status bits.
    checks_[1 + b] = Named<QCheckBox>(status, "CheckBoxS", 8, 20 + 21 * b, w - 16, 20);
    checks_[1 + b]->setObjectName(QStringLiteral("CheckBox%1").arg(1 + b));
  }
  auto* font = Named<QGroupBox>(p, "GroupBox3", 4, 452, w, 74);
  groups_.emplace_back(font, 127);
  label(font, "Label29", 128, 4, 20, 60);
  combos_[11] = Named<QComboBox>(font, "ComboBox11", 66, 20, w - 74, 22);
  combos_[11]->setEditable(true);
  combos_[11]->setCompleter(nullptr);
  combos_[11]->setInsertPolicy(QComboBox::NoInsert);
  label(font, "Label30", 129, 4, 46, 60);
  combos_[12] = Named<QComboBox>(font, "ComboBox12", 66, 46, 50, 22);
  combos_[12]->setEditable(true);
  combos_[12]->setCompleter(nullptr);
  combos_[12]->setInsertPolicy(QComboBox::NoInsert);
  combos_[12]->lineEdit()->setMaxLength(2);
}

// --- Drawing -------------------------------------------------------------------------------------

std::vector<int> TForm9::DrawList() const { return Document().List(); }

// Passes a copy of picture_ to the canvas, so what is drawn into picture_ stays invisible until
// this is called.
void TForm9::Show() { image1_->SetPicture(picture_); }

// Draws the whole panel anew into the panel's bitmap, copies it to picture_ and lays frame and
// grid on top. With placeFrame the frame is built again from the selected widget's rectangle;
// without it the existing frame is drawn where it was.
void TForm9::FullRedraw(bool placeFrame) {
  PanelDocument& doc = Document();
  TMHWPanel& panel = doc.Panel();
  const std::vector<int> list = DrawList();
  // Icons are asked for when the collection named in the box is one of those listed. The match is
  // exact and respects case, so a half-typed name draws the panel without them.
  const bool icons = combos_[15]->findText(combos_[15]->currentText(),
                                           Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0 &&
                     !combos_[15]->currentText().isEmpty();
  // Clamped before the cast: a style of -1 would otherwise wrap to 255.
  panel.Redraw(list, static_cast<uint8_t>(std::clamp(doc.Style, 0, 255)), doc.Palettes().Entries(),
               doc.Language, icons, doc.App().CurrentFonts.get());
  panel.CopyBitmapTo(picture_);
  if (placeFrame) {
    // PlaceFrame draws the grid and shows the picture itself, so nothing is left to do here.
    PlaceFrame();
    return;
  }
  if (frame_) frame_->Draw(true, picture_);
  DibujaRejilla();
  Show();
}

// Expects picture_ to hold no old frame, so callers first copy the panel's bitmap into it. When
// nothing is selected the old frame is dropped and no new one is made.
void TForm9::PlaceFrame() {
  frame_.reset();
  const int w = Document().Selected();
  if (w >= 0) {
    frame_ = std::make_unique<TBordeAnimado>(ScreenRect(Document().Panel(), w), kFrameDash);
    frame_->Draw(true, picture_);
  }
  DibujaRejilla();
  Show();
}

// Brings back the picture of the last full drawing, without frame or grid; the caller adds those
// again and shows the result.
void TForm9::Restore() { Document().Panel().CopyBitmapTo(picture_); }

void TForm9::ActualizaElem() {
  // While the fields are being filled their change handlers run too, and need no drawing.
  if (gesture_.Busy) return;
  PanelDocument& doc = Document();
  const std::vector<int>& list = doc.List();
  const bool icons = !combos_[15]->currentText().isEmpty() &&
                     combos_[15]->findText(combos_[15]->currentText(),
                                           Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
  // Draws the selected widget and those after it in the list, which lie above it, straight into
  // picture_. In a list of five with position 2, entries 2, 3 and 4 are drawn. This spares a full
  // redraw on each typed character; a full one follows when the field is left.
  for (size_t p = static_cast<size_t>(std::max(doc.Position(), 0)); p < list.size(); ++p) {
    doc.Panel().DrawWidget(picture_, list[p], static_cast<uint8_t>(doc.Style),
                           doc.Palettes().Entries(), doc.Language, icons,
                           doc.App().CurrentFonts.get());
  }
  if (frame_) frame_->Draw(true, picture_);
  DibujaRejilla();
  Show();
}

void TForm9::DibujaRejilla() {
  const int step = tracks_[3]->value();
  // At a step of 1 or 2 the points would hide much of the picture. With step 5 they stand at 0, 5,
  // 10 and so on in both directions.
  if (!checks_[14]->isChecked() || step <= 2) return;
  for (int y = 0; y < picture_.Height(); y += step) {
    for (int x = 0; x < picture_.Width(); x += step) picture_.SetPixelColor(x, y, {255, 255, 255});
  }
}

void TForm9::Timer1Timer() {
  // During a drag Image1MouseMove draws the frame itself, so the timer keeps out of it.
  if (!frame_ || gesture_.Busy || gesture_.Moved) return;
  frame_->Draw(true, picture_);
  Show();
}

// --- Filling the controls ------------------------------------------------------------------------

void TForm9::FillPanelPage() {
  PanelDocument& doc = Document();
  const TMHWPanel& panel = doc.Panel();
  {
    const QSignalBlocker quiet(combos_[4]);
    SetEntries(combos_[4], doc.Palettes().List());
    // Set after the list is filled, because filling makes the first entry the current one.
    combos_[4]->setCurrentIndex(doc.Palettes().Selected());
  }
  // The mask turns the signed value into four digits: -1 shows as FFFF rather than as eight
  // digits.
  edits_[3]->setText(Hex(static_cast<unsigned>(panel.InitializationMethod) & 0xFFFF, 4));
  edits_[4]->setText(Hex(static_cast<unsigned>(panel.RefreshMethod) & 0xFFFF, 4));
  edits_[5]->setText(Hex(static_cast<unsigned>(panel.FinalizationMethod) & 0xFFFF, 4));
  edits_[6]->setText(ToQt(panel.PanelName));
  {
    const QSignalBlocker quiet(combos_[15]);
    SetEntries(combos_[15], BuscaIconos(*nodoAbierto));
    // Written as text rather than chosen by index, so a collection that is not in the list is
    // still shown.
    combos_[15]->setEditText(ToQt(panel.IconCollection));
  }
  for (int l = 0; l < kPanelLanguages; ++l) {
    // Language l is bit l: a mask of 5 ticks languages 0 and 2.
    checks_[9 + l]->setChecked(((panel.LanguageMask >> l) & 1) != 0);
  }
  // A default language outside the known ones leaves the box without a choice.
  combos_[3]->setCurrentIndex(panel.DefaultLanguage >= 0 && panel.DefaultLanguage < kPanelLanguages
                                  ? panel.DefaultLanguage
                                  : -1);
  combos_[7]->setCurrentIndex(doc.Language);
  checks_[15]->setChecked(panel.RelativeCoords);
  {
    const QSignalBlocker quiet(combos_[6]);
    SetEntries(combos_[6], BuscaPaneles(*nodoAbierto->Owner()));
  }
  // Every font name of the image once, in font order; the sizes of the first, and every size a
  // widget asks for.
  const QSignalBlocker quietFonts(combos_[11]);
  const QSignalBlocker quietSizes(combos_[12]);
  combos_[11]->clear();
  if (const TMHWFont* fonts = doc.App().CurrentFonts.get()) {
    // The count is capped at kMaxFonts before it is used as an index into Fonts.
    for (int f = 0; f < std::min<int>(fonts->Count, kMaxFonts); ++f) {
      const QString name = ToQt(fonts->Fonts[static_cast<size_t>(f)].Name);
      if (combos_[11]->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        combos_[11]->addItem(name);
      }
    }
  }
  // The font must be chosen before AnadeTamanos, which reads the sizes for the name in this box.
  combos_[11]->setCurrentIndex(combos_[11]->count() > 0 ? 0 : -1);
  AnadeTamanos();
  // Added after AnadeTamanos, since that call empties the size list. A size of 0 gets no entry.
  for (const TWidget& w : panel.Widgets) {
    const QString size = QString::number(w.FontSize);
    if (w.FontSize != 0 && combos_[12]->findText(size, Qt::MatchExactly) < 0)
      combos_[12]->addItem(size);
  }
}

// Lists the sizes of the font named in ComboBox11, one entry for each different size. An unknown
// name leaves the list empty. The signals are blocked, so the widget's size does not change here.
void TForm9::AnadeTamanos() {
  const QSignalBlocker quiet(combos_[12]);
  const QString keep = combos_[12]->currentText();
  combos_[12]->clear();
  const std::string name = FromQt(combos_[11]->currentText());
  if (const TMHWFont* fonts = Document().App().CurrentFonts.get()) {
    for (int f = 0; f < std::min<int>(fonts->Count, kMaxFonts); ++f) {
      const TFontRecord& font = fonts->Fonts[static_cast<size_t>(f)];
      const QString size = QString::number(font.Size);
      if (font.Name == name && combos_[12]->findText(size, Qt::MatchExactly) < 0) {
        combos_[12]->addItem(size);
      }
    }
  }
  // Clearing and refilling the box replaced its text, so the text it had before is put back, even
  // when the new list lacks it.
  combos_[12]->setEditText(keep);
}

// Runs for a typed name as well as a chosen one. The size list is renewed first, then the size is
// fitted to it, and last the font is given to the widget, so the redraw at the end sees both
// changes.
void TForm9::ComboBox11Change() {
  PanelDocument& doc = Document();
  AnadeTamanos();
  doc.Touch();
  TWidget* w = Selected();
  if (w == nullptr) return;
  // The new font lacks the current size, so the first size offered is taken: with sizes 12 and 16
  // in the list, a widget of size 14 gets 12. If the font has no sizes, the widget keeps its own.
  if (combos_[12]->findText(combos_[12]->currentText(), Qt::MatchExactly) < 0) {
    const QSignalBlocker quiet(combos_[12]);
    combos_[12]->setCurrentIndex(combos_[12]->count() > 0 ? 0 : -1);
    if (combos_[12]->count() > 0) {
      w->FontSize = static_cast<uint8_t>(combos_[12]->currentText().toInt() & 0x3F);
    }
  }
  const QString name = combos_[11]->currentText();
  // A name the image lacks, such as one half typed, does not change the widget's font; it just
  // locks the size box.
  if (combos_[11]->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
    combos_[12]->setEnabled(false);
    return;
  }
  combos_[12]->setEnabled(true);
  std::vector<std::string>& names = doc.Panel().FontNames;
  const std::string n = FromQt(name);
  // Widgets refer to fonts by their index in the panel's own list of names, so a font used for the
  // first time has to be added there.
  auto it = std::find(names.begin(), names.end(), n);
  if (it == names.end()) {
    if (!doc.Panel().AddFontName(n)) return;
    // Adding may have moved the list's storage, so the iterator is taken anew from the end.
    it = names.end() - 1;
  }
  w->FontIndex = static_cast<uint8_t>(it - names.begin());
  FullRedraw(true);
  doc.Touch();
}

void TForm9::ComboBox12Change() {
  Document().Touch();
  QLineEdit* edit = combos_[12]->lineEdit();
  const std::string text = FromQt(edit->text());
  // Digits are filtered on the text as typed. Setting the result does not run this handler again,
  // since it listens to textEdited, so the work goes on below with the filtered text.
  const FilteredText f = EditarMetodo(text, edit->cursorPosition(), "", false);
  if (f.Text != text) {
    edit->setText(ToQt(f.Text));
    edit->setCursorPosition(f.Caret);
  }
  TWidget* w = Selected();
  // A size counts once it is in the list: on the way to "12", the "1" leaves the widget as it is
  // unless the font has a size 1.
  if (w != nullptr && !f.Text.empty() &&
      combos_[12]->findText(edit->text(), Qt::MatchExactly) >= 0) {
    // The file keeps 6 bits of the size.
    w->FontSize = static_cast<uint8_t>(edit->text().toInt() & 0x3F);
  }
  FullRedraw(true);
}

void TForm9::CutMemoToLimit(size_t excess) {
  // The characters before the caret are the ones just put in; one stored byte each.
  QTextCursor cursor = memo1_->textCursor();
  // movePosition takes an int, so a larger excess is capped first.
  const int before = static_cast<int>(std::min<size_t>(excess, INT_MAX));
  // With an excess of 5 and the caret at 20, the characters at 15 to 19 go. When fewer characters
  // than the excess stand before the caret, the cut is made at the end of the text instead.
  if (cursor.position() >= before) {
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, before);
  } else {
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, before);
  }
  // Removing text runs the memo's change handler again, which then finds the shorter text and
  // stores it.
  cursor.removeSelectedText();
  memo1_->setTextCursor(cursor);
}

void TForm9::BitBtn1Click() {
  TWidget* w = Selected();
  if (w == nullptr) return;
  PanelDocument& doc = Document();
  TForm12* keyboard = TForm12::Shared(this, doc.App());
  // The keyboard gets the font that the selected widget uses, looked up among the current fonts.
  keyboard->Mostrar(doc.Panel().FindFont(doc.Selected(), doc.App().CurrentFonts.get()));
  const std::string text = keyboard->AcceptedText();
  // An empty result changes nothing and does not touch the document.
  if (text.empty()) return;
  doc.Touch();
  // Goes in at the caret and replaces a selection. The memo's change handler runs during this call
  // and may cut the text to the limit, so the text is read back from the memo afterwards.
  memo1_->textCursor().insertText(ToQt(text));
  std::string all = FromQt(memo1_->toPlainText());
  std::erase(all, '\r');
  w->Texts[static_cast<size_t>(doc.Language)] = all;
  FullRedraw(true);
}

void TForm9::FillScreens() {
  SetEntries(combos_[1], Document().Screens());
  combos_[1]->setCurrentIndex(Document().ScreenIndex());
}

void TForm9::FillWidgetList() {
  PanelDocument& doc = Document();
  combos_[2]->clear();
  // Entry p of this box is position p of the document's list, while its text is the widget's
  // number. The index, not the text, is therefore what selects a widget.
  for (int i : doc.List()) combos_[2]->addItem(QString::number(i));
  combos_[2]->setCurrentIndex(doc.Position());
  combos_[18]->clear();
  // The targets for a move start at widget 1, so widget 0 is not offered. Entry 1, which is widget
  // 2, is proposed when there is one.
  for (size_t i = 1; i < doc.Panel().Widgets.size(); ++i) combos_[18]->addItem(QString::number(i));
  if (combos_[18]->count() > 1) combos_[18]->setCurrentIndex(1);
  buttons_[5]->setEnabled(doc.Position() > 0);
  buttons_[7]->setEnabled(doc.Selected() >= 1);
  if (doc.Selected() >= 0) {
    // Keeps CoordinateChange and ActualizaElem from acting while the fields still hold a mix of
    // old and new values.
    gesture_.Busy = true;
    MuestraDatosElemento();
    gesture_.Busy = false;
  }
}

void TForm9::MuestraPosicion(int widget) {
  if (widget < 0) return;
  const TWidget& w = Document().Panel().Widgets[static_cast<size_t>(widget)];
  edits_[12]->setText(QString::number(w.X1));
  edits_[13]->setText(QString::number(w.Y1));
  // Both corners belong to the widget: X1 = 10 and X2 = 19 give a width of 10. The absolute value
  // gives the same size when the corners are swapped.
  edits_[14]->setText(QString::number(std::abs(w.X2 - w.X1) + 1));
  edits_[15]->setText(QString::number(std::abs(w.Y2 - w.Y1) + 1));
  const int32_t corners[] = {w.X1, w.Y1, w.X2, w.Y2};
  for (size_t i = 0; i < 4; ++i) {
    // Three hex digits per corner; a coordinate of -1 shows as FFF.
    hexLabels_[i]->setText(Hex(static_cast<unsigned>(corners[i]) & 0xFFF, 3));
    // Painted at once instead of at the next paint event, so the numbers keep up with a drag.
    hexLabels_[i]->repaint();
  }
}

// Refills the style box for the selected widget and makes the given style the current one, in the
// box and in the document. It must run before MuestraEstilo, which reads the document's style.
void TForm9::FillStyleList(int select) {
  const TWidget* w = Selected();
  combos_[9]->clear();
  if (w == nullptr) return;
  for (size_t s = 1; s <= w->Styles.size(); ++s)
    combos_[9]->addItem(Hex(static_cast<unsigned>(s), 2));
  // The entries show 01, 02 and so on, while the style index counts from 0: entry "03" is style 2.
  combos_[9]->setCurrentIndex(std::clamp(select, 0, combos_[9]->count() - 1));
  Document().Style = combos_[9]->currentIndex();
  const int n = static_cast<int>(w->Styles.size());
  // Adding is possible below the limit for the widget's type, and removing while at least two
  // styles exist, so that one remains.
  bitBtns_[5]->setEnabled(n < MaxStyles(w->Type));
  bitBtns_[6]->setEnabled(n >= 2);
}

void TForm9::MuestraEstilo(int widget) {
  if (widget < 0) return;
  // The style comes from the document's selection; the parameter merely tells whether there is a
  // widget. Callers pass the selected one.
  const TWidgetStyle* s = SelectedStyle();
  if (s == nullptr) return;
  // A border type beyond the list is shown as no choice.
  combos_[13]->setCurrentIndex(s->BorderType <= kBorderComposite2 ? s->BorderType : -1);
  tracks_[1]->setValue(s->BorderWidth1);
  tracks_[1]->setToolTip(QString::number(s->BorderWidth1));
  tracks_[2]->setValue(s->BorderWidth2);
  tracks_[2]->setToolTip(QString::number(s->BorderWidth2));
  // The second width can be set just for the border types after kBorderSunken; ComboBox13's
  // handler applies the same rule.
  tracks_[2]->setEnabled(s->BorderType > kBorderSunken);
  // The colour buttons show the text, border and fill colours.
  const PaletteEntries& colours = Document().Palettes().Entries();
  const uint8_t values[] = {s->TextColour, s->BorderColour, s->FillColour};
  for (size_t i = 0; i < 3; ++i) {
    // The low four bits keep the index inside the 16 colours: 0x12 shows colour 2.
    const TPaletteEntry& c = colours[values[i] & 15];
    bitBtns_[2 + i]->setStyleSheet(
        QStringLiteral("background-color: rgb(%1, %2, %3)").arg(c.R).arg(c.G).arg(c.B));
  }
}

// Puts the selected widget's values into the fields of both widget pages. Several of these calls
// run change handlers that write into the selected widget, so the selection must already be the
// widget shown, or its values would land in another one.
void TForm9::MuestraDatosElemento() {
  PanelDocument& doc = Document();
  const int index = doc.Selected();
  if (index < 0) return;
  const TWidget& w = doc.Panel().Widgets[static_cast<size_t>(index)];
  edits_[9]->setText(ToQt(w.Name));
  MuestraPosicion(index);
  combos_[16]->setCurrentIndex(w.Justification <= 2 ? w.Justification : -1);
  if (w.Key == kNoKey) {
    // No key is the entry after the last key label. Other keys are shown by their distance from
    // kFirstRemoteKey, and one outside the labels shows no choice.
    combos_[8]->setCurrentIndex(kRemoteKeyCount);
  } else {
    const int32_t k = w.Key - kFirstRemoteKey;
    combos_[8]->setCurrentIndex(k >= 0 && k < kRemoteKeyCount ? k : -1);
  }
  // The list counts from 0 and the types from 1, so type 1 is entry 0.
  combos_[10]->setCurrentIndex(w.Type >= 1 && w.Type <= kWidgetTypeCount ? w.Type - 1 : -1);
  edits_[1]->setText(ToQt(w.Variable));
  {
    const QSignalBlocker quiet(combos_[6]);
    combos_[6]->setEditText(ToQt(w.NextPanel));
  }
  // A newly shown widget starts at its first style; this also resets the document's style, which
  // MuestraEstilo reads at the end.
  FillStyleList(0);
  {
    const std::vector<std::string>& names = doc.Panel().FontNames;
    std::string name;
    // A font index beyond the panel's names falls back to the first name; with no names at all the
    // box stays empty.
    if (!names.empty()) name = w.FontIndex < names.size() ? names[w.FontIndex] : names[0];
    const QSignalBlocker quiet(combos_[11]);
    combos_[11]->setEditText(ToQt(name));
    // The size can be changed while the font is one of the image's own, since the size list is
    // made from that font.
    combos_[12]->setEnabled(
        combos_[11]->findText(ToQt(name), Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0);
    const QSignalBlocker quietSize(combos_[12]);
    combos_[12]->setEditText(QString::number(w.FontSize));
  }
  // Text area by type: a list of panels, icons or images, or the memo. An icon box whose
  // collection is not beside the panel keeps the text area it had.
  const MessageTable& m = doc.App().Messages;
  std::vector<std::string> entries;
  bool list = w.Type == kWidgetSubPanel || w.Type == kWidgetWindow;
  bool keep = false;
  if (w.Type == kWidgetSubPanel) {
    // Panels are looked for from the owner of this panel's node.
    entries = BuscaPaneles(*nodoAbierto->Owner());
    textMsg_ = 46;
  } else if (w.Type == kWidgetWindow) {
    entries = BuscaImagenes(*nodoAbierto->Owner());
    textMsg_ = 47;
  } else if (w.Type == kWidgetIconBox) {
    TTreeNode* parent = nodoAbierto->Parent();
    TTreeNode* found = parent != nullptr && parent->Count() > 0
                           ? FindChild(parent->Child(0), doc.Panel().IconCollection + ".ic", false)
                           : nullptr;
    std::unique_ptr<TMHWIconLib> icons = found != nullptr ? TMHWIconLib::Create(found) : nullptr;
    if (icons != nullptr) {
      for (const TIconEntry& icon : icons->Icons()) entries.push_back(icon.Name);
      textMsg_ = 45;
      // Set once the collection has really been opened, since the list below is made from its
      // icons.
      list = true;
    } else {
      keep = true;
    }
  } else {
    textMsg_ = 48;
  }
  // The number stays in textMsg_, so that CambiaIdioma can write this label again in another
  // language.
  textLabel_->setText(ToQt(m[textMsg_]));
  if (keep) {
    // Left as it was.
  } else if (list) {
    memo1_->setVisible(false);
    bitBtns_[1]->setVisible(false);
    combos_[17]->setVisible(true);
    const QSignalBlocker quiet(combos_[17]);
    SetEntries(combos_[17], entries);
    // Choosing an index also replaces the box's text, and -1 empties it. The widget's text is
    // therefore written last and shows even when no entry matches.
    combos_[17]->setCurrentIndex(
        combos_[17]->findText(ToQt(w.Texts[0]), Qt::MatchExactly | Qt::MatchCaseSensitive));
    combos_[17]->setEditText(ToQt(w.Texts[0]));
  } else {
    memo1_->setVisible(true);
    bitBtns_[1]->setVisible(true);
    // The list types keep their one text in Texts[0]; the memo shows the text of the current
    // language.
    combos_[17]->setVisible(false);
    // The memo's own line break is LF, the one the texts keep.
    memo1_->setPlainText(ToQt(w.Texts[static_cast<size_t>(doc.Language)]));
  }
  edits_[2]->setText(Hex(w.NextPage, 2));
  edits_[10]->setText(Hex(w.ArrayIndex, 2));
  combos_[5]->setCurrentIndex(w.Priority <= 15 ? w.Priority : -1);
  // Each box that changes runs its handler, which writes the same bit back into this widget.
  for (int b = 0; b < 8; ++b) checks_[1 + b]->setChecked(((w.StatusBits >> b) & 1) != 0);
  edits_[11]->setText(Hex(w.Position, 2));
  edits_[8]->setText(Hex(static_cast<unsigned>(w.Method) & 0xFFFF, 4));
  // Needs the style that FillStyleList set above.
  MuestraEstilo(index);
}

// Null when nothing is selected. The pointer goes into the panel's widget vector, so it must be
// fetched anew after widgets have been added or removed.
TWidget* TForm9::Selected() {
  const int i = Document().Selected();
  return i < 0 ? nullptr : &Document().Panel().Widgets[static_cast<size_t>(i)];
}

TWidgetStyle* TForm9::SelectedStyle() {
  TWidget* w = Selected();
  if (w == nullptr || w->Styles.empty()) return nullptr;
  // The document's style may be too high for this widget: style 5 of a widget with two styles
  // gives index 1.
  const size_t s =
      static_cast<size_t>(std::clamp(Document().Style, 0, static_cast<int>(w->Styles.size()) - 1));
  return &w->Styles[s];
}

// --- Handlers ------------------------------------------------------------------------------------

void TForm9::Connect() {
  PanelDocument& doc = Document();
  // Wraps a handler so that it runs inside Guarded. The signals differ in when they fire:
  // activated and textEdited come from the user alone, while textChanged, toggled and valueChanged
  // also come when the code sets a control, so their handlers must cope with the filling of the
  // fields.
  const auto guarded = [this](std::function<void()> f) {
    return [this, f = std::move(f)] { Guarded(f); };
  };
  // Fields that write into the selected widget as they change.
  const auto widgetText = [&, this](QLineEdit* edit, std::string TWidget::*field) {
    // The lambda copies the field pointer and the member pointer, as both are gone when the signal
    // comes. The widget is looked up at that moment, so the text goes to the one selected then.
    connect(edit, &QLineEdit::textChanged, this, guarded([this, edit, field] {
              Document().Touch();
              if (TWidget* w = Selected()) w->*field = FromQt(edit->text());
            }));
  };

  image1_->OnPress = [this](QMouseEvent* e) { Guarded([&] { Image1MouseDown(e); }); };
  image1_->OnMove = [this](QMouseEvent* e) { Guarded([&] { Image1MouseMove(e); }); };
  image1_->OnRelease = [this](QMouseEvent* e) { Guarded([&] { Image1MouseUp(e); }); };

  connect(buttons_[1], &QPushButton::clicked, this, [this] {
    // The fields that are written on leaving must be in the document before the OK handling
    // starts.
    Guarded([&] { CommitPending(); });
    OkClicked();
  });
  connect(buttons_[2], &QPushButton::clicked, this, [this] { CancelClicked(); });
  connect(buttons_[3], &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
  connect(buttons_[4], &QPushButton::clicked, this, guarded([this] { Button4Click(); }));
  connect(buttons_[6], &QPushButton::clicked, this, guarded([this] { Button6Click(); }));
  connect(buttons_[7], &QPushButton::clicked, this, guarded([this] { Button7Click(); }));
  connect(buttons_[5], &QPushButton::clicked, this, guarded([this] { Button5Click(); }));
  connect(combos_[1], &QComboBox::activated, this, guarded([this] { ComboBox1Change(); }));
  connect(combos_[2], &QComboBox::activated, this, guarded([this] { ComboBox2Change(); }));
  connect(combos_[4], &QComboBox::activated, this, guarded([this] {
            if (!isVisible()) return;
            if (!Document().Palettes().List().empty()) {
              // Select sets which palette is meant and Load reads it, so the redraw must follow
              // both.
              Document().Palettes().Select(combos_[4]->currentIndex());
              Document().Palettes().Load();
            }
            FullRedraw(true);
          }));

  // Grid and coordinate mode.
  connect(tracks_[3], &QSlider::valueChanged, this, guarded([this] {
            const int step = tracks_[3]->value();
            tracks_[3]->setToolTip(QString::number(step));
            if (step >= 3) {
              checks_[14]->setEnabled(true);
            } else {
              // Taking the tick away runs the box's own handler, which draws the picture without
              // the grid. The check below then finds no tick and does not draw a second time.
              checks_[14]->setChecked(false);
              checks_[14]->setEnabled(false);
            }
            if (checks_[14]->isChecked()) FullRedraw(true);
          }));
  connect(checks_[14], &QCheckBox::toggled, this, guarded([this] { FullRedraw(true); }));
  connect(checks_[15], &QCheckBox::toggled, this, guarded([this] {
            Document().Panel().RelativeCoords = checks_[15]->isChecked();
            if (!Document().Loading) FullRedraw(false);
          }));

  // Page "Panel".
  const std::array<int32_t TMHWPanel::*, 3> methods = {
      &TMHWPanel::InitializationMethod, &TMHWPanel::RefreshMethod, &TMHWPanel::FinalizationMethod};
  for (size_t i = 0; i < 3; ++i) {
    QLineEdit* e = edits_[3 + i];
    // While typing, the text is filtered and the document touched. The number itself is stored
    // when the field is left, or by CommitPending.
    connect(e, &QLineEdit::textChanged, this, guarded([this, e] {
              if (!NumberFilter(e, "FFFF", true)) return;
              Document().Touch();
            }));
    connect(e, &QLineEdit::editingFinished, this, guarded([this, e, field = methods[i]] {
              Document().Touch();
              // The mask keeps the low 16 bits, the four digits that the field can hold.
              Document().Panel().*field =
                  static_cast<int32_t>(FieldHexValue(FromQt(e->text())) & 0xFFFF);
            }));
  }
  connect(edits_[6], &QLineEdit::textChanged, this, guarded([this] {
            Document().Touch();
            Document().Panel().PanelName = FromQt(edits_[6]->text());
          }));
  const auto iconCollection = guarded([this] {
    Document().Touch();
    Document().Panel().IconCollection = FromQt(combos_[15]->currentText());
  });
  // Typed and chosen names share one handler, as choosing an entry does not emit textEdited.
  connect(combos_[15]->lineEdit(), &QLineEdit::textEdited, this, iconCollection);
  connect(combos_[15], &QComboBox::activated, this, iconCollection);
  for (int l = 0; l < kPanelLanguages; ++l) {
    connect(checks_[9 + l], &QCheckBox::toggled, this, guarded([this, l] {
              Document().Touch();
              int32_t& mask = Document().Panel().LanguageMask;
              // Sets or clears bit l and leaves the other languages alone: with mask 5, ticking
              // language 1 gives 7.
              mask = checks_[9 + l]->isChecked() ? (mask | (1 << l)) : (mask & ~(1 << l));
            }));
  }
  connect(combos_[3], &QComboBox::activated, this, guarded([this] {
            Document().Touch();
            Document().Panel().DefaultLanguage = combos_[3]->currentIndex();
          }));

  // Page "Elem. (visual)".
  connect(combos_[10], &QComboBox::activated, this, guarded([this] {
            Document().Touch();
            if (TWidget* w = Selected())
              w->Type = static_cast<uint8_t>(combos_[10]->currentIndex() + 1);
          }));
  widgetText(edits_[9], &TWidget::Name);
  connect(combos_[7], &QComboBox::activated, this, guarded([this] {
            // The language is used as an index into Texts, so it is kept within the known
            // languages.
            Document().Language = std::clamp(combos_[7]->currentIndex(), 0, kPanelLanguages - 1);
            FullRedraw(true);
            if (const TWidget* w = Selected()) {
              memo1_->setPlainText(ToQt(w->Texts[static_cast<size_t>(Document().Language)]));
            }
          }));
  connect(edits_[12], &QLineEdit::textChanged, this,
          guarded([this] { CoordinateChange(CoordinateField::X, edits_[12], "0"); }));
  connect(edits_[13], &QLineEdit::textChanged, this,
          guarded([this] { CoordinateChange(CoordinateField::Y, edits_[13], "0"); }));
  connect(edits_[14], &QLineEdit::textChanged, this,
          guarded([this] { CoordinateChange(CoordinateField::Width, edits_[14], "100"); }));
  connect(edits_[15], &QLineEdit::textChanged, this,
          guarded([this] { CoordinateChange(CoordinateField::Height, edits_[15], "100"); }));
  connect(combos_[16], &QComboBox::activated, this, guarded([this] {
            Document().Touch();
            if (TWidget* w = Selected())
              w->Justification = static_cast<uint8_t>(combos_[16]->currentIndex());
            FullRedraw(true);
          }));
  connect(combos_[9], &QComboBox::activated, this, guarded([this] {
            // The style is set before the redraw, which draws with it, and before MuestraEstilo,
            // which shows it.
            Document().Style = std::max(combos_[9]->currentIndex(), 0);
            FullRedraw(true);
            MuestraEstilo(Document().Selected());
          }));
  connect(bitBtns_[5], &QPushButton::clicked, this, guarded([this] { NewStyle(); }));
  connect(bitBtns_[6], &QPushButton::clicked, this, guarded([this] { DeleteStyle(); }));
  connect(combos_[13], &QComboBox::activated, this, guarded([this] {
            Document().Touch();
            const int t = combos_[13]->currentIndex();
            tracks_[2]->setEnabled(t > kBorderSunken);
            if (TWidgetStyle* s = SelectedStyle()) s->BorderType = static_cast<uint8_t>(t);
            FullRedraw(true);
          }));
  for (int t = 1; t <= 2; ++t) {
    connect(tracks_[t], &QSlider::valueChanged, this, guarded([this, t] {
              Document().Touch();
              const int v = tracks_[t]->value();
              // Also runs when MuestraEstilo moves the slider; the tooltip then follows the style
              // shown.
              tracks_[t]->setToolTip(QString::number(v));
              if (TWidgetStyle* s = SelectedStyle()) {
                (t == 1 ? s->BorderWidth1 : s->BorderWidth2) = static_cast<uint8_t>(v);
              }
              if (isVisible()) FullRedraw(true);
            }));
  }
  for (int c = 0; c < 3; ++c) {
    connect(bitBtns_[2 + c], &QPushButton::clicked, this, guarded([this, c] { ColourClick(c); }));
  }
  connect(combos_[11]->lineEdit(), &QLineEdit::textEdited, this,
          guarded([this] { ComboBox11Change(); }));
  connect(combos_[11], &QComboBox::activated, this, guarded([this] { ComboBox11Change(); }));
  connect(combos_[12]->lineEdit(), &QLineEdit::textEdited, this,
          guarded([this] { ComboBox12Change(); }));
  connect(combos_[12], &QComboBox::activated, this, guarded([this] { ComboBox12Change(); }));
  connect(bitBtns_[1], &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
  // The memo has no signal for losing the focus, so eventFilter looks for that event.
  memo1_->installEventFilter(this);
  connect(memo1_, &QPlainTextEdit::textChanged, this, guarded([this] {
            Document().Touch();
            TWidget* w = Selected();
            // A hidden memo is not the selected widget's text field. The language box still
            // changes its contents, and this keeps that change out of the widget.
            if (w == nullptr || memo1_->isHidden()) return;
            std::string text = FromQt(memo1_->toPlainText());
            std::erase(text, '\r');
            if (text.size() > kMaxWidgetText) {
              // Longer than a panel can store: what was just typed or pasted is cut back to
              // the limit, which changes the text again and stores it there.
              CutMemoToLimit(text.size() - kMaxWidgetText);
              return;
            }
            w->Texts[static_cast<size_t>(Document().Language)] = text;
            ActualizaElem();
          }));
  const auto listText = guarded([this] {
    Document().Touch();
    TWidget* w = Selected();
    if (w != nullptr) w->Texts[0] = FromQt(combos_[17]->currentText());
    FullRedraw(true);
    if (w == nullptr) return;
    // The list then marks the entry that names the text, or none; the text being typed and the
    // caret stay as they are.
    QLineEdit* edit = combos_[17]->lineEdit();
    const QString text = ToQt(w->Texts[0]);
    const int caret = edit->cursorPosition();
    // Typing "lo" with just "logo" in the list gives index -1, which empties the box. The text is
    // put back below, and the caret after it, because setText moves the caret to the end.
    const QSignalBlocker quiet(combos_[17]);
    combos_[17]->setCurrentIndex(
        combos_[17]->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (edit->text() != text) edit->setText(text);
    edit->setCursorPosition(caret);
  });
  connect(combos_[17]->lineEdit(), &QLineEdit::textEdited, this, listText);
  connect(combos_[17], &QComboBox::activated, this, listText);

  // Page "Elem. (otros)".
  connect(combos_[8], &QComboBox::activated, this, guarded([this] {
            Document().Touch();
            const int p = combos_[8]->currentIndex();
            // The last entry means no key; the others count up from the first key, so entry 2 is
            // kFirstRemoteKey + 2.
            if (TWidget* w = Selected())
              w->Key = p >= kRemoteKeyCount ? kNoKey : kFirstRemoteKey + p;
          }));
  connect(edits_[8], &QLineEdit::textChanged, this, guarded([this] {
            if (!NumberFilter(edits_[8], "FFFF", true)) return;
            Document().Touch();
          }));
  connect(edits_[8], &QLineEdit::editingFinished, this, guarded([this] {
            Document().Touch();
            if (TWidget* w = Selected()) {
              w->Method = static_cast<int32_t>(FieldHexValue(FromQt(edits_[8]->text())) & 0xFFFF);
            }
          }));
  connect(combos_[5], &QComboBox::activated, this, guarded([this] {
            Document().Touch();
            if (TWidget* w = Selected())
              w->Priority = static_cast<uint8_t>(combos_[5]->currentIndex());
          }));
  // Pairs the number of an edit field with the byte of the widget that it holds, so that one loop
  // connects the three of them.
  const std::array<std::pair<int, uint8_t TWidget::*>, 3> bytes = {
      std::pair{2, &TWidget::NextPage}, std::pair{11, &TWidget::Position},
      std::pair{10, &TWidget::ArrayIndex}};
  for (const auto& entry : bytes) {
    QLineEdit* e = edits_[static_cast<size_t>(entry.first)];
    uint8_t TWidget::*const field = entry.second;
    connect(e, &QLineEdit::textChanged, this, guarded([this, e] {
              if (!NumberFilter(e, "00", true)) return;
              Document().Touch();
            }));
    connect(e, &QLineEdit::editingFinished, this, guarded([this, e, field] {
              Document().Touch();
              if (TWidget* w = Selected())
                w->*field = static_cast<uint8_t>(FieldHexValue(FromQt(e->text())));
            }));
  }
  connect(edits_[1], &QLineEdit::textChanged, this, guarded([this] {
            Document().Touch();
            if (TWidget* w = Selected()) w->Variable = FromQt(edits_[1]->text());
            // Each typed character gets the quick drawing, and the full one follows when the field
            // is left.
            ActualizaElem();
          }));
  connect(edits_[1], &QLineEdit::editingFinished, this, guarded([this] { FullRedraw(true); }));
  const auto nextPanel = guarded([this] {
    Document().Touch();
    if (TWidget* w = Selected()) w->NextPanel = FromQt(combos_[6]->currentText());
  });
  connect(combos_[6]->lineEdit(), &QLineEdit::textEdited, this, nextPanel);
  connect(combos_[6], &QComboBox::activated, this, nextPanel);
  for (int b = 0; b < 8; ++b) {
    connect(checks_[1 + b], &QCheckBox::toggled, this, guarded([this, b] {
              Document().Touch();
              if (TWidget* w = Selected()) {
                // Box b + 1 holds bit b: the fourth box, b = 3, sets or clears the value 8.
                const uint8_t bit = static_cast<uint8_t>(1u << b);
                w->StatusBits =
                    checks_[1 + b]->isChecked() ? (w->StatusBits | bit) : (w->StatusBits & ~bit);
              }
            }));
  }
  (void)doc;
}

// Puts the field's text through EditarMetodo and tells whether it was already acceptable. On false
// the text has been replaced and the change handler has already run for the new one, so the caller
// must stop without doing its work twice.
bool TForm9::NumberFilter(QLineEdit* edit, const char* defaultText, bool hex) {
  const std::string text = FromQt(edit->text());
  const FilteredText f = EditarMetodo(text, edit->cursorPosition(), defaultText, hex);
  if (f.Text == text) return true;
  // The new text runs the change handler again, which then finds it clean.
  edit->setText(ToQt(f.Text));
  edit->setCursorPosition(f.Caret);
  return false;
}

void TForm9::CoordinateChange(CoordinateField field, QLineEdit* edit, const char* defaultText) {
  if (!NumberFilter(edit, defaultText, false)) return;
  PanelDocument& doc = Document();
  doc.Touch();
  // Changes made by the code while it fills the fields or while a drag moves an edge are not typed
  // coordinates. Without this check they would be applied to the widget again.
  if (!isVisible() || gesture_.Busy || gesture_.Edge != GrabbedEdge::None) return;
  const int w = doc.Selected();
  if (w < 0) return;
  const bool horizontal = field == CoordinateField::X || field == CoordinateField::Width;
  // A change along one axis needs both its values: typing a width also reads x, and typing a
  // height also reads y.
  const int32_t position = (horizontal ? edits_[12] : edits_[13])->text().toInt();
  const int32_t size = (horizontal ? edits_[14] : edits_[15])->text().toInt();
  const CoordinateResult r = ApplyCoordinate(doc.Panel(), doc.List(), w, field, position, size);
  if (!r.Shown.empty()) {
    // The replaced text runs this handler again for the new value, before the lines below go on.
    edit->setText(ToQt(r.Shown));
    if (!r.Applied) return;
  }
  if (!r.Applied) return;
  // Fields that already show the right number get the same text, for which QLineEdit reports no
  // change, so the handlers do not go round in circles.
  MuestraPosicion(w);
  FullRedraw(true);
}

// Called by the OK button and by closeEvent. It does not touch the document, as typing into these
// fields has already done so through their textChanged handlers.
void TForm9::CommitPending() {
  // The fields that write when they are left: a value typed into one of them is kept even when
  // the window closes while it still has the focus.
  TMHWPanel& panel = Document().Panel();
  panel.InitializationMethod =
      static_cast<int32_t>(FieldHexValue(FromQt(edits_[3]->text())) & 0xFFFF);
  panel.RefreshMethod = static_cast<int32_t>(FieldHexValue(FromQt(edits_[4]->text())) & 0xFFFF);
  panel.FinalizationMethod =
      static_cast<int32_t>(FieldHexValue(FromQt(edits_[5]->text())) & 0xFFFF);
  if (TWidget* w = Selected()) {
    w->Method = static_cast<int32_t>(FieldHexValue(FromQt(edits_[8]->text())) & 0xFFFF);
    w->NextPage = static_cast<uint8_t>(FieldHexValue(FromQt(edits_[2]->text())));
    w->Position = static_cast<uint8_t>(FieldHexValue(FromQt(edits_[11]->text())));
    w->ArrayIndex = static_cast<uint8_t>(FieldHexValue(FromQt(edits_[10]->text())));
  }
}

void TForm9::Image1MouseDown(QMouseEvent* e) {
  PanelDocument& doc = Document();
  image1_->setCursor(Qt::ArrowCursor);
  const QPoint at = e->position().toPoint();
  const std::vector<int> list = doc.List();
  const CanvasGesture::PressResult hit = gesture_.Press(doc.Panel(), list, at.x(), at.y());
  // A press that hits no widget leaves the selection and the picture as they were.
  if (hit.Position >= 0) {
    {
      const PanelDocument::LoadingScope loading(doc);
      // Takes the old frame and the grid off the picture before the selection changes; PlaceFrame
      // then draws the frame around the new widget. The fields are filled later, when the button
      // is released.
      Restore();
      doc.SelectPosition(hit.Position);
      combos_[2]->setCurrentIndex(hit.Position);
      buttons_[7]->setEnabled(hit.Position > 0);
      PlaceFrame();
      image1_->setCursor(ShapeOf(hit.Cursor));
    }
    doc.Loading = false;
  }
  buttons_[5]->setEnabled(hit.Position != 0);
}

void TForm9::Image1MouseMove(QMouseEvent* e) {
  PanelDocument& doc = Document();
  const QPoint at = e->position().toPoint();
  const int selected = doc.Selected();
  if (selected < 0) return;
  // Comes before the test for the button, so the cursor shows where an edge can be grabbed even
  // when nothing is dragged.
  image1_->setCursor(ShapeOf(CanvasGesture::CursorOver(doc.Panel(), selected, at.x(), at.y())));
  if (!(e->buttons() & Qt::LeftButton)) return;
  {
    const PanelDocument::LoadingScope loading(doc);
    const std::vector<int> list = doc.List();
    // The gesture changes the widget's coordinates in the panel, with the slider's value as the
    // step, and reports whether there is something new to draw.
    if (gesture_.Move(doc.Panel(), list, selected, tracks_[3]->value(), at.x(), at.y())) {
      // During the drag the frame alone moves, over the picture of the last full drawing. The
      // widget itself is drawn at its new place on release.
      Restore();
      frame_ = std::make_unique<TBordeAnimado>(ScreenRect(doc.Panel(), selected), kFrameDash);
      frame_->Draw(false, picture_);
      DibujaRejilla();
      Show();
      MuestraPosicion(selected);
    }
  }
  doc.Loading = false;
  if (gesture_.Moved) doc.Modified = true;
}

void TForm9::Image1MouseUp(QMouseEvent*) {
  PanelDocument& doc = Document();
  {
    const PanelDocument::LoadingScope loading(doc);
    // A click without movement changed nothing in the panel, so a full drawing is needed after a
    // drag alone.
    if (gesture_.Moved) FullRedraw(true);
    MuestraDatosElemento();
  }
  doc.Loading = false;
  // Released after the fields are filled: while an edge is still held, CoordinateChange ignores
  // the numbers written into them.
  gesture_.Release();
  image1_->setCursor(Qt::ArrowCursor);
}

void TForm9::ComboBox1Change() {
  PanelDocument& doc = Document();
  const PanelDocument::LoadingScope loading(doc);
  doc.SelectScreen(combos_[1]->currentIndex());
  // The widget list has to follow the newly chosen screen before the boxes are filled from it.
  doc.AnadeElementos(0);
  FillWidgetList();
  FullRedraw(true);
}

void TForm9::ComboBox2Change() {
  PanelDocument& doc = Document();
  // Holds back the handlers that act on coordinates and drawing until the new widget's values are
  // all in place.
  gesture_.Busy = true;
  {
    const PanelDocument::LoadingScope loading(doc);
    doc.SelectPosition(combos_[2]->currentIndex());
    MuestraDatosElemento();
  }
  gesture_.Busy = false;
  buttons_[7]->setEnabled(doc.Selected() >= 1);
  buttons_[5]->setEnabled(doc.Position() > 0);
  // Choosing another widget changes no pixel of the panel, so the last full drawing is fetched
  // back and just the frame is placed anew.
  Restore();
  PlaceFrame();
}

void TForm9::Button3Click() {
  if (!Document().CreateElement(static_cast<uint8_t>(combos_[14]->currentIndex() + 1))) return;
  // A new element may affect the screens, so they are rebuilt before the two boxes are filled from
  // the document.
  Document().RebuildScreens(false);
  FillScreens();
  FillWidgetList();
  FullRedraw(true);
}

void TForm9::Button4Click() {
  // When the document refuses, lists and picture stay as they are; the clone and move handlers
  // work the same way.
  if (!Document().DeleteElement()) return;
  FillWidgetList();
  FullRedraw(true);
}

void TForm9::Button6Click() {
  if (!Document().CloneElement()) return;
  FillWidgetList();
  FullRedraw(true);
}

void TForm9::Button7Click() {
  bool ok = false;
  // The box shows widget numbers, so its text is the target. An empty box fails the conversion and
  // nothing moves.
  const int target = combos_[18]->currentText().toInt(&ok);
  if (!ok || !Document().MoveElement(target)) return;
  FillWidgetList();
  FullRedraw(false);
}

void TForm9::Button5Click() {
  TWidget* w = Selected();
  if (w == nullptr || visibility_ == nullptr) return;
  PanelDocument& doc = Document();
  // Taken before the mask changes, since it says which screen the user is looking at.
  const int screen = ScreenNumber(doc.ScreenEntry());
  visibility_->Mostrar(w->Visibility);
  const uint32_t mask = visibility_->Mask();
  // An unchanged mask needs neither a rebuild nor a mark on the document.
  if (mask == w->Visibility) return;
  doc.Modified = true;
  w->Visibility = mask;
  // The screen's bit in the new mask tells whether the widget still belongs to it: screen 3 with
  // mask 8 stays, with mask 4 it goes. Screen 255 is left out of this test and gets its list built
  // again.
  const bool stillShown = screen >= 0 && ((mask >> (screen % 32)) & 1u) != 0 && screen != 255;
  if (!stillShown) doc.AnadeElementos(0);
  if (!doc.RebuildScreens(false)) doc.AnadeElementos(0);
  FillScreens();
  FillWidgetList();
  FullRedraw(true);
}

void TForm9::ColourClick(int which) {
  TWidgetStyle* s = SelectedStyle();
  if (s == nullptr) return;
  // Points into the style, so the picker starts from the current colour and the choice is written
  // to the same field. The buttons stand in this order from BitBtn2 on.
  uint8_t* value = which == 0 ? &s->TextColour : which == 1 ? &s->BorderColour : &s->FillColour;
  QPushButton* button = bitBtns_[static_cast<size_t>(2 + which)];
  TForm11 picker(this, Document().Palettes().Entries(), *value, Document().App().Messages,
                 [](const std::string&) {});
  // The picker's width is needed for its position, so the size is fixed first. Its right edge is
  // put one past the button's width and its top at the button's lower edge.
  picker.adjustSize();
  const QPoint below = button->mapToGlobal(QPoint(button->width() + 1, button->height()));
  picker.move(below.x() - picker.width(), below.y());
  // The picker's result is one more than the colour, so 0 becomes -1 and means that nothing was
  // chosen. A colour equal to the old one changes nothing either.
  const int chosen = picker.exec() - 1;
  if (chosen < 0 || chosen >= kPaletteEntries || chosen == *value) return;
  *value = static_cast<uint8_t>(chosen);
  Document().Modified = true;
  MuestraEstilo(Document().Selected());
  FullRedraw(true);
}

void TForm9::NewStyle() {
  TWidget* w = Selected();
  // Checked again here, so the limit does not rest on the button's state alone.
  if (w == nullptr || static_cast<int>(w->Styles.size()) >= MaxStyles(w->Type)) return;
  Document().Touch();
  if (!Document().Panel().AddStyle(Document().Selected())) return;
  // The new style is the last one: with three styles now, index 2 is selected.
  FillStyleList(static_cast<int>(w->Styles.size()) - 1);
  MuestraEstilo(Document().Selected());
  FullRedraw(true);
}

void TForm9::DeleteStyle() {
  TWidget* w = Selected();
  // A widget keeps at least one style.
  if (w == nullptr || w->Styles.size() < 2) return;
  Document().Touch();
  const int s = Document().Style;
  if (!Document().Panel().DeleteStyle(Document().Selected(), s, combos_[9]->count())) return;
  // Moves to the style before the deleted one: deleting style 2 selects style 1, and deleting
  // style 0 selects the one that took its place.
  FillStyleList(s > 0 ? s - 1 : 0);
  MuestraEstilo(Document().Selected());
  FullRedraw(true);
}

// --- Language, notices, closing ------------------------------------------------------------------

void TForm9::CambiaIdioma() {
  const MessageTable& m = Document().App().Messages;
  SetCaption(EditorCaption(m[kMsgTitle], " ", *nodoAbierto));
  buttons_[1]->setText(ToQt(m[53]));
  buttons_[2]->setText(ToQt(m[72]));
  buttons_[4]->setText(ToQt(m[104]));
  buttons_[6]->setText(ToQt(m[105]));
  buttons_[3]->setText(ToQt(m[106]));
  buttons_[7]->setText(ToQt(m[333]));
  buttons_[5]->setText(ToQt(m[137]));
  checks_[14]->setText(ToQt(m[334]));
  for (int t = 0; t < 3; ++t) pages_->setTabText(t, ToQt(m[107 + t]));
  // Labels and groups were remembered with their message numbers in BuildControls, so a new one
  // gets its translation without a line here.
  for (const auto& [label, msg] : labels_) label->setText(ToQt(m[msg]));
  for (const auto& [group, msg] : groups_) group->setTitle(ToQt(" " + m[msg] + " "));
  for (int l = 0; l < kPanelLanguages; ++l) checks_[9 + l]->setText(ToQt(m[116 + l]));
  for (int b = 0; b < 8; ++b) checks_[1 + b]->setText(ToQt(m[kMsgStatusBitLabels + b]));
  // The texts are replaced in place rather than refilled, which keeps the current choice.
  for (int t = 0; t < combos_[13]->count(); ++t) {
    combos_[13]->setItemText(t, ToQt(m[kMsgBorderTypeLabels + t]));
  }
  for (int j = 0; j < 3; ++j) combos_[16]->setItemText(j, ToQt(m[201 + j]));
  bitBtns_[5]->setToolTip(ToQt(m[204]));
  bitBtns_[6]->setToolTip(ToQt(m[205]));
  // The label's number depends on the type of the widget shown last, so it is read from textMsg_.
  textLabel_->setText(ToQt(m[textMsg_]));
}

void TForm9::Redibuja(const std::string& paletteKey) {
  Guarded([&] {
    // The palettes tell whether the change with this key concerns the panel; if not, nothing is
    // drawn.
    if (Document().Palettes().Redibuja(paletteKey)) FullRedraw(true);
  });
}

void TForm9::RedibujaImagen(const std::string& imageKey) {
  Guarded([&] {
    if (imageKey.size() < 4) return;
    // The last four characters of the key are replaced: "logo.bmp" is looked for as "logo.rf4".
    // Shorter keys were turned away above, as the subtraction would wrap around.
    const std::string name = imageKey.substr(0, imageKey.size() - 4) + ".rf4";
    for (int i : Document().List()) {
      // The first widget on the screen that names the image is enough, since one redraw shows them
      // all.
      if (Document().Panel().Widgets[static_cast<size_t>(i)].Texts[0] == name) {
        FullRedraw(true);
        return;
      }
    }
  });
}

void TForm9::RedibujaIcono(const std::string& iconKey) {
  Guarded([&] {
    // The key is compared without its ending, as the box holds the collection's bare name.
    if (NameBeforeDot(iconKey) == FromQt(combos_[15]->currentText())) FullRedraw(true);
  });
}

void TForm9::closeEvent(QCloseEvent* event) {
  // Comes before the base class handles the event, so the document is complete when the closing is
  // dealt with.
  Guarded([&] { CommitPending(); });
  TEditorWindow::closeEvent(event);
}

bool TForm9::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the memo draws the whole panel again.
  if (watched == memo1_ && event->type() == QEvent::FocusOut) {
    // The event is still passed on below, because the memo needs it for its own handling of the
    // focus.
    Guarded([&] { FullRedraw(true); });
  }
  return TEditorWindow::eventFilter(watched, event);
}

void TForm9::changeEvent(QEvent* event) {
  // A release that happened outside the window leaves no drag running once it is active again.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) gesture_.Busy = false;
  TEditorWindow::changeEvent(event);
}

}  // namespace tessera
