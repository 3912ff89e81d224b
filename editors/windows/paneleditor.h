#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "editors/paneldocument.h"
#include "editors/windows/editorwindow.h"
#include "resources/selectionframe.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class QTimer;

namespace tessera {

class TForm13;

// The 576 x 486 canvas: shows the picture pixel for pixel and hands its mouse events on, in
// canvas pixels.
class PanelCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit PanelCanvas(QWidget* parent = nullptr);
  void SetPicture(const Bitmap& bitmap);
  const QImage& Picture() const { return image_; }

  std::function<void(QMouseEvent*)> OnPress;
  std::function<void(QMouseEvent*)> OnMove;
  std::function<void(QMouseEvent*)> OnRelease;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage image_;
};

// The panel editor: the canvas with the panel as the receiver draws it, the lists that choose
// what is drawn (screen, widget, language, style, palette), the widget operations and the
// property pages of the panel and of the selected widget; widgets are moved and resized with the
// mouse.
//
// The program fills its own controls. Text fields, ticks, track bars and the memo report a change
// made by the program as they report the user's (their handlers run and check Loading); lists
// report only the user's choice (activated, or the edit line's textEdited for editable lists).
class TForm9 : public TEditorWindow {
  Q_OBJECT

 public:
  // The window of a panel node; null after an error box when the node holds no panel.
  static TForm9* Create(EditorContext& context, TTreeNode* node, TForm13* visibility);

  PanelDocument& Document() const;
  void CambiaIdioma() override;
  void Redibuja(const std::string& paletteKey) override;
  void RedibujaImagen(const std::string& imageKey) override;
  void RedibujaIcono(const std::string& iconKey) override;

  PanelCanvas* Image1() const { return image1_; }
  QTimer* Timer1() const { return timer1_; }
  QPushButton* Button(int n) const { return buttons_[static_cast<size_t>(n)]; }
  QComboBox* ComboBox(int n) const { return combos_[static_cast<size_t>(n)]; }
  QLineEdit* Edit(int n) const { return edits_[static_cast<size_t>(n)]; }
  QCheckBox* CheckBox(int n) const { return checks_[static_cast<size_t>(n)]; }
  QSlider* TrackBar(int n) const { return tracks_[static_cast<size_t>(n)]; }
  QPlainTextEdit* Memo1() const { return memo1_; }
  QPushButton* BitBtn(int n) const { return bitBtns_[static_cast<size_t>(n)]; }
  QTabWidget* PageControl1() const { return pages_; }
  QLabel* CoordinateLabel(int n) const { return hexLabels_[static_cast<size_t>(n)]; }
  const TBordeAnimado* Frame() const { return frame_.get(); }
  const CanvasGesture& Gesture() const { return gesture_; }

  // The frame's animation step (the 250 ms timer's handler).
  void Timer1Timer();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  TForm9(std::unique_ptr<PanelDocument> document, TForm13* visibility);
  void BuildControls();
  void Connect();

  // Drawing.
  std::vector<int> DrawList() const;
  void FullRedraw(bool placeFrame);
  void PlaceFrame();
  void Restore();
  void ActualizaElem();
  void DibujaRejilla();
  void Show();

  // Filling the controls; every one runs with Loading set by its caller or itself.
  void FillPanelPage();
  void FillScreens();
  void FillWidgetList();
  void MuestraDatosElemento();
  void MuestraPosicion(int widget);
  void MuestraEstilo(int widget);
  void FillStyleList(int select);

  // Handlers.
  void Image1MouseDown(QMouseEvent* e);
  void Image1MouseMove(QMouseEvent* e);
  void Image1MouseUp(QMouseEvent* e);
  void ComboBox1Change();
  void ComboBox2Change();
  void CoordinateChange(CoordinateField field, QLineEdit* edit, const char* defaultText);
  bool NumberFilter(QLineEdit* edit, const char* defaultText, bool hex);
  void CommitPending();
  void Button3Click();
  void Button4Click();
  void Button6Click();
  void Button7Click();
  void Button5Click();
  void ColourClick(int which);
  void BitBtn1Click();
  // Removes excess characters from the memo, those before the caret first.
  void CutMemoToLimit(size_t excess);
  void AnadeTamanos();
  void ComboBox11Change();
  void ComboBox12Change();
  void NewStyle();
  void DeleteStyle();
  TWidget* Selected();
  TWidgetStyle* SelectedStyle();

  TForm13* visibility_;
  PanelCanvas* image1_ = nullptr;
  QTimer* timer1_ = nullptr;
  QTabWidget* pages_ = nullptr;
  QPlainTextEdit* memo1_ = nullptr;
  std::array<QPushButton*, 8> buttons_{};
  std::array<QComboBox*, 19> combos_{};
  std::array<QLineEdit*, 16> edits_{};
  std::array<QCheckBox*, 16> checks_{};
  std::array<QSlider*, 4> tracks_{};
  std::array<QPushButton*, 7> bitBtns_{};
  std::array<QLabel*, 4> hexLabels_{};
  QLabel* textLabel_ = nullptr;
  int textMsg_ = 48;  // the text area's label: "Texto :", "Panel :", "Icono :" or "Imagen :"
  std::vector<std::pair<QLabel*, int>> labels_;
  std::vector<std::pair<QGroupBox*, int>> groups_;
  Bitmap picture_{kPanelWidth, kPanelHeight, 24};
  std::unique_ptr<TBordeAnimado> frame_;
  CanvasGesture gesture_;
};

}  // namespace tessera
