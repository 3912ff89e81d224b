/*
 * Builds a fixed-size dialog of three panels side by side, each with a caption, a pie gauge and a
 * result text, and fills them just before it appears. The constructor creates the widgets once and
 * keeps them in three arrays that share the panel's index. On each showing FormShow takes the
 * title and captions from the message table and works out the figures, and only then is the window
 * centred.
 */
#include "shell/windows/informationwindow.h"

#include <QFrame>
#include <QLabel>
#include <QLocale>

#include "firmware/firmware.h"
#include "firmware/messagetable.h"
#include "shell/imageinformation.h"
#include "shell/windows/mainform.h"
#include "shell/windows/qttext.h"
#include "shell/windows/simplepiecontrol.h"
#include "shell/windows/windowplacement.h"

namespace tessera {

namespace {

constexpr int kMsgCaption = 278;
constexpr int kMsgPanelCaptions[3] = {275, 276, 277};
const char* const kCaptionNames[3] = {"Label1", "Label4", "Label5"};
const char* const kResultNames[3] = {"Label7", "Label10", "Label12"};

// Panels are 201 wide and start 208 apart, at 0, 208 and 416, which leaves gaps of 7. The last one
// ends at 617, the width of the window.
constexpr int kPanelWidth = 201;
constexpr int kPanelHeight = 137;
constexpr int kPanelStep = 208;
constexpr int kGaugeWidth = 136;
constexpr int kGaugeHeight = 89;
// With red lowest, the 0x80 in the highest byte is blue.
constexpr uint32_t kNavy = 0x800000;  // red in the low byte
constexpr uint32_t kWhiteValue = 0xFFFFFF;

QLabel* NewLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

TForm19::TForm19(TMainForm& main)
    : QDialog(&main, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), main_(main) {
  setObjectName(QStringLiteral("Form19"));
  setFixedSize(617, 138);
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(i * kPanelStep, 0, kPanelWidth, kPanelHeight);

    QLabel* caption = NewLabel(panel, kCaptionNames[i]);
    caption->setGeometry(8, 4, kPanelWidth - 16, 18);

    auto* gauge = new TSimplePieControl(panel);
    gauge->setObjectName(QStringLiteral("SimplePie%1").arg(i + 1));
    gauge->setGeometry((kPanelWidth - kGaugeWidth) / 2, 24, kGaugeWidth, kGaugeHeight);
    gauge->Pie().SetBasecolor(kNavy);
    gauge->Pie().SetUsedcolor(kWhiteValue);

    QLabel* result = NewLabel(panel, kResultNames[i]);
    result->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    result->setGeometry(2, kPanelHeight - 22, kPanelWidth - 4, 18);

    captions_[static_cast<size_t>(i)] = caption;
    gauges_[static_cast<size_t>(i)] = gauge;
    results_[static_cast<size_t>(i)] = result;
  }
}

void TForm19::FormShow() {
  const MessageTable& messages = main_.App().Messages;
  setWindowTitle(ToQt(messages[kMsgCaption]));
  for (int i = 0; i < 3; ++i) {
    captions_[static_cast<size_t>(i)]->setText(ToQt(messages[kMsgPanelCaptions[i]]));
  }
  // Keeps its default figures when no image is open, and the labels and gauges below are then
  // filled from those.
  ImageInformation info;
  main_.Guarded([&] {
    if (TFirmware* fw = main_.CurrentFirmware()) info = ComputeImageInformation(*fw);
  });
  const std::string separator = FromQt(QLocale().decimalPoint());
  // The order decides which panel a figure lands in, so it must match the order of the captions.
  const UsageFigure* figures[3] = {&info.Directories, &info.Files, &info.Space};
  for (int i = 0; i < 3; ++i) {
    results_[static_cast<size_t>(i)]->setText(ToQt(figures[i]->Text(separator)));
    gauges_[static_cast<size_t>(i)]->SetPosition(figures[i]->Position());
  }
}

void TForm19::showEvent(QShowEvent* event) {
  FormShow();
  CentreOnScreen(*this);
  QDialog::showEvent(event);
}

}  // namespace tessera
