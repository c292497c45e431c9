/*
 * Checks the per-key entity cache of TextCache: one entity per key that always shows the latest
 * text, entries dropped after ten expiry steps without a request, a colour that sticks until
 * another is given, the scale choosing the shader program, and right alignment. The cache is
 * static, so the fixture empties it before and after each test to keep entries from leaking
 * between tests.
 */
#include "app/TextCache.h"

#include <gtest/gtest.h>

#include "orvane/BitmapFont.h"
#include "orvane/BitmapFontEntity.h"
#include "orvane/Image.h"
#include "orvane/shader/BasicFont.h"
#include "shader/ScaledText.h"

namespace {

using orvane::Color;
using orvane::Point;
using orvane::TextAlignment;

class TextCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { TextCache::entityCache.clear(); }
  void TearDown() override { TextCache::entityCache.clear(); }

  // Every request in these tests shares this font, drawn from a 64 by 128 opaque white image.
  std::shared_ptr<orvane::BitmapFont> font = std::make_shared<orvane::BitmapFont>(
      std::make_shared<orvane::Image>(64, 128, 0xFFFFFFFFu), std::nullopt, std::nullopt);
};

TEST_F(TextCacheTest, OneEntityPerKeyShowingTheLatestText) {
  auto first = TextCache::get("k", "first", 5, Point(1, 2), font);
  auto second = TextCache::get("k", "second", 9, Point(1, 2), font);
  // The second request with the same key returns the same entity, not a new one, even though the
  // text and layer differ.
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->utf8Text(), "second");
  EXPECT_EQ(second->layer, 5) << "the layer counts only when the entry is made";
  EXPECT_NE(TextCache::get("other", "second", 5, Point(1, 2), font), second);
}

TEST_F(TextCacheTest, AnEntryNotAskedForInTenFramesGoesAndItsEntityIsFreed) {
  // Held only weakly so that the test itself does not keep the entity alive once the cache drops
  // it.
  std::weak_ptr<orvane::BitmapFontEntity> entity = TextCache::get("k", "text", 1, Point(0, 0), font);
  for (int frame = 1; frame <= 9; ++frame) {
    TextCache::updateExpiration();
    ASSERT_EQ(TextCache::entityCache.count("k"), 1u) << "frame " << frame;
  }
  // Asked for again after nine steps, so the count restarts: nine more steps keep it and the tenth
  // removes it.
  TextCache::get("k", "text", 1, Point(0, 0), font);
  for (int frame = 1; frame <= 9; ++frame) TextCache::updateExpiration();
  EXPECT_EQ(TextCache::entityCache.count("k"), 1u) << "a request starts the ten frames again";
  TextCache::updateExpiration();
  EXPECT_EQ(TextCache::entityCache.count("k"), 0u);
  EXPECT_TRUE(entity.expired()) << "nothing holds the dropped entity";
}

TEST_F(TextCacheTest, ColourIsAppliedOnlyWhenItChanges) {
  TextCache::get("k", "t", 1, Point(0, 0), font);
  EXPECT_TRUE(TextCache::entityCache["k"].color.equals(Color(0xFF000000u))) << "black by default";
  TextCache::get("k", "t", 1, Point(0, 0), font, Color(0xFF112233u));
  EXPECT_TRUE(TextCache::entityCache["k"].color.equals(Color(0xFF112233u)));
  TextCache::get("k", "t", 1, Point(0, 0), font);
  EXPECT_TRUE(TextCache::entityCache["k"].color.equals(Color(0xFF112233u))) << "no colour keeps the last";
}

TEST_F(TextCacheTest, AFractionalScaleSwitchesToTheScaledTextProgram) {
  // At scale 2 the entity keeps its usual font program, which is remembered here to compare with
  // later.
  auto entity = TextCache::get("k", "t", 1, Point(10, 20), font, std::nullopt, 2.0);
  auto fontProgram = entity->shaderProgram;
  EXPECT_EQ(entity->transform.getX(), 10);
  EXPECT_EQ(entity->transform.values[0], 2);
  TextCache::get("k", "t", 1, Point(10, 20), font, std::nullopt, 1.5);
  // Changing to a fractional scale on an existing entry swaps the program and rewrites the first
  // transform value.
  EXPECT_EQ(entity->shaderProgram, shader::ScaledText::getShader());
  EXPECT_EQ(entity->transform.values[0], 1.5);
  TextCache::get("k", "t", 1, Point(10, 20), font, std::nullopt, 3.0);
  // A whole scale again brings back the program seen first.
  EXPECT_EQ(entity->shaderProgram, fontProgram);

  auto fresh = TextCache::get("fresh", "t", 1, Point(0, 0), font, std::nullopt, 1.5);
  EXPECT_EQ(fresh->shaderProgram, shader::ScaledText::getShader()) << "at once on the first request";
}

TEST_F(TextCacheTest, RightAlignedTextEndsAtItsPoint) {
  auto entity = TextCache::get("k", "abc", 1, Point(100, 5), font, std::nullopt, 2.0, TextAlignment::RIGHT);
  EXPECT_GT(entity->calculatedWidth, 0);
  // The x is the point less the scaled width; a width of 10 at scale 2 puts it at 80.
  EXPECT_DOUBLE_EQ(entity->transform.getX(), 100 - entity->calculatedWidth * 2.0);
  // The same request again must not move it a second time, so the offset is taken from the point
  // and not from the current x.
  TextCache::get("k", "abc", 1, Point(100, 5), font, std::nullopt, 2.0, TextAlignment::RIGHT);
  EXPECT_DOUBLE_EQ(entity->transform.getX(), 100 - entity->calculatedWidth * 2.0) << "stays put";
}

}  // namespace
