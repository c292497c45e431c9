/*
 * Checks randomNumber against pinned and seeded draws, and dateString for both a calendar date and
 * a time in milliseconds.
 */
#include "app/SW2Helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "src/world/WorldFixture.h"

// Every case matches floor(a + r × (b − a + 1)): for 15..30 at r 0.5, 15 + 0.5 × 16 = 23; in
// 0..10, an r just under 1/11 gives 0 and exactly 1/11 gives 1.
TEST(SW2Helpers, RandomNumberIsFloorOfTheScaledDraw) {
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
  // Seed 3 fixes the draws. 110000 draws over 11 values expect 10000 each, within 600.
  int counts[11] = {};
  orvane::Random::seed(3);
  for (int i = 0; i < 110000; ++i) {
    int n = SW2Helpers::randomNumber(0, 10);
    ASSERT_GE(n, 0);
    ASSERT_LE(n, 10);
    ++counts[n];
  }
  for (int n : counts) EXPECT_NEAR(n, 10000, 600);
}

TEST(SW2Helpers, DateStringNamesTheMonthAndLeavesTheDayUnpadded) {
  struct Case {
    int year, month, day;
    const char* expected;
  } cases[] = {
      {2024, 1, 5, "Jan. 5, 2024"}, {1999, 12, 31, "Dec. 31, 1999"}, {2020, 5, 1, "May 1, 2020"},
      {2021, 6, 30, "June 30, 2021"}, {2021, 7, 4, "July 4, 2021"}, {2022, 9, 9, "Sep. 9, 2022"},
  };
  for (const Case& c : cases) {
    std::tm date{};
    date.tm_year = c.year - 1900;
    date.tm_mon = c.month - 1;
    date.tm_mday = c.day;
    EXPECT_EQ(SW2Helpers::dateString(date), c.expected);
    // The same day as stored in the world list: local noon in milliseconds.
    date.tm_hour = 12;
    // -1 lets mktime decide whether daylight saving applies on that day.
    date.tm_isdst = -1;
    double ms = static_cast<double>(std::mktime(&date)) * 1000.0;
    EXPECT_EQ(SW2Helpers::dateString(ms), c.expected);
  }
  // A time that is not a number, or one far out of range, still yields some text.
  EXPECT_FALSE(SW2Helpers::dateString(std::nan("")).empty());
  EXPECT_FALSE(SW2Helpers::dateString(1e300).empty());
}
