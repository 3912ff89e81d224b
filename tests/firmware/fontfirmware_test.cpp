#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "firmware/fonts.h"
#include "fixtures/fontfixture.h"
#include "fixtures/loadsession.h"
#include "fixtures/pioneerimage.h"
#include "fixtures/tempdir.h"

namespace tessera {
namespace {

// A type-1 image with a file system and, in the code above its address table, two fonts.
struct ImageWithFonts {
  ImageWithFonts() {
    fixtures::PioneerImageOptions options;
    options.Type = 1;
    options.Directories = fixtures::SampleDirectories(1, {2, 1});
    const fixtures::PioneerImage image = fixtures::BuildPioneerImage(options);
    Spec.BaseAddress = image.BaseAddress;
    Spec.FileSize = image.FileSize;
    // The fonts are searched from 48 bytes past the address table.
    Spec.Start = (image.AddrTable + 4 * image.DirCount + 64) / 4 * 4;
    Spec.Fonts = {testing::MakeFont("fudemi", 18, 0, 3, 12, true),
                  testing::MakeFont("arial", 12, 10, 4, 10)};
    Built = testing::LayFontsInto(image.Bytes, Spec);
  }
  testing::FontImageSpec Spec;
  testing::BuiltImage Built;
};

class FontsOfTheOpenImage : public ::testing::Test {
 protected:
  void SetUp() override {
    session_.app.AppDir = dir_.Dir();  // no font files there
    firmware_ = session_.Open(1, image_.Built.Bytes);
    ASSERT_TRUE(firmware_->Loaded);
  }

  ImageWithFonts image_;
  testing::TempDir dir_{"fontfirmware"};
  fixtures::LoadSession session_;
  std::unique_ptr<TFirmware> firmware_;
};

TEST_F(FontsOfTheOpenImage, ReadFromTheImageOrFromTheFontFiles) {
  TMHWFont fonts;
  ASSERT_TRUE(fonts.LoadForFirmware(*firmware_));
  EXPECT_EQ(fonts.Count, 2);
  EXPECT_EQ(fonts.Origin, FontOrigin::LittleEndianImage);
  EXPECT_EQ(fonts.Fonts[1].Name, "arial");
  EXPECT_EQ(fonts.Fonts[1].Glyphs[90].Pixels, image_.Spec.Fonts[1].Glyphs[90].Pixels);
  EXPECT_TRUE(session_.prompt.Messages.empty());

  // With the option ticked the font files are read, here missing: three empty fonts, no word.
  session_.app.Usararchivosexternos1 = true;
  TMHWFont external;
  EXPECT_FALSE(external.LoadForFirmware(*firmware_));
  EXPECT_EQ(external.Count, 3);
  EXPECT_EQ(external.Origin, FontOrigin::Files);
  EXPECT_TRUE(session_.prompt.Messages.empty());
}

TEST_F(FontsOfTheOpenImage, AnImageWhoseFontsCannotBeReadSaysSo) {
  std::vector<uint8_t> bytes = image_.Built.Bytes;
  bytes[image_.Built.TableOffset] = 7;  // seven fonts
  auto firmware = session_.Open(1, bytes);
  ASSERT_TRUE(firmware->Loaded);
  TMHWFont fonts;
  EXPECT_FALSE(fonts.LoadForFirmware(*firmware));
  EXPECT_EQ(fonts.Count, 0);
  ASSERT_EQ(session_.prompt.Messages.size(), 1u);
  EXPECT_EQ(session_.prompt.Messages[0].Icon, MsgIcon::Error);
}

TEST_F(FontsOfTheOpenImage, WrittenBackUnlessTheFontFilesAreInUse) {
  TMHWFont fonts;
  ASSERT_TRUE(fonts.LoadForFirmware(*firmware_));
  std::vector<uint8_t> out(firmware_->Image.begin(),
                           firmware_->Image.begin() + firmware_->FileSize);
  const std::vector<uint8_t> before = out;
  EXPECT_TRUE(fonts.WriteToImage(*firmware_, out));
  EXPECT_EQ(out, before);

  // A glyph of "arial", written in place, grown past the bytes it was read from.
  TGlyph& g = fonts.Fonts[1].Glyphs[65];
  g.Width = 40;
  g.Pixels.assign(400, kInk);
  EXPECT_FALSE(fonts.WriteToImage(*firmware_, out));
  EXPECT_EQ(out, before);
  ASSERT_EQ(session_.prompt.Messages.size(), 1u);
  EXPECT_EQ(session_.prompt.Messages[0].Text,
            session_.app.Messages[330] + " arial-12 " + session_.app.Messages[331]);

  session_.app.Usararchivosexternos1 = true;
  EXPECT_TRUE(fonts.WriteToImage(*firmware_, out));
  EXPECT_EQ(out, before);
  EXPECT_EQ(session_.prompt.Messages.size(), 1u);
}

}  // namespace
}  // namespace tessera
