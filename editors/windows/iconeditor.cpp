/*
 * Builds the window on TPictureEditor by placing its controls in the base class's strip and
 * connecting them to an IconDocument. The document holds the icons and knows which is current; the
 * window mirrors it. A change to the collection refills the list with FillIcons() and then calls
 * ShowCurrent(), while choosing another icon needs ShowCurrent() alone. Replacing, adding or
 * deleting leaves the display untouched when the document returns false.
 */
#include "editors/windows/iconeditor.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "shell/appstate.h"
#include "shell/windows/qttext.h"

namespace tessera {

namespace {

constexpr int kMsgTitle = 40;  // "Colección de iconos -"

}  // namespace

TForm5* TForm5::Create(EditorContext& context, TTreeNode* node) {
  // Open() takes a reference, so a null node has to be turned away before it is dereferenced.
  if (node == nullptr) return nullptr;
  std::unique_ptr<IconDocument> document = IconDocument::Open(context, *node);
  if (document == nullptr) return nullptr;
  return new TForm5(std::move(document));
}

TForm5::TForm5(std::unique_ptr<IconDocument> document)
    : TPictureEditor(std::move(document), 470, 116, kMsgTitle) {
  setObjectName(QStringLiteral("Form5"));
  QWidget* strip = Panel2();
  // The index follows the number in the object name, not the order of creation: Label(n) reads
  // labels_[n - 1].
  labels_[1] = StripLabel(strip, "Label2", 8, 8, 60);
  combo2_ = new QComboBox(strip);
  combo2_->setObjectName(QStringLiteral("ComboBox2"));
  combo2_->setEditable(false);
  combo2_->setGeometry(70, 8, 220, 22);
  for (int b = 0; b < 2; ++b) {
    auto* button = new QToolButton(strip);
    button->setObjectName(QStringLiteral("BitBtn%1").arg(b + 1));
    // The buttons start at x = 296 and 324, leaving 4 pixels between them.
    button->setGeometry(296 + 28 * b, 8, 24, 22);
    button->setText(b == 0 ? QStringLiteral("+") : QStringLiteral("-"));
    bitBtns_[static_cast<size_t>(b)] = button;
  }
  labels_[0] = StripLabel(strip, "Label1", 8, 34, 60);
  ComboBox1()->setGeometry(70, 34, 220, 22);
  labels_[2] = StripLabel(strip, "Label3", 360, 8, 50);
  labels_[4] = StripLabel(strip, "Label5", 412, 8, 50);
  labels_[5] = StripLabel(strip, "Label6", 360, 34, 50);
  labels_[3] = StripLabel(strip, "Label4", 412, 34, 50);
  buttons_[2] = StripButton(strip, "Button3", 8, 84, 106);
  buttons_[3] = StripButton(strip, "Button4", 122, 84, 106);
  buttons_[0] = StripButton(strip, "Button1", 236, 84, 106);
  buttons_[1] = StripButton(strip, "Button2", 350, 84, 106);
  // Label5 and Label4 stand beside the captions Label3 and Label6; CambiaIdioma() gives them no
  // text.
  SetSizeLabels(labels_[4], labels_[3]);

  connect(Button(1), &QPushButton::clicked, this, [this] { OkClicked(); });
  connect(Button(2), &QPushButton::clicked, this, [this] { CancelClicked(); });
  connect(Button(3), &QPushButton::clicked, this,
          [this] { Guarded([&] { Document().Export(); }); });
  connect(Button(4), &QPushButton::clicked, this, [this] {
    Guarded([&] {
      if (!Document().Replace()) return;
      FillIcons();
      ShowCurrent();
    });
  });
  connect(BitBtn(1), &QToolButton::clicked, this, [this] {
    Guarded([&] {
      if (!Document().NewIcon()) return;
      FillIcons();
      ShowCurrent();
    });
  });
  connect(BitBtn(2), &QToolButton::clicked, this, [this] {
    Guarded([&] {
      if (!Document().Delete()) return;
      FillIcons();
      ShowCurrent();
    });
  });
  // The activated signal comes only from a choice by the user, not from setCurrentIndex().
  connect(combo2_, &QComboBox::activated, this, [this](int index) {
    Guarded([&] {
      Document().SelectIcon(index);
      ShowCurrent();
    });
  });

  FillIcons();
  ShowCurrent();
  CambiaIdioma();
}

IconDocument& TForm5::Document() const {
  return *static_cast<IconDocument*>(TEditorWindow::Document());
}

void TForm5::FillIcons() {
  // Clearing and refilling moves the combo box's index several times; its signals stay blocked
  // until this object leaves scope.
  const QSignalBlocker quiet(combo2_);
  combo2_->clear();
  for (const std::string& name : Document().Names()) combo2_->addItem(ToQt(name));
  combo2_->setCurrentIndex(Document().Current());
}

void TForm5::ShowCurrent() {
  DrawPicture();
  ActualizaTamanos();
}

void TForm5::ComboBox1Change() {
  // Another palette changes the colours but not the size, so a redraw is enough.
  if (Document().ChoosePalette(ComboBox1()->currentIndex())) DrawPicture();
}

void TForm5::CambiaIdioma() {
  const MessageTable& m = Document().App().Messages;
  SetCaption(EditorCaption(m[kMsgTitle], " ", *nodoAbierto));
  Button(1)->setText(ToQt(m[53]));
  Button(2)->setText(ToQt(m[72]));
  Button(4)->setText(ToQt(m[73]));
  Button(3)->setText(ToQt(m[74]));
  Label(1)->setText(ToQt(m[76]));
  Label(3)->setText(ToQt(m[77]));
  Label(6)->setText(ToQt(m[78]));
  Label(2)->setText(ToQt(m[45]));
  BitBtn(1)->setToolTip(ToQt(m[80]));
  BitBtn(2)->setToolTip(ToQt(m[81]));
}

}  // namespace tessera
