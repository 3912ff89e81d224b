/*
 * Runs one modal editing session at a time: ShowModal opens editor_ on the current fonts, FormShow
 * fills the lists from it, and exec blocks until the window closes. Each list or button handler
 * passes the user's choice to editor_, and the drawing and the controls are then set again from
 * what editor_ holds, so a refused change shows the old value. Handlers run through Guarded, which
 * reports their errors. OK, Cancel and Escape all end in close(), so closeEvent is the one place
 * that decides whether the dialog may go.
 */
#include "editors/windows/fonteditor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <algorithm>

#include "editors/windows/bitmapimage.h"
#include "editors/windows/glyphpicker.h"
#include "shell/windows/qttext.h"

namespace tessera {

namespace {

// The controls' panel below the drawing.
constexpr int kControlsWidth = 384;
// The button row starts at y 78 and is 28 high, so it ends at 106 and leaves 6 pixels below it.
constexpr int kControlsHeight = 112;

// Gives the widget back, so that creating and naming it fit in one expression.
template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QLabel* Caption(QWidget* parent, const char* name, int x, int y, int width) {
  auto* label = Named(new QLabel(parent), name);
  // Message texts are shown literally; by default a QLabel guesses whether its text is markup.
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(x, y, width, 24);
  return label;
}

QComboBox* List(QWidget* parent, const char* name, int x, int y, int width) {
  auto* list = Named(new QComboBox(parent), name);
  list->setGeometry(x, y, width, 24);
  list->setMaxVisibleItems(16);
  return list;
}

QPushButton* Button(QWidget* parent, const char* name, int x, int y, int width) {
  auto* button = Named(new QPushButton(parent), name);
  button->setGeometry(x, y, width, 28);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
  // one.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TForm14::TForm14(AppState& app, TForm22& picker, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      app_(app),
      picker_(picker) {
  setObjectName(QStringLiteral("Form14"));

  panel2_ = Named(new QFrame(this), "Panel2");
  panel2_->setFrameShape(QFrame::Panel);
  panel2_->setFrameShadow(QFrame::Sunken);
  image2_ = Named(new QLabel(panel2_), "Image2");
  // A QLabel has no signal for a press, so eventFilter picks it up.
  image2_->installEventFilter(this);

  panel3_ = Named(new QWidget(this), "Panel3");
  panel3_->resize(kControlsWidth, kControlsHeight);
  fontLabel_ = Caption(panel3_, "Label1", 4, 4, 60);
  comboBox1_ = List(panel3_, "ComboBox1", 68, 4, 150);
  zoomLabel_ = Caption(panel3_, "Label2", 228, 4, 52);
  comboBox3_ = List(panel3_, "ComboBox3", 284, 4, 64);
  codeLabel_ = Caption(panel3_, "Label3", 4, 38, 60);
  comboBox2_ = List(panel3_, "ComboBox2", 68, 38, 60);
  bitBtn1_ = Named(new QToolButton(panel3_), "BitBtn1");
  bitBtn1_->setGeometry(132, 38, 26, 24);
  bitBtn1_->setText(QStringLiteral("\u2026"));
  widthLabel_ = Caption(panel3_, "Label4", 168, 38, 56);
  comboBox4_ = List(panel3_, "ComboBox4", 226, 38, 58);
  heightLabel_ = Caption(panel3_, "Label5", 292, 38, 44);
  heightValue_ = Caption(panel3_, "Label6", 338, 38, 40);
  button4_ = Button(panel3_, "Button4", 4, 78, 92);
  button3_ = Button(panel3_, "Button3", 100, 78, 92);
  button1_ = Button(panel3_, "Button1", 206, 78, 84);
  button2_ = Button(panel3_, "Button2", 294, 78, 84);

  // The position in this list is what ChooseZoom receives, so the order of the items matters.
  for (const char* zoom : {"x10", "x15", "x20", "x25"})
    comboBox3_->addItem(QString::fromLatin1(zoom));

  // Only the user's choices count: the lists set by the program run no handler.
  connect(comboBox1_, &QComboBox::activated, this, [this] { Guarded([&] { ComboBox1Change(); }); });
  connect(comboBox2_, &QComboBox::activated, this, [this] { Guarded([&] { ComboBox2Change(); }); });
  connect(comboBox3_, &QComboBox::activated, this, [this] { Guarded([&] { ComboBox3Change(); }); });
  connect(comboBox4_, &QComboBox::activated, this, [this] { Guarded([&] { ComboBox4Change(); }); });
  connect(bitBtn1_, &QToolButton::clicked, this, [this] { Guarded([&] { BitBtn1Click(); }); });
  connect(button1_, &QPushButton::clicked, this, [this] { Guarded([&] { Button1Click(); }); });
  // Needs no Guarded here: closeEvent wraps its own question.
  connect(button2_, &QPushButton::clicked, this, [this] { close(); });
  connect(button3_, &QPushButton::clicked, this, [this] { Guarded([&] { Button3Click(); }); });
  connect(button4_, &QPushButton::clicked, this, [this] { Guarded([&] { Button4Click(); }); });
}

// The prompt is looked up at each call, so UserPrompt must be set whenever a handler runs.
void TForm14::Guarded(const std::function<void()>& handler) {
  RunShowingErrors(*app_.UserPrompt, handler);
}

// The order matters: FormShow reads the working fonts that Open sets up, and Close waits until
// exec has returned because the handlers use them until then.
void TForm14::ShowModal(uint8_t firmwareType) {
  if (app_.CurrentFonts == nullptr) return;
  editor_.Open(*app_.CurrentFonts, firmwareType);
  FormShow();
  exec();
  editor_.Close();
}

// Read again at every showing, so a reused dialog follows a message table that has changed in
// between.
void TForm14::SetCaptions() {
  setWindowTitle(ToQt(app_.Messages[197]));
  fontLabel_->setText(ToQt(app_.Messages[128]));
  zoomLabel_->setText(ToQt(app_.Messages[198]));
  codeLabel_->setText(ToQt(app_.Messages[199]));
  widthLabel_->setText(ToQt(app_.Messages[77]));
  heightLabel_->setText(ToQt(app_.Messages[78]));
  button4_->setText(ToQt(app_.Messages[74]));
  button3_->setText(ToQt(app_.Messages[73]));
  button1_->setText(ToQt(app_.Messages[53]));
  button2_->setText(ToQt(app_.Messages[72]));
}

void TForm14::FormShow() {
  comboBox4_->clear();
  // Item n stands for width n, starting at 0, which lets ComboBox4Change pass the index on as the
  // width.
  for (int w = 0; w <= kLargestListedWidth; ++w) comboBox4_->addItem(QString::number(w));
  comboBox1_->clear();
  const TMHWFont& fonts = *editor_.WorkFonts;
  // The cap keeps the loop within kMaxFonts entries even if Count says more.
  for (int i = 0; i < std::min(fonts.Count, kMaxFonts); ++i) {
    comboBox1_->addItem(ToQt(FontListItem(fonts.Fonts[static_cast<size_t>(i)])));
  }
  comboBox1_->setCurrentIndex(0);
  comboBox2_->clear();
  // Items are added in code order, so the index in this list is the glyph code.
  for (int c = 0; c < kGlyphCount; ++c) {
    comboBox2_->addItem(ToQt(CodeListItem(static_cast<uint8_t>(c))));
  }
  comboBox2_->setCurrentIndex(editor_.CurrentCode);
  comboBox3_->setCurrentIndex(0);
  SetCaptions();
  // The controls follow the glyph shown from the start: the dialog is reused, and the first font
  // may be one whose widths are fixed.
  ApplyControls();
  DibujaCaracter();
}

// Needed after a change of font or code, since the glyph decides what is allowed; a new zoom or
// width leaves the controls as they are.
void TForm14::ApplyControls() {
  const GlyphControls controls = editor_.Controls();
  button3_->setEnabled(controls.ImportExport);
  button4_->setEnabled(controls.ImportExport);
  comboBox4_->setEnabled(controls.Width);
}

// Lays out the whole window again, not just the picture: the glyph's width, the font's height and
// the zoom all change the room the drawing takes.
void TForm14::DibujaCaracter() {
  const TFontRecord& font = editor_.Font();
  const TGlyph& glyph = editor_.Glyph();
  // A glyph wider than the list goes shows no selection (-1) instead of a wrong width.
  comboBox4_->setCurrentIndex(glyph.Width <= kLargestListedWidth ? glyph.Width : -1);
  heightValue_->setText(QString::number(font.Height));

  const FontEditorLayout l = LayOutFontEditor(editor_.MaxGlyphWidth, glyph.Width, font.Height,
                                              editor_.ZoomFactor, kControlsWidth);
  panel2_->setGeometry(l.FrameX, l.FrameY, l.FrameWidth, l.FrameHeight);
  image2_->setGeometry(l.ImageX, l.ImageY, l.ImageWidth, l.ImageHeight);
  panel3_->move(l.ControlsX, l.ControlsY);
  setFixedSize(l.WindowWidth, l.WindowHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // The frame geometry includes the title bar, so the whole window is centred. This comes after
    // setFixedSize, because the new size decides where the corner goes.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  image2_->setPixmap(QPixmap::fromImage(ToQImage(editor_.Picture())));
}

void TForm14::ComboBox1Change() {
  editor_.ChooseFont(comboBox1_->currentIndex());
  ApplyControls();
  DibujaCaracter();
}

void TForm14::ComboBox2Change() {
  const int code = comboBox2_->currentIndex();
  // An empty selection gives -1, which the cast below would turn into code 255.
  if (code < 0 || code >= kGlyphCount) return;
  editor_.ChooseCode(static_cast<uint8_t>(code));
  ApplyControls();
  DibujaCaracter();
}

void TForm14::ComboBox3Change() {
  editor_.ChooseZoom(comboBox3_->currentIndex());
  DibujaCaracter();
}

void TForm14::ComboBox4Change() {
  // A width that does not fit the image is taken back without a word: the drawing shows the old.
  editor_.ChangeWidth(comboBox4_->currentIndex());
  DibujaCaracter();
}

void TForm14::Image2MouseDown(int x, int y) {
  // Draws again only when PressAt reports true.
  if (editor_.PressAt(x, y)) DibujaCaracter();
}

void TForm14::BitBtn1Click() {
  picker_.Mostrar(editor_.CurrentFontIndex);
  const int32_t code = picker_.SelectedCode();
  // The picker gives -1 when it was closed without a click; the current glyph then stays.
  if (code < 0 || code >= kGlyphCount) return;
  // Setting the list from here raises no activated signal, so the code is also chosen explicitly
  // below.
  comboBox2_->setCurrentIndex(code);
  editor_.ChooseCode(static_cast<uint8_t>(code));
  ApplyControls();
  DibujaCaracter();
}

void TForm14::Button1Click() {
  // If Accept throws, close() is not reached: Guarded shows the error and the window stays open.
  editor_.Accept(app_);
  close();
}

void TForm14::Button3Click() {
  if (editor_.ImportThroughDialog(app_)) DibujaCaracter();
}

void TForm14::Button4Click() { editor_.ExportThroughDialog(app_); }

void TForm14::closeEvent(QCloseEvent* event) {
  // Stays true if QueryClose throws before the assignment, so the window still closes after the
  // message.
  bool mayClose = true;
  if (editor_.IsOpen()) Guarded([&] { mayClose = editor_.QueryClose(app_); });
  if (!mayClose) {
    event->ignore();
    return;
  }
  event->accept();
  // Called directly because the base closeEvent would call reject(), which leads back to close().
  // The result is Rejected after OK as well; ShowModal does not look at it.
  QDialog::done(QDialog::Rejected);
}

void TForm14::reject() { close(); }

bool TForm14::eventFilter(QObject* watched, QEvent* event) {
  if (watched == image2_ && event->type() == QEvent::MouseButtonPress && editor_.IsOpen()) {
    // The position is relative to the label, so it needs no correction for the frame around the
    // picture.
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    Guarded([&] { Image2MouseDown(at.x(), at.y()); });
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tessera
