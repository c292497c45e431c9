/*
 * These tests check how a Color keeps four separate channels beside a packed ARGB value, with
 * hexUpdated telling whether the two still agree. set_hex re-splits the packed value into
 * channels, while a channel setter marks the packed value stale. equals compares only the
 * channels.
 */
#include "orvane/Color.h"

#include <gtest/gtest.h>

#include <array>

using orvane::Color;

// 0x80FF4020 splits into a = 0x80 = 128, r = 0xFF, g = 0x40 = 64 and b = 0x20 = 32, and
// toFloatArray orders them r, g, b, a, each divided by 255.
TEST(Color, PackedValueSplitsIntoChannelsAndFloatsAreRedGreenBlueAlpha) {
  Color c(0x80FF4020u);
  EXPECT_EQ(c.get_a(), 128u);
  EXPECT_EQ(c.get_r(), 255u);
  EXPECT_EQ(c.get_g(), 64u);
  EXPECT_EQ(c.get_b(), 32u);
  EXPECT_TRUE(c.hexUpdated);
  EXPECT_EQ(c.get_hex(), 0x80FF4020u);
  EXPECT_EQ(c.toFloatArray(), (std::array<double, 4>{1, 64 / 255.0, 32 / 255.0, 128 / 255.0}));

  EXPECT_EQ(Color().get_hex(), 0u);
  EXPECT_EQ(Color().toFloatArray(), (std::array<double, 4>{0, 0, 0, 0}));
}

TEST(Color, ChannelSettersStoreUnclampedAndMarkThePackedValueStale) {
  Color c(0xFF000000u);
  // 300 is kept as it is, outside the byte range, so its float is 300 / 255, above 1.
  EXPECT_EQ(c.set_r(300), 300u);
  EXPECT_EQ(c.get_r(), 300u);
  EXPECT_FALSE(c.hexUpdated);
  EXPECT_EQ(c.get_hex(), 0xFF000000u);
  EXPECT_DOUBLE_EQ(c.toFloatArray()[0], 300 / 255.0);

  // set_hex splits 0x01020304 again, so r becomes 0x02.
  EXPECT_EQ(c.set_hex(0x01020304u), 0x01020304u);
  EXPECT_TRUE(c.hexUpdated);
  EXPECT_EQ(c.get_r(), 2u);
  // fromHex returns the same object, so calls can be chained.
  EXPECT_EQ(&c.fromHex(0), &c);
}

// b's packed value stays stale at 0xFF000030, but its channels match a's, and that is all equals
// looks at.
TEST(Color, EqualsComparesChannelsOnly) {
  Color a(0xFF102030u);
  Color b(0xFF000030u);
  b.set_r(0x10);
  b.set_g(0x20);
  EXPECT_TRUE(a.equals(b));
  EXPECT_TRUE(a.equals(&b));
  EXPECT_FALSE(a.equals(nullptr));
  b.set_a(0xFE);
  EXPECT_FALSE(a.equals(b));
}

TEST(Color, ArgbToRgbaRotatesLeftByOneByte) {
  // The top byte moves to the bottom: 0x11223344 becomes 0x22334411.
  EXPECT_EQ(Color::ARBGtoRGBA(0x11223344u), 0x22334411u);
  EXPECT_EQ(Color::ARBGtoRGBA(0xFF000000u), 0x000000FFu);
  EXPECT_EQ(Color::ARBGtoRGBA(0x00FFFFFFu), 0xFFFFFF00u);
}

TEST(Color, SharedConstantsAreOpaqueBlackAndTransparentBlack) {
  EXPECT_EQ(Color::black.get_hex(), 0xFF000000u);
  EXPECT_EQ(Color::black.get_a(), 255u);
  EXPECT_EQ(Color::clear.get_hex(), 0u);
  EXPECT_FALSE(Color::black.equals(Color::clear));
}
