/*
 * Checks the day-and-sky clock. A fresh WeatherAndTime starts on day zero at time 10, and it is
 * day while timeOfDay is below 50. tickTimeOfDay moves time and both moons on, and wraps at 100
 * into the next day. tickSkySpot drifts the sky and wraps by subtracting 100.
 */
#include "world/WeatherAndTime.h"

#include <gtest/gtest.h>

TEST(WeatherAndTime, StartsInTheMorningOfDayZero) {
  WeatherAndTime w;
  EXPECT_EQ(w.dayNum, 0);
  EXPECT_EQ(w.timeOfDay, 10.0);
  EXPECT_EQ(w.moon2Spot, 0);
  EXPECT_EQ(w.moon3Spot, 0);
  EXPECT_EQ(w.skySpot, 0);
  EXPECT_EQ(w.cloudiness, 20.0);
  EXPECT_TRUE(w.isDay());
}

TEST(WeatherAndTime, DayEndsAtFifty) {
  WeatherAndTime w;
  w.timeOfDay = 49.999;
  EXPECT_TRUE(w.isDay());
  w.timeOfDay = 50;
  EXPECT_FALSE(w.isDay());
}

namespace {

// Day `day` just before midnight, ticked past it.
WeatherAndTime pastMidnightOf(std::int32_t day) {
  WeatherAndTime w;
  w.timeOfDay = 99.99;
  w.dayNum = day;
  // Half a tick adds 0.041665, taking 99.99 to 100.031665, just past the wrap at 100.
  w.tickTimeOfDay(0.5);
  return w;
}

}  // namespace

TEST(WeatherAndTime, MidnightWrapsTheDayButNotTheMoons) {
  const WeatherAndTime w = pastMidnightOf(3);
  EXPECT_EQ(w.dayNum, 4);
  EXPECT_NEAR(w.timeOfDay, 0.031665, 1e-9);
  // The moons come from the time before the wrap: day 3 at 100.031665.
  EXPECT_NEAR(w.moon2Spot, 40.018999, 1e-6);
  EXPECT_NEAR(w.moon3Spot, 20.0094995, 1e-6);
}

TEST(WeatherAndTime, TheDayCountStopsAtItsTop) {
  const WeatherAndTime w = pastMidnightOf(2147483647);
  // The day count holds at the int32 maximum instead of overflowing, while the time still wraps.
  EXPECT_EQ(w.dayNum, 2147483647);
  EXPECT_NEAR(w.timeOfDay, 0.031665, 1e-9);
}

TEST(WeatherAndTime, ATickAdvancesTimeByTheOldConstant) {
  WeatherAndTime w;
  w.tickTimeOfDay(1);
  EXPECT_EQ(w.timeOfDay, 10.0 + 0.08333);
  EXPECT_DOUBLE_EQ(w.moon2Spot, 10.08333 * 0.6);
  EXPECT_DOUBLE_EQ(w.moon3Spot, 10.08333 * 0.3);
}

TEST(WeatherAndTime, SkyDriftWrapsBySubtraction) {
  WeatherAndTime w;
  w.skySpot = 99.9999;
  w.tickSkySpot(1);
  // A whole tick drifts 0.0002, so 99.9999 reaches 100.0001 and drops by 100 to 0.0001; half a
  // tick from 10 gives 10.0001.
  EXPECT_NEAR(w.skySpot, 0.0001, 1e-9);
  w.skySpot = 10;
  w.tickSkySpot(0.5);
  EXPECT_DOUBLE_EQ(w.skySpot, 10.0001);
}
