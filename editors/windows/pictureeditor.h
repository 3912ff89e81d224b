#pragma once

#include <QImage>
#include <QWidget>
#include <memory>

#include "editors/imagedocument.h"
#include "editors/windows/editorwindow.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace tessera {

// A picture shown pixel for pixel: scaled to the widget's size without smoothing, so that a
// display with more device pixels per pixel shows sharp squares rather than a blur.
class PixelView : public QWidget {
  Q_OBJECT

 public:
  explicit PixelView(QWidget* parent = nullptr) : QWidget(parent) {}
  void SetPicture(const Bitmap& bitmap);
  const QImage& Picture() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};

// What the image and the icon collection editors share: the picture in a panel with a margin of
// 8 pixels around it, the strip of controls under it with the palette list, and the layout that
// follows the picture's size.
class TPictureEditor : public TEditorWindow {
  Q_OBJECT

 public:
  PictureDocument& Document() const;
  PixelView* Image1() const { return image1_; }
  QComboBox* ComboBox1() const { return combo1_; }
  QFrame* Panel1() const { return panel1_; }
  QFrame* Panel2() const { return panel2_; }

  // A palette was saved: the picture is drawn again when it is the palette in use.
  void Redibuja(const std::string& paletteKey) override;
  // Draws the picture with the palette in use.
  void DrawPicture();
  // Lays the window out around the picture and sets the caption and the size labels.
  void ActualizaTamanos();

 protected:
  TPictureEditor(std::unique_ptr<PictureDocument> document, int stripWidth, int stripHeight,
                 int captionTitle);
  // The width and height labels of the window.
  void SetSizeLabels(QLabel* width, QLabel* height) {
    widthLabel_ = width;
    heightLabel_ = height;
  }
  // Another palette chosen by the user; the icon editor does not lay the window out again.
  virtual void ComboBox1Change();

 private:
  QFrame* panel1_ = nullptr;
  PixelView* image1_ = nullptr;
  QFrame* panel2_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QLabel* widthLabel_ = nullptr;
  QLabel* heightLabel_ = nullptr;
  int captionTitle_;
};

// A push button of a strip, named and placed.
QPushButton* StripButton(QWidget* parent, const char* name, int left, int top, int width);
QLabel* StripLabel(QWidget* parent, const char* name, int left, int top, int width);

}  // namespace tessera
