/*
 * Checks the colour picker through plain functions and small state objects, without a window: the
 * status text, the mapping between points and swatches, the result of a click and the pulsing
 * mark. Swatches are counted from 0 along each row of a four by four grid. The last test covers
 * the conversion between a 32-bit visibility mask and one flag per screen.
 */
#include "editors/colourpicker.h"

#include <gtest/gtest.h>

#include <vector>

#include "firmware/messagetable.h"

namespace tessera {
namespace {

TEST(ColourPicker, StatusTextDescribesTheSwatch) {
  MessageTable m;
  m.LoadBuiltins();
  struct Row {
    int index;
    TPaletteEntry entry;
    const char* text;
  };
  const Row rows[] = {
      {10,
       {0xFF, 0x80, 0x00, 1},
       "Color : A -- Rojo : FF -- Verde : 80 -- Azul : 00 -- Transparencia : Opaco"},
      {0,
       {1, 2, 3, 0},
       "Color : 0 -- Rojo : 01 -- Verde : 02 -- Azul : 03 -- Transparencia : Transparente 100%"},
      {15,
       {0xAB, 0xCD, 0xEF, 2},
       "Color : F -- Rojo : AB -- Verde : CD -- Azul : EF -- Transparencia : Transparente 50%"},
      // Any other mode is its value in two hexadecimal digits.
      {3, {0, 0, 0, 7}, "Color : 3 -- Rojo : 00 -- Verde : 00 -- Azul : 00 -- Transparencia : 07"},
      {4,
       {0, 0, 0, 0xC8},
       "Color : 4 -- Rojo : 00 -- Verde : 00 -- Azul : 00 -- Transparencia : C8"},
  };
  for (const Row& row : rows) EXPECT_EQ(PickerStatusText(m, row.index, row.entry), row.text);
  // The labels come from the message table of the language in use.
  m.Set(264, "Colour:");
  // Labels that were not replaced, such as "Rojo :", keep their built-in text, so each part is
  // looked up separately.
  m.Set(270, "Opaque");
  EXPECT_EQ(PickerStatusText(m, 1, {0, 0, 0, 1}),
            "Colour: 1 -- Rojo : 00 -- Verde : 00 -- Azul : 00 -- Transparencia : Opaque");
}

TEST(ColourPicker, SwatchesLieOnTheirGrid) {
  // Corners, edges and the gaps between swatches, in the pop-up's coordinates.
  struct Row {
    int x, y, swatch;
  };
  // Swatches are 20 pixels wide, start at 5 and repeat every 24, so 24 is the last pixel of the
  // first, 25 to 28 are a gap and 29 starts the next. The number is row * 4 + column: (53, 53) is
  // row 2, column 2, swatch 10.
  const Row rows[] = {{5, 5, 0},  {24, 24, 0},  {25, 5, -1},  {29, 5, 1},
                      {4, 5, -1}, {77, 77, 15}, {96, 96, 15}, {97, 96, -1},
                      {5, 29, 4}, {53, 53, 10}, {0, 0, -1},   {100, 100, -1}};
  for (const Row& row : rows) {
    EXPECT_EQ(PickerSwatchAt(row.x, row.y), row.swatch) << row.x << "," << row.y;
  }
  for (int i = 0; i < kPaletteEntries; ++i) {
    const PickerRect r = PickerSwatchRect(i);
    EXPECT_EQ(PickerSwatchAt(r.Left, r.Top), i);
    EXPECT_EQ(PickerSwatchAt(r.Left + r.Width - 1, r.Top + r.Height - 1), i);
    EXPECT_LE(r.Left + r.Width, kPickerSize);
  }
}

TEST(ColourPicker, AClickPicksTheSwatchOrKeepsTheColour) {
  ColourPickerState s({}, 5);
  // The result is the swatch number plus one: 5 gives 6, and a click on swatch 12 gives 13. A
  // click beside the swatches keeps the starting colour.
  EXPECT_EQ(s.Result(), 6);
  const PickerRect twelve = PickerSwatchRect(12);
  s.Click(twelve.Left + 3, twelve.Top + 3);
  EXPECT_EQ(s.Result(), 13);
  ColourPickerState beside({}, 5);
  beside.Click(2, 2);
  EXPECT_EQ(beside.Result(), 6);
}

TEST(ColourPicker, TheMarkPulsesBetweenBlackAndWhite) {
  MarkPulse p;
  std::vector<int> greys{p.Grey()};
  for (int i = 0; i < 20; ++i) {
    p.Tick();
    greys.push_back(p.Grey());
  }
  // Grey moves by 30 per tick and is clamped at both ends, so 240 goes to 255 and 15 goes to 0. A
  // full cycle takes 18 ticks.
  const std::vector<int> expected = {0,   30,  60,  90,  120, 150, 180, 210, 240, 255, 225,
                                     195, 165, 135, 105, 75,  45,  15,  0,   30,  60};
  EXPECT_EQ(greys, expected);
}

TEST(VisibilityMask, BoxesAndMaskCarryTheSameBits) {
  const auto bits0and31 = ScreensOfMask(0x80000001u);
  for (int n = 0; n < kScreenCount; ++n) EXPECT_EQ(bits0and31[n], n == 0 || n == 31) << n;
  for (bool b : ScreensOfMask(0)) EXPECT_FALSE(b);
  // Converting to flags and back must return the same mask, whether it is empty, full or mixed.
  for (uint32_t mask : {0u, 1u, 0x80000000u, 0xFFFFFFFFu, 0x12345678u, 0xA5A50F0Fu}) {
    EXPECT_EQ(MaskOfScreens(ScreensOfMask(mask)), mask);
  }
}

}  // namespace
}  // namespace tessera
