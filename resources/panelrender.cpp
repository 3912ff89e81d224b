// Drawing a panel the way the receiver shows it: each listed widget in turn with its background,
// its border and its text in the receiver fonts, or the icon or image it names.

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/bytes.h"
#include "platform/canvas.h"
#include "resources/iconlib.h"
#include "resources/image.h"
#include "resources/panel.h"

namespace tessera {

namespace {

// The corner ellipse of a rounded border.
constexpr int kCornerSize = 14;

RgbColor Colour(const PaletteEntries& palette, uint8_t index) {
  const TPaletteEntry& e = palette[index % kPaletteEntries];
  return {e.R, e.G, e.B};
}

int32_t Saturated(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// A frame of width w: the top and bottom bands over the full width, the side bands on the rows
// between. Bands wider than the rectangle reach past its edges.
void PaintFrame(Bitmap& bitmap, const Rect& rc, int w, RgbColor colour) {
  const int64_t l = rc.Left, t = rc.Top, r = rc.Right, b = rc.Bottom;
  if (b - t < 1 || r - l < 1 || w <= 0) return;
  PaintBox(bitmap, l, t, r, t + w - 1, colour);
  PaintBox(bitmap, l, b - w + 1, r, b, colour);
  PaintBox(bitmap, l, t + w, l + w - 1, b - w, colour);
  PaintBox(bitmap, r - w + 1, t + w, r, b - w, colour);
}

// A bevel of width w, light on the top and left, dark on the bottom and right, the corners
// mitred at 45 degrees: the dark bands are painted last where they meet the light ones.
void PaintBevel(Bitmap& bitmap, const Rect& rc, int w, bool raised) {
  const RgbColor light = raised ? kWhite : kBlack;
  const RgbColor dark = raised ? kBlack : kWhite;
  const int64_t l = rc.Left, t = rc.Top, r = rc.Right, b = rc.Bottom;
  const int64_t top = std::max<int64_t>(t, 0);
  const int64_t bottom = std::min<int64_t>(b, int64_t{bitmap.Height()} - 1);
  for (int64_t y = top; y <= bottom; ++y) {
    PaintRun(bitmap, y, l, l + w - 1, light);
    PaintRun(bitmap, y, r - w + 1, r, dark);
  }
  for (int64_t k = 0; k < w; ++k) PaintRun(bitmap, t + k, l + k, r - k, light);
  for (int64_t k = w - 1; k >= 0; --k) PaintRun(bitmap, b - k, l + k, r - k, dark);
}

Rect Inset(const Rect& rc, int by) {
  return {Saturated(int64_t{rc.Left} + by), Saturated(int64_t{rc.Top} + by),
          Saturated(int64_t{rc.Right} - by), Saturated(int64_t{rc.Bottom} - by)};
}

void PaintRoundedBorder(Bitmap& bitmap, const Rect& rc, const TWidgetStyle& style,
                        const PaletteEntries& palette) {
  Canvas canvas(bitmap);
  const RgbColor border = Colour(palette, style.BorderColour);
  const RgbColor fill = Colour(palette, style.FillColour);
  const int w1 = style.BorderWidth1;
  const auto shape = [&](int64_t l, int64_t t, int64_t r, int64_t b) {
    canvas.RoundRect(Saturated(l), Saturated(t), Saturated(r), Saturated(b), kCornerSize,
                     kCornerSize);
  };
  const int64_t l = rc.Left, t = rc.Top, r = rc.Right, b = rc.Bottom;
  if (w1 > 0 && !(border == fill)) {
    canvas.PenColor = border;
    canvas.BrushColor = border;
    shape(l, t, r + 1, b + 1);
    canvas.BrushColor = fill;
    shape(l + w1 - 1, t + w1 - 1, r - w1 + 2, b - w1 + 2);
  } else {
    canvas.PenColor = fill;
    canvas.BrushColor = fill;
    shape(l, t, r + 1, b + 1);
  }
}

void PaintBorder(Bitmap& bitmap, const Rect& rc, const TWidgetStyle& style,
                 const PaletteEntries& palette) {
  const int w1 = style.BorderWidth1, w2 = style.BorderWidth2;
  const RgbColor border = Colour(palette, style.BorderColour);
  switch (style.BorderType) {
    case kBorderLine:
      PaintFrame(bitmap, rc, w1, border);
      break;
    case kBorderRounded:
      PaintRoundedBorder(bitmap, rc, style, palette);
      break;
    case kBorderRaised:
    case kBorderSunken:
      if (w1 > 0) PaintBevel(bitmap, rc, w1, style.BorderType == kBorderRaised);
      break;
    case kBorderComposite1:
    case kBorderComposite2:
      if (w1 > 0 && w2 > 0) {
        const bool outerRaised = style.BorderType == kBorderComposite1;
        PaintBevel(bitmap, rc, w1, outerRaised);
        PaintFrame(bitmap, Inset(rc, w1), w2, border);
        PaintBevel(bitmap, Inset(rc, w1 + w2), w1, !outerRaised);
      }
      break;
    default:
      break;  // no border
  }
}

// Copies a 4-bit picture drawn with the palette into the rectangle from its top-left corner, as
// far as both reach; the last column of an odd width, which the rows do not store, is black.
void PaintPicture(Bitmap& bitmap, const Rect& rc, int width, int height,
                  std::span<const uint8_t> pixels, const PaletteEntries& palette) {
  const size_t rowBytes = static_cast<size_t>(width / 2);
  const int64_t rows = std::min<int64_t>(height, int64_t{rc.Bottom} - rc.Top + 1);
  const int64_t columns = std::min<int64_t>(width, int64_t{rc.Right} - rc.Left + 1);
  const int64_t x0 = std::max<int64_t>(0, -int64_t{rc.Left});
  const int64_t x1 = std::min<int64_t>(columns, int64_t{bitmap.Width()} - rc.Left);
  for (int64_t yy = std::max<int64_t>(0, -int64_t{rc.Top}); yy < rows; ++yy) {
    const int64_t y = rc.Top + yy;
    if (y >= bitmap.Height()) break;
    uint8_t* out = bitmap.ScanLine(static_cast<int>(y));
    const size_t rowStart = static_cast<size_t>(yy) * rowBytes;
    for (int64_t xx = x0; xx < x1; ++xx) {
      RgbColor c = kBlack;
      const size_t at = rowStart + static_cast<size_t>(xx / 2);
      if (static_cast<size_t>(xx) < 2 * rowBytes && at < pixels.size()) {
        const uint8_t value = xx % 2 == 0 ? pixels[at] >> 4 : pixels[at] & 15;
        c = Colour(palette, value);
      }
      uint8_t* p = out + 3 * (rc.Left + xx);
      p[0] = c.B;
      p[1] = c.G;
      p[2] = c.R;
    }
  }
}

std::string NameUpToDot(const std::string& name) { return name.substr(0, name.find('.')); }

// The icon collection and the images that the widgets of one drawing name, each found and
// decoded once.
class PanelAssets {
 public:
  explicit PanelAssets(const TMHWPanel& panel) : panel_(panel) {}

  const TMHWIconLib* Icons() {
    if (!iconsLooked_) {
      iconsLooked_ = true;
      if (TTreeNode* node = FindIconCollection()) icons_ = TMHWIconLib::Create(node);
    }
    return icons_.get();
  }

  const TMHWImage* Image(const std::string& key) {
    if (!imagesIndexed_) IndexImages();
    const auto found = imageKeys_.find(AsciiLower(key));
    if (found == imageKeys_.end()) return nullptr;
    auto& image = images_[found->second];
    if (!image.tried) {
      image.tried = true;
      image.image = TMHWImage::Create(found->second);
    }
    return image.image.get();
  }

 private:
  struct LoadedImage {
    bool tried = false;
    std::unique_ptr<TMHWImage> image;
  };

  // The first node beside the panel whose name holds the collection's name and ".ic".
  TTreeNode* FindIconCollection() const {
    const TTreeNode* node = panel_.Node();
    if (node == nullptr) return nullptr;
    TTreeNode* first =
        node->Parent() != nullptr ? node->Parent()->GetFirstChild() : node->Owner()->GetFirstNode();
    return FindChild(first, panel_.IconCollection + ".ic", false);
  }

  // The images by their names "DIR:NAME.rf4", lower-cased: the files of kind ".im" in each
  // directory below the root under that directory's name, and those one level further down
  // under their own directory's name. A later file of the same name hides an earlier one.
  void IndexImages() {
    imagesIndexed_ = true;
    const TTreeNode* node = panel_.Node();
    const TTreeNode* root = node != nullptr ? node->Owner()->GetFirstNode() : nullptr;
    if (root == nullptr) return;
    const auto add = [this](const TTreeNode* dir, TTreeNode* file) {
      if (!file->IsFile() || KindCharsOfName(file->Text()) != ".im") return;
      imageKeys_[AsciiLower(dir->Text() + ":" + NameUpToDot(file->Text()) + ".rf4")] = file;
    };
    for (TTreeNode* dir = root->GetFirstChild(); dir != nullptr; dir = dir->GetNextSibling()) {
      for (TTreeNode* c = dir->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
        if (c->IsFile()) {
          add(dir, c);
          continue;
        }
        for (TTreeNode* f = c->GetFirstChild(); f != nullptr; f = f->GetNextSibling()) add(c, f);
      }
    }
  }

  const TMHWPanel& panel_;
  bool iconsLooked_ = false;
  std::unique_ptr<TMHWIconLib> icons_;
  bool imagesIndexed_ = false;
  std::unordered_map<std::string, TTreeNode*> imageKeys_;
  std::unordered_map<const TTreeNode*, LoadedImage> images_;
};

// Where a line of text starts by the widget's justification.
int64_t LineLeft(const Rect& rc, uint8_t justification, int64_t width) {
  switch (justification) {
    case 0:
      return int64_t{rc.Left} + 2;
    case 1:
      return (int64_t{rc.Right} - rc.Left) / 2 - width / 2 + rc.Left;
    case 2:
      return int64_t{rc.Right} - width - 2;
    default:
      return rc.Left;
  }
}

void PaintLine(Bitmap& bitmap, const TMHWFont& fonts, std::string_view line, uint8_t font,
               uint32_t colour, const Rect& rc, uint8_t justification, int64_t y) {
  const int64_t x = LineLeft(rc, justification, fonts.TextWidth(line, font));
  fonts.DrawText(bitmap, line, colour, Saturated(x), Saturated(y), font, rc);
}

void PaintText(Bitmap& bitmap, const TMHWFont& fonts, std::string_view text, uint8_t font,
               uint32_t colour, const Rect& rc, uint8_t justification, bool oneLine) {
  const int64_t height = fonts.Font(font).Height;
  const int64_t centred = (int64_t{rc.Bottom} - rc.Top) / 2 - height / 2 + rc.Top;
  if (oneLine) {
    PaintLine(bitmap, fonts, text.substr(0, text.find('\n')), font, colour, rc, justification,
              centred);
    return;
  }
  // A line feed that ends the text starts no line of its own.
  const size_t lines = 1 + static_cast<size_t>(std::count(text.begin(), text.end() - 1, '\n'));
  int64_t y = lines > 1 ? int64_t{rc.Top} + 1 : centred;
  for (size_t n = 0; n < lines; ++n) {
    const size_t end = text.find('\n');
    PaintLine(bitmap, fonts, text.substr(0, end), font, colour, rc, justification, y);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    y += height;
  }
}

}  // namespace

Rect TMHWPanel::DrawingRect(int index) const {
  if (!HasWidget(index)) return {};
  const TWidget& w = Widgets[static_cast<size_t>(index)];
  int64_t dx = 0, dy = 0;
  if (RelativeCoords && index > 0) {
    dx = Widgets[0].X1;
    dy = Widgets[0].Y1;
  }
  return {Saturated(w.X1 + dx), Saturated(w.Y1 + dy), Saturated(w.X2 + dx), Saturated(w.Y2 + dy)};
}

uint8_t TMHWPanel::FindFont(int index, const TMHWFont* fonts) const {
  if (fonts == nullptr || !HasWidget(index)) return 0;
  const TWidget& w = Widgets[static_cast<size_t>(index)];
  if (w.FontIndex >= FontNames.size()) return 0;
  const int loaded = std::clamp(fonts->Count, 0, kMaxFonts);
  for (int f = 0; f < loaded; ++f) {
    const TFontRecord& record = fonts->Fonts[static_cast<size_t>(f)];
    if (record.Name == FontNames[w.FontIndex] && record.Size == w.FontSize) {
      return static_cast<uint8_t>(f);
    }
  }
  return 0;
}

namespace {

struct DrawRequest {
  uint8_t StyleIndex;
  const PaletteEntries& Palette;
  int Language;
  bool ShowIcons;
  const TMHWFont* Fonts;
};

void DrawOneWidget(const TMHWPanel& panel, Bitmap& bitmap, int index, const DrawRequest& request,
                   PanelAssets& assets) {
  const TWidget& w = panel.Widgets[static_cast<size_t>(index)];
  // A widget without any style (only a damaged file makes one) draws nothing.
  if (w.Styles.empty()) return;
  const TWidgetStyle& style =
      request.StyleIndex < w.Styles.size() ? w.Styles[request.StyleIndex] : w.Styles[0];
  const Rect rc = panel.DrawingRect(index);
  // An upside-down or back-to-front rectangle draws nothing, whichever border it has.
  if (rc.Left > rc.Right || rc.Top > rc.Bottom) return;
  if (style.BorderType != kBorderRounded) {
    PaintBox(bitmap, rc.Left, rc.Top, rc.Right, rc.Bottom,
             Colour(request.Palette, style.FillColour));
  }
  PaintBorder(bitmap, rc, style, request.Palette);

  std::string_view text = w.Variable;
  if (text.empty() && request.Language >= 0 && request.Language < kPanelLanguages) {
    text = w.Texts[static_cast<size_t>(request.Language)];
  }
  if (text.empty()) return;
  switch (w.Type) {
    case kWidgetIconBox:
      if (!request.ShowIcons) return;
      if (const TMHWIconLib* icons = assets.Icons()) {
        for (const TIconEntry& icon : icons->Icons()) {
          if (icon.Name != w.Texts[0]) continue;
          PaintPicture(bitmap, rc, icon.Width, icon.Height, icon.Data, request.Palette);
          break;
        }
      }
      return;
    case kWidgetWindow:
      if (const TMHWImage* image = assets.Image(w.Texts[0])) {
        PaintPicture(bitmap, rc, image->Width(), image->Height(),
                     std::span<const uint8_t>(image->Buffer()).subspan(TMHWImage::kHeaderSize),
                     request.Palette);
      }
      return;
    default:
      break;
  }
  if (request.Fonts == nullptr) return;
  const uint8_t font = panel.FindFont(index, request.Fonts);
  const uint32_t colour = ColorValue(Colour(request.Palette, style.TextColour));
  PaintText(bitmap, *request.Fonts, text, font, colour, rc, w.Justification,
            w.Type == kWidgetInputBox || w.Type == kWidgetEnumBox);
}

}  // namespace

void TMHWPanel::DrawWidget(tessera::Bitmap& bitmap, int index, uint8_t styleIndex,
                           const PaletteEntries& palette, int language, bool showIcons,
                           const TMHWFont* fonts) const {
  if (!HasWidget(index) || bitmap.IsIndexed()) return;
  PanelAssets assets(*this);
  DrawOneWidget(*this, bitmap, index, {styleIndex, palette, language, showIcons, fonts}, assets);
}

void TMHWPanel::Redraw(std::span<const int> list, uint8_t styleIndex, const PaletteEntries& palette,
                       int language, bool showIcons, const TMHWFont* fonts, int width, int height) {
  width = std::clamp(width, 0, tessera::Bitmap::kMaxDimension);
  height = std::clamp(height, 0, tessera::Bitmap::kMaxDimension);
  if (Bitmap.Width() != width || Bitmap.Height() != height || Bitmap.IsIndexed()) {
    Bitmap = tessera::Bitmap(width, height, 24);
  } else {
    Bitmap.Fill(kBlack);
  }
  PanelAssets assets(*this);
  const DrawRequest request{styleIndex, palette, language, showIcons, fonts};
  for (int index : list) {
    if (HasWidget(index)) DrawOneWidget(*this, Bitmap, index, request, assets);
  }
}

bool TMHWPanel::CopyBitmapTo(tessera::Bitmap& target) const {
  if (target.IsIndexed() || target.Width() < Bitmap.Width() || target.Height() < Bitmap.Height()) {
    return false;
  }
  const size_t bytes = 3 * static_cast<size_t>(Bitmap.Width());
  for (int y = 0; y < Bitmap.Height(); ++y) {
    std::copy_n(Bitmap.ScanLine(y), bytes, target.ScanLine(y));
  }
  return true;
}

}  // namespace tessera
