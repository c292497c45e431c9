/*
 * Pins the random draw to check how randomNumber turns a draw in [0, 1) into an integer from a to
 * b inclusive, then checks that a seeded run spreads evenly.
 */
#include "SW2Helpers.h"

#include <gtest/gtest.h>

#include "WorldFixture.h"

TEST(SW2Helpers, RandomNumberIsFloorOfTheScaledDraw) {
  // The draw is scaled by b - a + 1: with 0..10, 1/11 × 11 = 1 gives 1, and with 15..30, 0.5 × 16
  // = 8 gives 23.
  struct Case {
    double a, b, r;
    int expected;
  } cases[] = {
      {3, 3, 0.999, 3},   {0, 1, 0.0, 0},      {0, 1, 0.4999, 0},   {0, 1, 0.5, 1},
      {10, 20, 0.0, 10},  {10, 20, 0.9999, 20}, {15, 30, 0.5, 23},   {0, 10, 1.0 / 11 - 1e-12, 0},
      {0, 10, 1.0 / 11, 1}, {-5, 5, 0.0, -5},   {-5, 5, 0.9999, 5},
  };
  for (const Case& c : cases) {
    fixture::PinnedRandom pinned({c.r});
    EXPECT_EQ(SW2Helpers::randomNumber(c.a, c.b), c.expected) << c.a << ".." << c.b << " r " << c.r;
  }
}

TEST(SW2Helpers, RandomNumberCoversItsWholeRangeEvenly) {
  int counts[11] = {};
  orvane::Random::seed(3);
  for (int i = 0; i < 110000; ++i) {
    int n = SW2Helpers::randomNumber(0, 10);
    ASSERT_GE(n, 0);
    ASSERT_LE(n, 10);
    ++counts[n];
  }
  // 110000 draws over 11 values give 10000 each, with 600 of slack.
  for (int n : counts) EXPECT_NEAR(n, 10000, 600);
}
