/*
 * Checks the global random source: built-in numbers stay in [0, 1), reseeding with the same seed
 * repeats the sequence, and a source installed with setSource replaces the built-in one until the
 * source it displaced is installed again.
 */
#include "orvane/Random.h"

#include <gtest/gtest.h>

#include <vector>

using orvane::Random;

TEST(Random, BuiltInNumbersLieInTheHalfOpenUnitInterval) {
  Random::seed(99);
  for (int i = 0; i < 100000; ++i) {
    double r = Random::next();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
}

TEST(Random, ASeedRepeatsItsNumbers) {
  Random::seed(5);
  std::vector<double> first = {Random::next(), Random::next(), Random::next()};
  Random::seed(5);
  EXPECT_EQ(first, (std::vector<double>{Random::next(), Random::next(), Random::next()}));
}

TEST(Random, AnInstalledSourceIsUsedUntilRemoved) {
  Random::Source previous = Random::setSource([] { return 0.25; });
  EXPECT_EQ(Random::next(), 0.25);
  // setSource hands back the source it displaced, so putting `previous` back returns the lambda,
  // which is non-empty; after reseeding, the built-in numbers are back.
  EXPECT_TRUE(Random::setSource(std::move(previous)));
  Random::seed(1);
  EXPECT_NE(Random::next(), 0.25);
}
