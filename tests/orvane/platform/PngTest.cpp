/*
 * Checks the PNG codec and the PixelBuffer it reads and writes. Encoding then decoding returns
 * straight RGBA unchanged, and premultiplied or bottom-up buffers are written as straight upright
 * pictures. Decode throws PngError on bad or oversized input, and the pixel accessors clip and use
 * ARGB order.
 */
#include <gtest/gtest.h>

#include "orvane/platform/Png.h"

namespace orvane::platform {
namespace {

// A 3x2 buffer with three set pixels, one of them half-transparent, so premultiplying changes its
// colour bytes.
PixelBuffer sample() {
  PixelBuffer pixels(3, 2);
  pixels.setPixel32(0, 0, 0xFFFF0000u);
  pixels.setPixel32(1, 0, 0x8000FF00u);
  pixels.setPixel32(2, 1, 0xFF0000FFu);
  return pixels;
}

TEST(Png, EncodeThenDecodeGivesTheSamePixels) {
  PixelBuffer pixels = sample();
  auto bytes = Png::encode(pixels);
  ASSERT_GT(bytes.size(), 8u);
  auto size = Png::readSize(bytes);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 3u);
  EXPECT_EQ(size->height, 2u);
  auto decoded = Png::decode(bytes);
  EXPECT_FALSE(decoded->premultiplied());
  EXPECT_EQ(decoded->rgba(), pixels.rgba());
}

TEST(Png, PremultipliedAndBottomUpPixelsAreWrittenStraightAndUpright) {
  PixelBuffer straight = sample();
  PixelBuffer stored = sample();
  stored.setPremultiplied(true);
  // Rows as GL reads them back: bottom first.
  auto& rgba = stored.rgba();
  // Each row is 3 pixels of 4 bytes, so offset 12 splits the rows. This puts row 1 first and row 0
  // after it.
  std::vector<std::uint8_t> flipped(rgba.begin() + 12, rgba.end());
  flipped.insert(flipped.end(), rgba.begin(), rgba.begin() + 12);
  PixelBuffer readBack(3, 2, flipped, true);
  // The decoded bytes equal the straight sample, so encode with true both puts the rows upright
  // and divides out alpha. Alpha 0x80 with green 0xFF survives exactly: 255·128/255 = 128, then
  // 128·255/128 = 255.
  auto decoded = Png::decode(Png::encode(readBack, true));
  EXPECT_EQ(decoded->rgba(), straight.rgba());
}

TEST(Png, RefusesGarbageAndOversizedPictures) {
  std::vector<std::uint8_t> garbage{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_FALSE(Png::readSize(garbage));
  EXPECT_FALSE(Png::readSize({}));
  EXPECT_THROW(Png::decode(garbage), PngError);
  auto bytes = Png::encode(sample());
  // The second decode argument is a pixel limit, and 3x2 = 6 pixels exceeds 5.
  EXPECT_THROW(Png::decode(bytes, 5), PngError) << "6 pixels against a limit of 5";
  // A truncated file: the header reads, the pixels do not.
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 20);
  // readSize needs only the header, so it succeeds on the cut bytes while decode throws.
  EXPECT_TRUE(Png::readSize(cut));
  EXPECT_THROW(Png::decode(cut), PngError);
}

TEST(PixelBuffer, ConvertsBetweenStraightAndPremultipliedColour) {
  PixelBuffer pixels(2, 1);
  pixels.setPixel32(0, 0, 0x80FF4020u);
  pixels.setPixel32(1, 0, 0x00FFFFFFu);
  pixels.setPremultiplied(true);
  // 0x80FF4020 is premultiplied by 128/255, so 255→128, 64→32 and 32→16, stored in RGBA order.
  // getPixel32 still answers in straight ARGB.
  EXPECT_EQ(pixels.rgba(), (std::vector<std::uint8_t>{128, 32, 16, 128, 0, 0, 0, 0}));
  EXPECT_EQ(pixels.getPixel32(0, 0), 0x80FF4020u);
  EXPECT_EQ(pixels.getPixel32(1, 0), 0u) << "nothing is divided by a zero alpha";
  pixels.setPremultiplied(false);
  EXPECT_EQ(pixels.getPixel32(0, 0), 0x80FF4020u);
}

TEST(PixelBuffer, RectangleReadsAndWritesAreClippedAndInArgbOrder) {
  PixelBuffer pixels(2, 1);
  pixels.fillRect({0, 0, 1, 1}, 0xFFFF0000u);
  pixels.fillRect({1, 0, 5, 5}, 0xFF0000FFu);
  EXPECT_EQ(pixels.getPixels({0, 0, 2, 1}), (std::vector<std::uint8_t>{0xFF, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF}));
  // A rectangle starting at x -3 with width 4 covers only column 0 after clipping: one pixel, 4
  // bytes.
  EXPECT_EQ(pixels.getPixels({-3, 0, 4, 1}).size(), 4u);
  pixels.setPixels({1, 0, 1, 1}, std::vector<std::uint8_t>{0x40, 0x10, 0x20, 0x30});
  EXPECT_EQ(pixels.getPixel32(1, 0), 0x40102030u);
  // Writes outside the buffer are ignored, and reads outside it answer 0.
  pixels.setPixel32(5, 0, 0xFFFFFFFFu);
  EXPECT_EQ(pixels.getPixel32(-1, 0), 0u);
}

}  // namespace
}  // namespace orvane::platform
