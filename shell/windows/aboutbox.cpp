/*
 * Builds the about box once in the constructor, with pictures painted in code and widgets at fixed
 * places, and leaves its texts empty. Each showing fills them from the message table and starts
 * the scrolling credits; hiding the box stops them. The child widgets belong to the dialog through
 * their Qt parent, so the raw pointers need no delete.
 */
#include "shell/windows/aboutbox.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

#include "shell/appstate.h"
#include "shell/configuration.h"
#include "shell/windows/qttext.h"
#include "shell/windows/scrollingcredits.h"

namespace tessera {

namespace {

// Indexes into AppState::Messages, read again at each showing.
constexpr int kMsgCaption = 50;  // "Acerca de..."
constexpr int kMsgThanks1 = 51;  // "Este programa ha sido realizado gracias a la"
constexpr int kMsgThanks2 = 52;  // "ayuda y el código ofrecido por estas personas :"
constexpr int kMsgOk = 53;       // "OK"
constexpr size_t kVersionLength = 13;

// Those who helped, one per line with an empty line between them.
QStringList CreditLines() {
  const char* const kPeople[] = {
      "Quienes describieron los receptores",
      "Quienes probaron cada firmware",
      "Quienes tradujeron los textos",
      "Quienes escribieron las tablas de instrucciones",
  };
  QStringList lines;
  // The empty QString after each name makes the blank line, so five people give ten lines before
  // the closing one.
  for (const char* person : kPeople) lines << ToQt(person) << QString();
  lines << QStringLiteral("etc...");
  return lines;
}

// A receiving dish under the sky.
QPixmap Picture(QSize size) {
  // A new QPixmap holds undefined pixels; the gradient must cover the whole of it before anything
  // else is drawn.
  QPixmap pixmap(size);
  QPainter p(&pixmap);
  QLinearGradient sky(0, 0, 0, size.height());
  sky.setColorAt(0, QColor(16, 32, 96));
  sky.setColorAt(1, QColor(96, 160, 224));
  p.fillRect(pixmap.rect(), sky);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(230, 230, 230), 3));
  p.setBrush(QColor(200, 200, 210));
  const QRectF dish(size.width() * 0.2, size.height() * 0.3, size.width() * 0.5,
                    size.height() * 0.5);
  // Qt counts these angles in sixteenths of a degree, counter-clockwise from three o'clock: the
  // chord starts at 30 degrees and spans 180, which tilts the flat side of the dish.
  p.drawChord(dish, 30 * 16, 180 * 16);
  p.drawLine(dish.center(), QPointF(dish.right() + 10, dish.top() - 5));
  p.drawLine(dish.center(), QPointF(dish.center().x(), size.height() - 6.0));
  return pixmap;
}

// The program's name on a clear ground.
QPixmap Logo(QSize size) {
  QPixmap pixmap(size);
  // Without this fill the ground behind the letters would be undefined, not transparent.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QFont font(QStringLiteral("Tahoma"));
  // Set in pixels, so the letters keep their proportion to the picture: a height of 61 gives 30.
  font.setPixelSize(size.height() / 2);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(16, 32, 96));
  p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("Tessera"));
  return pixmap;
}

QLabel* PlainLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  // Plain text keeps Qt from reading a message that holds angle brackets as markup.
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

std::string VersionOfTitle(const std::string& title) {
  const size_t v = title.find('v');
  // The search is for a small v, and substr stops at the end of a shorter title: "Tool v1.0" gives
  // "v1.0", and a title without a v gives an empty string.
  return v == std::string::npos ? std::string() : title.substr(v, kVersionLength);
}

TForm2::TForm2(AppState& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Form2"));
  setFixedSize(485, 181);
  picture_ = PlainLabel("Image1", this);
  picture_->setGeometry(2, 2, 241, 177);
  picture_->setPixmap(Picture(QSize(241, 177)));
  logo_ = PlainLabel("Image2", this);
  logo_->setGeometry(290, 4, 149, 61);
  logo_->setPixmap(Logo(QSize(149, 61)));
  version_ = PlainLabel("Label6", this);
  version_->setGeometry(440, 48, 44, 14);
  label2_ = PlainLabel("Label2", this);
  label2_->setGeometry(248, 68, 236, 14);
  label3_ = PlainLabel("Label3", this);
  label3_->setGeometry(248, 82, 236, 14);
  credits_ = new TScrollingCredits(this);
  credits_->setObjectName(QStringLiteral("ScrollingCredits1"));
  credits_->setGeometry(268, 100, 193, 45);
  credits_->SetCredits(CreditLines());
  ok_ = new QPushButton(this);
  ok_->setObjectName(QStringLiteral("Button1"));
  ok_->setGeometry(327, 150, 75, 25);
  connect(ok_, &QPushButton::clicked, this, &TForm2::Button1Click);
}

void TForm2::showEvent(QShowEvent* event) {
  // The texts are set here and not in the constructor, so a message table changed since the last
  // showing takes effect.
  setWindowTitle(ToQt(app_.Messages[kMsgCaption]));
  version_->setText(ToQt(VersionOfTitle(kMainWindowCaption)));
  label2_->setText(ToQt(app_.Messages[kMsgThanks1]));
  label3_->setText(ToQt(app_.Messages[kMsgThanks2]));
  ok_->setText(ToQt(app_.Messages[kMsgOk]));
  credits_->SetAnimate(true);
  QDialog::showEvent(event);
}

void TForm2::hideEvent(QHideEvent* event) {
  credits_->SetAnimate(false);
  QDialog::hideEvent(event);
}

void TForm2::Button1Click() {
  // accept hides the dialog, so hideEvent makes this same call once more on the way out.
  credits_->SetAnimate(false);
  accept();
}

}  // namespace tessera
