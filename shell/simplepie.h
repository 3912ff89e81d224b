#pragma once

#include <cstdint>

#include "platform/bitmap.h"

namespace tessera {

// The pie gauge of the information window: a tilted disk whose top shows a used share in one
// colour and the free rest in another, its side in darker shades of the two. It keeps a picture
// of its own size and draws it again whenever the share, a colour or the size changes; the
// control that shows it only copies the picture.
class TSimplePie {
 public:
  TSimplePie();

  int Position() const { return position_; }
  // The used share in percent; a value outside 0 to 100 is taken as the nearer end.
  void SetPosition(int position);
  // Colours as the program passes them: red in the low byte (0x00BBGGRR).
  uint32_t Basecolor() const { return basecolor_; }
  void SetBasecolor(uint32_t color);
  uint32_t Usedcolor() const { return usedcolor_; }
  void SetUsedcolor(uint32_t color);
  // The colour around the disk, the system's colour of button faces.
  void SetFacecolor(uint32_t color);

  // The shades of the side: each byte of the colour's value halved.
  uint32_t DarkBasecolor() const { return DarkTwin(basecolor_); }
  uint32_t DarkUsedcolor() const { return DarkTwin(usedcolor_); }
  static uint32_t DarkTwin(uint32_t color) { return (color >> 1) & 0x7F7F7F7Fu; }

  int Width() const { return picture_.Width(); }
  int Height() const { return picture_.Height(); }
  // A new picture of the new size, drawn at once.
  void SetBounds(int width, int height);

  const Bitmap& Picture() const { return picture_; }

 private:
  void DrawPie();

  int position_ = 64;
  uint32_t basecolor_ = 0xFF00FF;  // fuchsia
  uint32_t usedcolor_ = 0xFF0000;  // blue
  uint32_t facecolor_ = 0xC0C0C0;
  Bitmap picture_;
};

}  // namespace tessera
