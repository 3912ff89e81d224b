/*
 * A modal keyboard on which the user clicks characters of a font into an edit line, or types them
 * there. Mouse events on the picture are caught by an event filter: a move updates the hovered
 * cell and the status text, and a press appends that cell's character. Mostrar resets the dialog,
 * builds the grid for a font and waits until it closes; AcceptedText is read after that. All ways
 * of closing meet in done, which empties the line unless the button was pressed.
 */
#include "editors/windows/virtualkeyboard.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>

#include "editors/windows/pictureeditor.h"
#include "firmware/context.h"
#include "shell/windows/qttext.h"
#include "shell/windows/windowplacement.h"

namespace tessera {

namespace {

constexpr int kMsgCaption = 162;  // "Teclado virtual"
constexpr int kMsgAccept = 163;   // "Aceptar"

// Below the grid: the edit line and the button beside it, then the status bar. A grid narrower
// than this (or none) still leaves room for both.
constexpr int kEditGap = 3;
constexpr int kEditHeight = 21;
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 23;
constexpr int kStatusHeight = 20;
constexpr int kMinimumWidth = 130;

}  // namespace

TForm12::TForm12(FormatContext& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Form12"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);

  image1_ = new PixelView(this);
  image1_->setObjectName(QStringLiteral("Image1"));
  // Without tracking, moves would arrive only while a mouse button is held down, and hovering
  // would not work.
  image1_->setMouseTracking(true);
  image1_->installEventFilter(this);

  edit1_ = new QLineEdit(this);
  edit1_->setObjectName(QStringLiteral("Edit1"));

  button1_ = new QPushButton(this);
  button1_->setObjectName(QStringLiteral("Button1"));
  // Buttons in a dialog are auto-default, so Enter in the edit line would otherwise press this one
  // and close the keyboard.
  button1_->setAutoDefault(false);
  connect(button1_, &QPushButton::clicked, this, [this] {
    // Set before accept, because accept calls done and done looks at this flag.
    keyboardAccepted_ = true;
    accept();
  });

  statusBar1_ = new QStatusBar(this);
  statusBar1_->setObjectName(QStringLiteral("StatusBar1"));
  statusBar1_->setSizeGripEnabled(false);
  statusPanel0_ = new QLabel(statusBar1_);
  statusPanel0_->setFixedWidth(120);
  statusPanel1_ = new QLabel(statusBar1_);
  statusPanel1_->setFixedWidth(50);
  statusBar1_->addWidget(statusPanel0_);
  statusBar1_->addWidget(statusPanel1_);

  Layout();
}

TForm12* TForm12::Shared(QWidget* anchor, FormatContext& app) {
  // One keyboard serves each top-level window: it is a direct child, found again on later calls
  // and deleted with that window. When one is found, the app argument is not used. With no anchor
  // each call makes a new dialog without a parent, which the caller must delete.
  QWidget* top = anchor != nullptr ? anchor->window() : nullptr;
  if (top != nullptr) {
    if (auto* existing = top->findChild<TForm12*>(QString(), Qt::FindDirectChildrenOnly)) {
      return existing;
    }
  }
  return new TForm12(app, top);
}

int TForm12::Mostrar(uint8_t Font) {
  // The dialog is used again and again, so the flag and the texts of the last use are cleared
  // first.
  keyboardAccepted_ = false;
  edit1_->clear();
  statusPanel0_->clear();
  grid_.Build(app_.CurrentFonts.get(), Font);
  image1_->SetPicture(grid_.Picture());
  // Must follow Build, as the layout takes its measures from the grid.
  Layout();

  setWindowTitle(ToQt(app_.Messages[kMsgCaption]));
  button1_->setText(ToQt(app_.Messages[kMsgAccept]));
  CentreOnScreen(*this);
  edit1_->setFocus();
  return exec();
}

std::string TForm12::AcceptedText() const { return FromQt(edit1_->text()); }

QString TForm12::StatusText() const { return statusPanel0_->text(); }

void TForm12::Layout() {
  const int imageWidth = grid_.Width();
  const int imageHeight = grid_.Height();
  // A grid of 256 by 128 puts the edit line at y = 131, 192 wide, the button at x = 194 and the
  // status bar at y = 157, in a window of 257 by 177. With a grid of 0 by 0 the width is 130 and
  // the window 131 by 49.
  const int width = std::max(imageWidth, kMinimumWidth);
  image1_->setGeometry(0, 0, imageWidth, imageHeight);
  const int editTop = imageHeight + kEditGap;
  edit1_->setGeometry(0, editTop, width - 64, kEditHeight);
  button1_->setGeometry(width - 62, editTop - 1, kButtonWidth, kButtonHeight);
  const int statusTop = editTop + kButtonHeight + kEditGap;
  statusBar1_->setGeometry(0, statusTop, width + 1, kStatusHeight);
  setFixedSize(width + 1, statusTop + kStatusHeight);
}

void TForm12::Image1MouseMove(int x, int y) {
  // When Hover returns false the picture and the status text stay as they are, which spares a
  // redraw on every small move.
  if (!grid_.Hover(x, y)) return;
  image1_->SetPicture(grid_.Picture());
  statusPanel0_->setText(ToQt(KeyboardGrid::StatusText(app_.Messages, grid_.HoveredCode())));
}

void TForm12::Image1MouseDown() {
  if (grid_.HoveredCode() < 0) return;
  // Adds to the end of the line wherever the caret is. The code is taken as a single byte and
  // converted like other text: 65 adds "A".
  edit1_->setText(edit1_->text() + ToQt(std::string(1, static_cast<char>(grid_.HoveredCode()))));
}

bool TForm12::eventFilter(QObject* watched, QEvent* event) {
  if (watched == image1_) {
    if (event->type() == QEvent::MouseMove) {
      const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
      Image1MouseMove(p.x(), p.y());
      // Handled here, so the event does not go on to the picture widget; other events, such as
      // painting, do.
      return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
      // A click where the mouse has not moved yet hovers the cell under it first.
      const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
      Image1MouseMove(p.x(), p.y());
      Image1MouseDown();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TForm12::done(int result) {
  // Closed by its title bar or Esc: the caller gets no text.
  if (!keyboardAccepted_) {
    // Typed or clicked text is dropped here, so an empty AcceptedText covers both a cancelled
    // keyboard and one accepted with nothing in it.
    edit1_->clear();
    result = QDialog::Rejected;
  }
  // The hover ends with the dialog, and the picture is set again so that it agrees with the grid.
  grid_.ClearHover();
  image1_->SetPicture(grid_.Picture());
  QDialog::done(result);
}

}  // namespace tessera
