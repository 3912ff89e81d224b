/*
 * Connects the widgets of the compare window to a FirmwareComparison, which holds the two paths,
 * does the comparing and hands back the report line by line. A path enters by the pick button or,
 * when typed, as its box loses the focus; both ways end in EnableCompare, which sets the state of
 * the compare button. Picking, comparing and saving run inside the main window's Guarded. Showing
 * the window resets boxes, paths and report, and closing it drops the loaded trees.
 */
#include "shell/windows/comparewindow.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "shell/maincommands.h"
#include "shell/windows/mainform.h"
#include "shell/windows/qttext.h"
#include "shell/windows/windowplacement.h"

namespace tessera {

namespace {

constexpr int kMsgFirmware1 = 335;
constexpr int kMsgFirmware2 = 336;
constexpr int kMsgCompare = 337;
constexpr int kMsgSaveReport = 338;

}  // namespace

TForm21::TForm21(TMainForm& main)
    : QDialog(&main, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      main_(main),
      comparison_(main.App()) {
  setObjectName(QStringLiteral("Form21"));
  setFixedSize(487, 413);

  const auto label = [this](const char* name, int y) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(6, y + 3, 74, 16);
    return l;
  };
  const auto edit = [this](const char* name, int y) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(80, y, 248, 22);
    // The dialog watches its boxes from outside: eventFilter sees their FocusOut and so needs no
    // subclass of QLineEdit.
    e->installEventFilter(this);
    return e;
  };
  const auto pick = [this](const char* name, int y) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    b->setGeometry(332, y, 24, 22);
    return b;
  };
  const auto button = [this](const char* name, int y) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default, so Enter in a path box would otherwise press one
    // of them.
    b->setAutoDefault(false);
    // One pixel higher than its row, which centres the 24 high button on the 22 high box.
    b->setGeometry(360, y - 1, 124, 24);
    return b;
  };
  label1_ = label("Label1", 4);
  edit1_ = edit("Edit1", 4);
  pick1_ = pick("BitBtn1", 4);
  compare_ = button("Button1", 4);
  label2_ = label("Label2", 28);
  edit2_ = edit("Edit2", 28);
  pick2_ = pick("BitBtn2", 28);
  save_ = button("Button2", 28);
  compare_->setEnabled(false);

  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(QStringLiteral("Memo1"));
  memo_->setReadOnly(true);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setGeometry(2, 51, 484, 362);

  // Has to be set before the first Compare, as this is how the report reaches the text box.
  // Capturing this is sound because comparison_ is a member and dies with the window.
  comparison_.OnLine = [this](const std::string& line) { AddReportLine(line); };
  connect(pick1_, &QToolButton::clicked, this, [this] { BitBtnClick(1); });
  connect(pick2_, &QToolButton::clicked, this, [this] { BitBtnClick(2); });
  connect(compare_, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(save_, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TForm21::FormShow() {
  const AppState& app = main_.App();
  memo_->clear();
  edit1_->clear();
  edit2_->clear();
  // Clearing the boxes does not touch the paths, which change on a pick or a loss of focus;
  // without this the last pair would stay behind empty boxes.
  comparison_.Paths = {};
  compare_->setEnabled(false);
  setWindowTitle(ToQt(TextOfCommand(Command::CompareFirmwares, app.MainWindowTexts).Hint));
  label1_->setText(ToQt(app.Messages[kMsgFirmware1]));
  label2_->setText(ToQt(app.Messages[kMsgFirmware2]));
  compare_->setText(ToQt(app.Messages[kMsgCompare]));
  save_->setText(ToQt(app.Messages[kMsgSaveReport]));
}

void TForm21::BitBtnClick(int n) {
  main_.Guarded([&] {
    // n counts the boxes from 1 and Paths from 0, so box 2 works on Paths[1].
    comparison_.PickFile(n - 1);
    // The box is written from the stored path, so the two agree whether or not the pick changed
    // it.
    Edit(n)->setText(PathToQt(comparison_.Paths[static_cast<size_t>(n - 1)]));
  });
  EnableCompare();
}

void TForm21::EditExit(int n) {
  // Typed text becomes the path here, not at each key, so the button's state follows when the box
  // is left.
  comparison_.Paths[static_cast<size_t>(n - 1)] = PathFromQt(Edit(n)->text());
  EnableCompare();
}

void TForm21::EnableCompare() { compare_->setEnabled(comparison_.CompareEnabled()); }

void TForm21::AddReportLine(const std::string& line) {
  memo_->appendPlainText(ToQt(line));
  // The report grows while the comparison runs, which handles no events meanwhile.
  memo_->viewport()->repaint();
}

void TForm21::Button1Click() {
  memo_->clear();
  main_.Guarded([&] { comparison_.Compare(); });
}

void TForm21::Button2Click() {
  main_.Guarded([&] { comparison_.SaveReport(); });
}

void TForm21::done(int result) {
  // The two images go with the window; the next showing compares afresh.
  comparison_.ClearTrees();
  QDialog::done(result);
}

void TForm21::showEvent(QShowEvent* event) {
  // The reset and the centring come before the base class call, with the new captions already in
  // place.
  FormShow();
  CentreOnScreen(*this);
  QDialog::showEvent(event);
}

bool TForm21::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == edit1_) EditExit(1);
    if (watched == edit2_) EditExit(2);
  }
  // The event is passed on, so the box still does its own work on losing the focus, such as hiding
  // the cursor.
  return QDialog::eventFilter(watched, event);
}

}  // namespace tessera
