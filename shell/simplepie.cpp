/*
 * Keeps a pie gauge's picture in step with its state: each setter stores its value and then
 * redraws everything through DrawPie.
 */
#include "shell/simplepie.h"

#include <algorithm>

#include "platform/piedraw.h"

namespace tessera {

namespace {

constexpr int kStartWidth = 128;
constexpr int kStartHeight = 64;

}  // namespace

// Member defaults are already set, so the first picture shows 64 percent.
TSimplePie::TSimplePie() { SetBounds(kStartWidth, kStartHeight); }

void TSimplePie::SetPosition(int position) {
  position_ = std::clamp(position, 0, 100);
  DrawPie();
}

void TSimplePie::SetBasecolor(uint32_t color) {
  basecolor_ = color;
  DrawPie();
}

void TSimplePie::SetUsedcolor(uint32_t color) {
  usedcolor_ = color;
  DrawPie();
}

void TSimplePie::SetFacecolor(uint32_t color) {
  facecolor_ = color;
  DrawPie();
}

void TSimplePie::SetBounds(int width, int height) {
  // Replaces the old drawing, so DrawPie must follow; negative sizes become 0.
  picture_ = Bitmap(std::clamp(width, 0, Bitmap::kMaxDimension),
                    std::clamp(height, 0, Bitmap::kMaxDimension), 24);
  DrawPie();
}

void TSimplePie::DrawPie() {
  PieColors colors;
  colors.Face = ColorFromValue(facecolor_);
  colors.Base = ColorFromValue(basecolor_);
  colors.BaseDark = ColorFromValue(DarkBasecolor());
  colors.Used = ColorFromValue(usedcolor_);
  // The default 0xFF0000 shifts to 0x7F8000, and the mask leaves 0x7F0000.
  colors.UsedDark = ColorFromValue(DarkUsedcolor());
  DrawPieGauge(picture_, position_, colors);
}

}  // namespace tessera
