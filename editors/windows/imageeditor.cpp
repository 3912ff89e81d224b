/*
 * Sets up the picture window for a single image: the constructor places the controls in the base
 * class's strip, connects them to an ImageDocument, then draws the picture and sets the texts. A
 * successful import takes the same two display steps as the constructor, DrawPicture() and
 * ActualizaTamanos().
 */
#include "editors/windows/imageeditor.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "shell/appstate.h"
#include "shell/windows/qttext.h"

namespace tessera {

namespace {

constexpr int kMsgTitle = 38;  // "Imagen -"

}  // namespace

TForm4* TForm4::Create(EditorContext& context, TTreeNode* node) {
  // Open() needs a reference, so a null node ends here.
  if (node == nullptr) return nullptr;
  std::unique_ptr<ImageDocument> document = ImageDocument::Open(context, *node);
  if (document == nullptr) return nullptr;
  return new TForm4(std::move(document));
}

TForm4::TForm4(std::unique_ptr<ImageDocument> document)
    : TPictureEditor(std::move(document), 420, 92, kMsgTitle) {
  setObjectName(QStringLiteral("Form4"));
  QWidget* strip = Panel2();
  labels_[0] = StripLabel(strip, "Label1", 8, 8, 60);
  ComboBox1()->setGeometry(70, 8, 220, 22);
  labels_[1] = StripLabel(strip, "Label2", 300, 8, 50);
  labels_[4] = StripLabel(strip, "Label5", 352, 8, 60);
  labels_[2] = StripLabel(strip, "Label3", 300, 32, 50);
  labels_[3] = StripLabel(strip, "Label4", 352, 32, 60);
  buttons_[1] = StripButton(strip, "Button2", 8, 60, 96);
  buttons_[2] = StripButton(strip, "Button3", 110, 60, 96);
  buttons_[0] = StripButton(strip, "Button1", 212, 60, 96);
  buttons_[3] = StripButton(strip, "Button4", 314, 60, 96);
  SetSizeLabels(labels_[4], labels_[3]);

  // Button 1 accepts and Button 4 cancels. CambiaIdioma() sets the captions by the same numbers,
  // so connections and texts must be changed together.
  connect(Button(1), &QPushButton::clicked, this, [this] { OkClicked(); });
  connect(Button(4), &QPushButton::clicked, this, [this] { CancelClicked(); });
  connect(Button(2), &QPushButton::clicked, this,
          [this] { Guarded([&] { Document().Export(); }); });
  connect(Button(3), &QPushButton::clicked, this, [this] {
    Guarded([&] {
      // A false result leaves the picture and the layout as they are.
      if (!Document().Import()) return;
      DrawPicture();
      ActualizaTamanos();
    });
  });

  DrawPicture();
  ActualizaTamanos();
  CambiaIdioma();
}

ImageDocument& TForm4::Document() const {
  return *static_cast<ImageDocument*>(TEditorWindow::Document());
}

void TForm4::CambiaIdioma() {
  const MessageTable& m = Document().App().Messages;
  SetCaption(EditorCaption(m[kMsgTitle], " ", *nodoAbierto));
  Button(1)->setText(ToQt(m[53]));
  Button(4)->setText(ToQt(m[72]));
  Button(3)->setText(ToQt(m[73]));
  Button(2)->setText(ToQt(m[74]));
  Label(1)->setText(ToQt(m[76]));
  Label(2)->setText(ToQt(m[77]));
  Label(3)->setText(ToQt(m[78]));
}

}  // namespace tessera
