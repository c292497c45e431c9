#include <gtest/gtest.h>

#include "orvane/BitmapFont.h"
#include "orvane/BitmapFontEntity.h"
#include "orvane/Image.h"
#include "orvane/InputField.h"
#include "orvane/Scene.h"
#include "support/GLTestContext.h"
#include "support/GridFont.h"

namespace orvane {
namespace {

using test::pixelOf;
using test::Rgba;

Rgba inverted(Rgba c) { return {255 - c[0], 255 - c[1], 255 - c[2], 255}; }

// A field at (4, 8) over the fixture font: in "ab cd" the caret positions
// lie at local x −1, 3, 7, 10, 14 and 18.
class InputFieldGLTest : public test::GLTest {
 protected:
  void SetUp() override {
    test::GLTest::SetUp();
    scene = std::make_shared<Scene>(1, 1);
    scene->setup2D(48, 24, Color(0xFF204080u));
  }
  void TearDown() override { field.reset(); }
  void makeField(std::u32string text, double width) {
    auto entity = std::make_shared<BitmapFontEntity>(font, std::move(text), Color(0xFFFFFFFFu));
    field = std::make_unique<InputField>(entity, Point(width, 8));
    field->transform.translate(4, 8, 0);
  }
  // A copy of the frame's pixels (the scene reuses its read-back image).
  std::shared_ptr<Image> frame() {
    scene->clear();
    field->update(scene.get());
    scene->render();
    auto copy = std::make_shared<Image>();
    copy->fromData(std::make_shared<platform::PixelBuffer>(*scene->toImage()->data));
    return copy;
  }

  std::shared_ptr<BitmapFont> font = test::gridFont();
  std::shared_ptr<Scene> scene;
  std::unique_ptr<InputField> field;
};

TEST_F(InputFieldGLTest, TheSelectionAndTheCaretInvertWhatLiesBeneath) {
  makeField(U"ab cd", 40);
  auto plain = frame();
  field->set_focused(true);
  field->setSelection(3, 5);  // "cd", the caret after d
  auto focused = frame();
  // The selection spans local x 10 to 18 (screen 14 to 22), the caret one
  // pixel at local 18 (screen 22); both as high as a line (screen y 8 to 16).
  for (int y : {7, 8, 15, 16}) {
    for (int x = 12; x <= 24; ++x) {
      bool inside = y >= 8 && y < 16 && x >= 14 && x <= 22;
      Rgba before = pixelOf(*plain, x, y);
      EXPECT_EQ(pixelOf(*focused, x, y), inside ? inverted(before) : before) << x << ", " << y;
    }
  }
  EXPECT_EQ(test::glError(), 0u);
}

TEST_F(InputFieldGLTest, AScrolledFieldClipsItsTextToItsSize) {
  // "ab cd ab" is 30 wide; in a field 20 wide the caret at the end scrolls
  // it by 10.
  makeField(U"ab cd ab", 20);
  ASSERT_EQ(field->scrollPosition.x, 10);
  auto image = frame();
  Rgba background{0x20, 0x40, 0x80, 255};
  EXPECT_EQ(pixelOf(*image, 3, 10), background) << "local x 9 lies left of the field";
  Rgba c = pixelOf(*image, 4, 10);
  EXPECT_NE(c, background) << "local x 10: c";
  EXPECT_EQ(pixelOf(*image, 23, 10), pixelOf(*image, 22, 10)) << "b's quad still inside";
  EXPECT_EQ(pixelOf(*image, 24, 10), background) << "the field's right edge";
  EXPECT_EQ(pixelOf(*image, 10, 16), background) << "below the line";
}

}  // namespace
}  // namespace orvane
