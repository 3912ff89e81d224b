/*
 * Shows a document's picture at one widget pixel per picture pixel and fits the rest of the window
 * around it. Data runs from the document through DrawPicture into PixelView, which takes the
 * bitmap's size as its own; ActualizaTamanos then measures that widget, so a picture of a new size
 * must be drawn before the layout is done. A palette chosen in the list goes to the document
 * first, and drawing follows only when the document reports success.
 */
#include "editors/windows/pictureeditor.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "shell/appstate.h"
#include "shell/windows/qttext.h"

namespace tessera {

namespace {

constexpr int kPictureMargin = 8;  // on each side of the picture inside its panel
constexpr int kPanelGap = 7;       // between the picture's panel and the strip
constexpr int kWindowMargin = 4;   // around both panels in the window

}  // namespace

void PixelView::SetPicture(const Bitmap& bitmap) {
  // At least 1 by 1, so that the buffer is a valid image even for an empty bitmap. The null image
  // stored at the end is what tells paintEvent that there is nothing to draw.
  QImage image(std::max(bitmap.Width(), 1), std::max(bitmap.Height(), 1), QImage::Format_RGB888);
  image.fill(Qt::black);
  for (int y = 0; y < bitmap.Height(); ++y) {
    // Asked for again on each row because QImage pads rows to a multiple of four bytes: 5 pixels
    // take 15 bytes but the row takes 16, so a pointer running on across rows would drift.
    uchar* row = image.scanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      const RgbColor c = bitmap.PixelColor(x, y);
      row[3 * x] = c.R;
      row[3 * x + 1] = c.G;
      row[3 * x + 2] = c.B;
    }
  }
  image_ = bitmap.Width() > 0 && bitmap.Height() > 0 ? image : QImage();
  setFixedSize(std::max(bitmap.Width(), 0), std::max(bitmap.Height(), 0));
  // A picture of the same size as the last one causes no resize, so the repaint has to be asked
  // for.
  update();
}

void PixelView::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(rect(), image_);
}

QPushButton* StripButton(QWidget* parent, const char* name, int left, int top, int width) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(left, top, width, 25);
  return b;
}

QLabel* StripLabel(QWidget* parent, const char* name, int left, int top, int width) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(left, top, width, 21);
  return l;
}

// Neither draws the picture nor lays the window out: until DrawPicture and ActualizaTamanos have
// run, in that order, the view is empty and the panels have no places.
TPictureEditor::TPictureEditor(std::unique_ptr<PictureDocument> document, int stripWidth,
                               int stripHeight, int captionTitle)
    : TEditorWindow(std::move(document)), captionTitle_(captionTitle) {
  SetFixedFrame(true);
  panel1_ = new QFrame(this);
  panel1_->setObjectName(QStringLiteral("Panel1"));
  panel1_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  image1_ = new PixelView(panel1_);
  image1_->setObjectName(QStringLiteral("Image1"));
  panel2_ = new QFrame(this);
  panel2_->setObjectName(QStringLiteral("Panel2"));
  panel2_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel2_->resize(stripWidth, stripHeight);

  combo1_ = new QComboBox(panel2_);
  combo1_->setObjectName(QStringLiteral("ComboBox1"));
  combo1_->setEditable(false);
  {
    // The program's own filling runs no handler.
    const QSignalBlocker quiet(combo1_);
    for (const std::string& entry : Document().Palettes().List()) combo1_->addItem(ToQt(entry));
    // ComboBox1Change hands the box's index straight back to the document, so the entries must
    // stay in the order of the document's list.
    combo1_->setCurrentIndex(Document().Palettes().Selected());
  }
  connect(combo1_, &QComboBox::activated, this, [this] { Guarded([&] { ComboBox1Change(); }); });
}

PictureDocument& TPictureEditor::Document() const {
  return *static_cast<PictureDocument*>(TEditorWindow::Document());
}

void TPictureEditor::DrawPicture() { image1_->SetPicture(Document().Picture()); }

void TPictureEditor::ComboBox1Change() {
  if (!Document().ChoosePalette(combo1_->currentIndex())) return;
  DrawPicture();
  ActualizaTamanos();
}

void TPictureEditor::Redibuja(const std::string& paletteKey) {
  Guarded([&] {
    if (Document().Palettes().Redibuja(paletteKey)) DrawPicture();
  });
}

void TPictureEditor::ActualizaTamanos() {
  const QSize picture = image1_->size();
  panel1_->resize(picture.width() + 2 * kPictureMargin, picture.height() + 2 * kPictureMargin);
  // A 32 by 32 picture gives a panel of 48 by 48. Over a strip of 200 by 60 the window becomes 200
  // + 8 = 208 wide and 4 + 48 + 7 + 60 + 4 = 123 high, with the panel at x = 80 and the strip at x
  // = 4, y = 59.
  const int width = std::max(panel1_->width(), panel2_->width()) + 2 * kWindowMargin;
  const int height =
      kWindowMargin + panel1_->height() + kPanelGap + panel2_->height() + kWindowMargin;
  setFixedSize(width, height);
  panel1_->move(width / 2 - panel1_->width() / 2, kWindowMargin);
  panel2_->move(width / 2 - panel2_->width() / 2, panel1_->y() + panel1_->height() + kPanelGap);
  image1_->move(panel1_->width() / 2 - picture.width() / 2,
                panel1_->height() / 2 - picture.height() / 2);
  SetCaption(EditorCaption(Document().App().Messages[captionTitle_], " ", *nodoAbierto));
  // The labels stay null unless SetSizeLabels was called, so a window without them can use this
  // layout too.
  if (widthLabel_ != nullptr) widthLabel_->setText(QString::number(picture.width()));
  if (heightLabel_ != nullptr) heightLabel_->setText(QString::number(picture.height()));
}

}  // namespace tessera
