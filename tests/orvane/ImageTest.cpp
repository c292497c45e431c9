/*
 * Checks Image without GL: sizes, pixel reads and writes with and without alpha, the byte layout
 * of getPixels, the texture clip of toEntity, and the shared white pixel.
 */
#include <gtest/gtest.h>

#include "orvane/Entity.h"
#include "orvane/Image.h"

namespace orvane {
namespace {

// Images made from pixels need no GL until they are drawn.
TEST(Image, SizesAreWholeAndPositiveAndWidthZeroIsEmpty) {
  Image empty;
  EXPECT_EQ(empty.width, 0u);
  EXPECT_FALSE(empty.rectangle.has_value());
  EXPECT_FALSE(empty.imageLoaded);
  Image odd(-3.7, 2.2);
  // Sizes are taken as whole positive numbers: -3.7 by 2.2 gives 3 by 2, and 24 bytes are 3 × 2
  // pixels of 4 bytes.
  EXPECT_EQ(odd.width, 3u);
  EXPECT_EQ(odd.height, 2u);
  EXPECT_TRUE(odd.imageLoaded);
  EXPECT_EQ(odd.getPixels(), std::vector<std::uint8_t>(24, 0));
}

TEST(Image, PixelReadsFloorPositionsAndDropTheAlphaByte) {
  Image image(2, 2, 0x80FF0000u);
  EXPECT_EQ(image.getPixel(0, 0), 0xFF0000u);
  image.setPixel(1, 0, 0xFF00FF00u);
  // Positions are floored, so (1.9, 0.2) reads pixel (1, 0); positions outside the image read 0.
  EXPECT_EQ(image.getPixel(1.9, 0.2), 0x00FF00u);
  EXPECT_EQ(image.getPixel(-0.5, 0), 0u);
  EXPECT_EQ(image.getPixel(2, 0), 0u);
}

TEST(Image, WritesWithAndWithoutAlpha) {
  Image image(1, 1, 0xFFFFFFFFu);
  image.dirtyBuffer = image.dirtyRender = false;
  // With false the alpha is kept; either write marks the buffer and the render dirty.
  image.setPixel(0, 0, 0x00123456u, false);
  EXPECT_EQ(image.getPixels()[0], 0xFF) << "keeps its alpha";
  EXPECT_EQ(image.getPixel(0, 0), 0x123456u);
  EXPECT_TRUE(image.dirtyBuffer && image.dirtyRender);
  image.setPixel(0, 0, 0x00123456u);
  EXPECT_EQ(image.getPixels()[0], 0x00);

  // With no rectangle the fill covers the whole image; false again keeps the alpha byte.
  image.fillRect(std::nullopt, 0x0000FF00u, false);
  EXPECT_EQ(image.getPixels(), (std::vector<std::uint8_t>{0xFF, 0, 0xFF, 0}));
  image.fillRect(std::nullopt, 0x0000FF00u);
  EXPECT_EQ(image.getPixels()[0], 0x00);
}

TEST(Image, GetPixelsListsRowsTopDown) {
  Image image(2, 1);
  image.setPixel(0, 0, 0xFFFF0000u).setPixel(1, 0, 0xFF0000FFu);
  // Alpha, red, green, blue per pixel, left to right along each row.
  EXPECT_EQ(image.getPixels(), (std::vector<std::uint8_t>{0xFF, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF}));
}

TEST(Image, ToEntityClipsTheWholeImageFromItsCorner) {
  auto image = std::make_shared<Image>(16, 8);
  auto entity = image->toEntity();
  // 24 values: six vertices of x, y, width, height.
  EXPECT_EQ(entity->getAttrib("texClip")->value->size(), 24u);
  EXPECT_EQ(*entity->uniforms.find("texSize"), (std::vector<double>{16, 8}));
  // The entity sits at half the image size, 8 by 4.
  EXPECT_EQ(entity->transform.getX(), 8);
  EXPECT_EQ(entity->transform.getY(), 4);
  auto flipped = image->toEntity(std::nullopt, false, true);
  // Flipped, the clip starts at the bottom row, y = 8, with a height of -8.
  EXPECT_EQ(std::vector<double>(flipped->getAttrib("texClip")->value->begin(),
                                flipped->getAttrib("texClip")->value->begin() + 4),
            (std::vector<double>{0, 8, 16, -8}));
}

TEST(Image, TheWhitePixelIsShared) {
  auto white = Image::getWhitePixel();
  // Each call returns the same shared image.
  EXPECT_EQ(white, Image::getWhitePixel());
  EXPECT_EQ(white->getPixel(0, 0), 0xFFFFFFu);
  EXPECT_TRUE(white->data->premultiplied());
}

}  // namespace
}  // namespace orvane
