/*
 * Renders BitmapFontEntity text through a real GL scene into a 48 by 32 image and checks single
 * pixels. The fixture font fills each cell with its own solid colour, so a pixel shows which glyph
 * cell was drawn there. Each test builds text moved by (10, 4), then draws one frame by clearing,
 * drawing, rendering and reading back.
 */
#include <gtest/gtest.h>

#include "orvane/BitmapFont.h"
#include "orvane/BitmapFontEntity.h"
#include "orvane/Image.h"
#include "orvane/Scene.h"
#include "support/GLTestContext.h"
#include "support/GridFont.h"

namespace orvane {
namespace {

using test::pixelOf;
using test::Rgba;

constexpr Rgba kBackground{0, 0, 0, 255};

// The fixture font's cells are solid colours that name them, so each drawn
// pixel tells which cell it was sampled from.
Rgba cell(int column, int row) {
  std::uint32_t c = test::gridCellColor(column, row);
  // Unpacks 0xRRGGBB into an opaque Rgba, so 0x123456 becomes {0x12, 0x34, 0x56, 255}.
  return {static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF), 255};
}

class BitmapFontEntityGLTest : public test::GLTest {
 protected:
  void SetUp() override {
    test::GLTest::SetUp();
    scene = std::make_shared<Scene>(1, 1);
    scene->setup2D(48, 32, Color(0xFF000000u));
  }
  std::shared_ptr<BitmapFontEntity> text(std::u32string s) {
    auto e = std::make_shared<BitmapFontEntity>(font, std::move(s), Color(0xFFFFFFFFu));
    // The glyphs have a front offset of 1, so the first quad starts at screen x 9.
    e->transform.translate(10, 4, 0);
    return e;
  }
  std::shared_ptr<Image> frame(const std::shared_ptr<BitmapFontEntity>& e) {
    // Clearing first keeps a frame from showing what the previous one drew.
    scene->clear();
    scene->draw(e);
    scene->render();
    return scene->toImage();
  }

  std::shared_ptr<BitmapFont> font = test::gridFont();
  std::shared_ptr<Scene> scene;
};

TEST_F(BitmapFontEntityGLTest, EachCharacterIsAQuadOfItsCellAtThePen) {
  auto image = frame(text(U"AB\nb"));
  // A's quad spans x 9 to 15.99 and y 4 to 11.99; B's starts at 14 and is
  // drawn over A's last two columns.
  EXPECT_EQ(pixelOf(*image, 9, 4), cell(0, 0));
  EXPECT_EQ(pixelOf(*image, 13, 11), cell(0, 0));
  EXPECT_EQ(pixelOf(*image, 14, 6), cell(1, 0));
  EXPECT_EQ(pixelOf(*image, 20, 6), cell(1, 0));
  // B's quad covers x 14 to 20.99, so x 21 is outside it.
  EXPECT_EQ(pixelOf(*image, 21, 6), kBackground);
  EXPECT_EQ(pixelOf(*image, 8, 6), kBackground);
  EXPECT_EQ(pixelOf(*image, 12, 3), kBackground);
  // The second line, one cell height down.
  EXPECT_EQ(pixelOf(*image, 9, 12), cell(1, 4));
  EXPECT_EQ(pixelOf(*image, 15, 19), cell(1, 4));
  // b's quad covers x 9 to 15.99 and y 12 to 19.99.
  EXPECT_EQ(pixelOf(*image, 16, 19), kBackground);
  EXPECT_EQ(pixelOf(*image, 12, 20), kBackground);
  EXPECT_EQ(test::glError(), 0u);
}

TEST_F(BitmapFontEntityGLTest, TheMaskClipsInLocalCoordinates) {
  auto e = text(U"AB");
  // Local x 0 to 5 and y 0 to 4 stay visible, which is screen x 10 to 15 and y 4 to 8.
  e->set_mask(Rectangle(0, 0, 6, 5));
  auto image = frame(e);
  EXPECT_EQ(pixelOf(*image, 9, 6), kBackground) << "local x −1";
  EXPECT_EQ(pixelOf(*image, 10, 6), cell(0, 0));
  EXPECT_EQ(pixelOf(*image, 15, 6), cell(1, 0));
  EXPECT_EQ(pixelOf(*image, 16, 6), kBackground) << "local x 6";
  EXPECT_EQ(pixelOf(*image, 12, 8), cell(0, 0));
  EXPECT_EQ(pixelOf(*image, 12, 9), kBackground) << "local y 5";
  e->set_mask(std::nullopt);
  image = frame(e);
  // Local x 8 lay outside the mask; once the mask is removed, B shows there.
  EXPECT_EQ(pixelOf(*image, 18, 6), cell(1, 0));
}

TEST_F(BitmapFontEntityGLTest, PasswordTextShowsStarsInThePoolColour) {
  auto e = text(U"");
  e->isPassword = true;
  e->setText(U"Ab");
  e->setColor(Color(0xFFFFFF00u));  // the blue channel goes
  auto image = frame(e);
  Rgba star = cell(0, 11);
  // The colour multiplies the sampled cell, so the blue channel drops to 0.
  star[2] = 0;
  EXPECT_EQ(pixelOf(*image, 10, 6), star);
  // The stars' quads start at 9 and 13 and are 6.99 wide, so the second reaches x 19.99.
  EXPECT_EQ(pixelOf(*image, 19, 6), star) << "the second star, 4 further";
  EXPECT_EQ(pixelOf(*image, 20, 6), kBackground);
}

TEST_F(BitmapFontEntityGLTest, ALongerTextAfterAShorterOneLeavesNothingBehind) {
  auto e = text(U"ABAB");
  frame(e);
  // The quad slots beyond the new text are blanked, so the earlier letters at x 14 and beyond
  // disappear.
  e->setText(U"B");
  auto image = frame(e);
  EXPECT_EQ(pixelOf(*image, 9, 6), cell(1, 0));
  EXPECT_EQ(pixelOf(*image, 18, 6), kBackground);
  EXPECT_EQ(pixelOf(*image, 26, 6), kBackground);
}

}  // namespace
}  // namespace orvane
