/*
 * Shows the 16 entries of a palette document as clickable swatches and writes the user's choices
 * back to it. The constructor builds the controls first and then calls the three fill methods,
 * which put colours, mode labels and translated texts into them; later refreshes reuse the same
 * controls. Mouse presses on a swatch arrive through the event filter, which sends a left press to
 * the colour dialog and a right press to the swatch's menu. Menu items and buttons change the
 * document inside Guarded and then refresh what that may have altered.
 */
#include "editors/windows/paletteeditor.h"

#include <QColorDialog>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include "shell/appstate.h"
#include "shell/windows/qttext.h"

namespace tessera {

namespace {

constexpr int kMsgTitle = 34;
// Entry i takes message 55 + i, so the sixteen names must stay consecutive: entry 15 reads message
// 70, just before the bevel hint.
constexpr int kMsgFirstColourName = 55;  // "Color 0" ... "Color F"
constexpr int kMsgBevelHint = 71;
constexpr int kMsgButtons[4] = {53, 72, 73, 74};  // OK, Cancelar, Importar..., Exportar...
constexpr int kMsgFirstMode = 207;                // "Modo 00 : Transparente 100%" ... "Modo 05"

constexpr int kSwatchSize = 32;

// The names of the mode menu items: those of the first swatch's menu, then numbered ones.
QString ModeItemName(int k) {
  static const char* const kFirst[PaletteDocument::kModesPerMenu] = {
      "Modo00Transparente1", "Modo01Opaco1001", "Modo02Opaco501", "Modo031", "Modo041", "Modo051"};
  if (k < PaletteDocument::kModesPerMenu) return QString::fromLatin1(kFirst[k]);
  // With six modes per menu, k = 6 (second swatch, first mode) becomes MenuItem1 and k = 95
  // becomes MenuItem90.
  return QStringLiteral("MenuItem%1").arg(k - PaletteDocument::kModesPerMenu + 1);
}

// Colours the label through its Window role, which shows because the constructor turned on
// autoFillBackground for the swatches.
void PaintSwatch(QLabel* swatch, const TPaletteEntry& e) {
  QPalette pal = swatch->palette();
  pal.setColor(QPalette::Window, QColor(e.R, e.G, e.B));
  swatch->setPalette(pal);
}

}  // namespace

TForm3* TForm3::Create(EditorContext& context, TTreeNode* node) {
  if (node == nullptr) return nullptr;
  std::unique_ptr<PaletteDocument> document = PaletteDocument::Open(context, *node);
  if (document == nullptr) return nullptr;
  return new TForm3(std::move(document));
}

TForm3::TForm3(std::unique_ptr<PaletteDocument> document) : TEditorWindow(std::move(document)) {
  setObjectName(QStringLiteral("Form3"));
  SetFixedFrame(true);
  setFixedSize(421, 181);

  bevel_ = new QFrame(this);
  bevel_->setObjectName(QStringLiteral("Bevel1"));
  bevel_->setFrameStyle(QFrame::Box | QFrame::Sunken);
  bevel_->setGeometry(4, 4, 413, 146);

  for (int i = 0; i < kPaletteEntries; ++i) {
    // Eight swatches to a row, 52 pixels apart: entry 9 is second in the lower row, at left 12 +
    // 52 * 1 = 64 and top 84.
    const int left = 12 + 52 * (i % 8);
    const int top = i < 8 ? 12 : 84;
    auto* swatch = new QLabel(this);
    swatch->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
    swatch->setGeometry(left, top, kSwatchSize, kSwatchSize);
    swatch->setFrameStyle(QFrame::Panel | QFrame::Raised);
    swatch->setAutoFillBackground(true);
    // A QLabel has no clicked signal, so eventFilter watches its mouse presses.
    swatch->installEventFilter(this);
    panels_[static_cast<size_t>(i)] = swatch;

    auto* name = new QLabel(this);
    name->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    name->setGeometry(left - 8, top + kSwatchSize + 2, 48, 14);
    name->setAlignment(Qt::AlignHCenter);
    names_[static_cast<size_t>(i)] = name;

    auto* mode = new QLabel(this);
    mode->setObjectName(QStringLiteral("Label%1").arg(i + 17));
    mode->setGeometry(left - 8, top + kSwatchSize + 16, 48, 14);
    mode->setAlignment(Qt::AlignHCenter);
    modes_[static_cast<size_t>(i)] = mode;

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu%1").arg(i + 1));
    for (int m = 0; m < PaletteDocument::kModesPerMenu; ++m) {
      // Items are numbered across the menus: entry 2, mode 3 is k = 6 * 2 + 3 = 15. The lambda
      // copies k, since the loop variable is gone when the item is triggered.
      const int k = PaletteDocument::kModesPerMenu * i + m;
      auto* item = new QAction(menu);
      item->setObjectName(ModeItemName(k));
      menu->addAction(item);
      connect(item, &QAction::triggered, this, [this, k] {
        Guarded([&] {
          Document().ModeHandler(k);
          EtiqModos();
        });
      });
      modeItems_[static_cast<size_t>(k)] = item;
    }
    menus_[static_cast<size_t>(i)] = menu;
  }

  for (int b = 0; b < 4; ++b) {
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("Button%1").arg(b + 1));
    button->setGeometry(12 + 104 * b, 153, 96, 25);
    buttons_[static_cast<size_t>(b)] = button;
  }
  connect(Button(1), &QPushButton::clicked, this, [this] { OkClicked(); });
  connect(Button(2), &QPushButton::clicked, this, [this] { CancelClicked(); });
  connect(Button(3), &QPushButton::clicked, this, [this] {
    Guarded([&] {
      if (Document().Import()) {
        ColorPaneles();
        EtiqModos();
      }
    });
  });
  connect(Button(4), &QPushButton::clicked, this,
          [this] { Guarded([&] { Document().Export(); }); });

  ColorDialog1 = [this](RgbColor& colour) {
    const QColor chosen = QColorDialog::getColor(QColor(colour.R, colour.G, colour.B), this);
    // A cancelled dialog returns an invalid colour; the caller's colour then stays untouched.
    if (!chosen.isValid()) return false;
    colour = {static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
              static_cast<uint8_t>(chosen.blue())};
    return true;
  };

  // These calls use the controls without null checks, so they must follow the building of all of
  // them.
  ColorPaneles();
  EtiqModos();
  CambiaIdioma();
}

PaletteDocument& TForm3::Document() const {
  return *static_cast<PaletteDocument*>(TEditorWindow::Document());
}

void TForm3::ColorPaneles() {
  for (int i = 0; i < kPaletteEntries; ++i) {
    PaintSwatch(panels_[static_cast<size_t>(i)], Document().Entries()[static_cast<size_t>(i)]);
  }
}

void TForm3::EtiqModos() {
  for (int i = 0; i < kPaletteEntries; ++i) {
    modes_[static_cast<size_t>(i)]->setText(ToQt(Document().ModeLabel(i)));
  }
}

void TForm3::CambiaIdioma() {
  const MessageTable& m = Document().App().Messages;
  SetCaption(EditorCaption(m[kMsgTitle], " ", *nodoAbierto));
  for (int i = 0; i < kPaletteEntries; ++i) {
    names_[static_cast<size_t>(i)]->setText(ToQt(m[kMsgFirstColourName + i]));
  }
  bevel_->setToolTip(ToQt(m[kMsgBevelHint]));
  for (int b = 0; b < 4; ++b) buttons_[static_cast<size_t>(b)]->setText(ToQt(m[kMsgButtons[b]]));
  EtiqModos();
  for (int k = 0; k < PaletteDocument::kModeHandlerCount; ++k) {
    // The remainder drops the entry and leaves the mode: item 15 shows message 207 + 3 = 210.
    modeItems_[static_cast<size_t>(k)]->setText(
        ToQt(m[kMsgFirstMode + k % PaletteDocument::kModesPerMenu]));
  }
}

void TForm3::PanelClick(int n) {
  const int entry = n - 1;
  // n counts from 1, entries from 0. A number outside the palette makes at() throw before the
  // dialog opens.
  const TPaletteEntry& e = Document().Entries().at(static_cast<size_t>(entry));
  RgbColor colour{e.R, e.G, e.B};
  // An emptied ColorDialog1 counts as a cancelled dialog, since calling an empty std::function
  // would throw.
  if (!ColorDialog1 || !ColorDialog1(colour)) return;
  Document().SetColour(entry, ColorValue(colour));
  // Painted from the document's entry rather than from the chosen colour, so the swatch shows what
  // was stored.
  PaintSwatch(panels_[static_cast<size_t>(entry)],
              Document().Entries()[static_cast<size_t>(entry)]);
}

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
  for (int i = 0; i < kPaletteEntries; ++i) {
    if (watched != panels_[static_cast<size_t>(i)]) continue;
    if (event->type() == QEvent::MouseButtonPress) {
      auto* press = static_cast<QMouseEvent*>(event);
      if (press->button() == Qt::LeftButton) {
        Guarded([&] { PanelClick(i + 1); });
        return true;
      }
      if (press->button() == Qt::RightButton) {
        // popup returns at once; the chosen item's triggered signal does the rest.
        menus_[static_cast<size_t>(i)]->popup(press->globalPosition().toPoint());
        return true;
      }
    }
    // The swatch is found but the event is not one handled here, so it goes on to the base class.
    break;
  }
  return TEditorWindow::eventFilter(watched, event);
}

}  // namespace tessera
