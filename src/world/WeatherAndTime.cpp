#include "world/WeatherAndTime.h"

#include <cstdint>
#include <limits>

#include "orvane/Mathz.h"

void WeatherAndTime::tickTimeOfDay(double timeDelta) {
  timeOfDay += timeDelta * kTimePerSecond;
  // The moons follow the unbroken time, taken before the day wraps, so they do
  // not jump at midnight.
  double continuous = dayNum * 100.0 + timeOfDay;
  moon2Spot = orvane::Mathz::modulus(continuous * 0.6, 100);
  moon3Spot = orvane::Mathz::modulus(continuous * 0.3, 100);
  if (timeOfDay >= 100) {
    // The count stops at its top rather than wrapping to a negative day.
    if (dayNum < std::numeric_limits<std::int32_t>::max()) dayNum += 1;
    timeOfDay -= 100;
  }
}

void WeatherAndTime::tickSkySpot(double timeDelta) {
  skySpot += timeDelta * 0.0002;
  if (skySpot >= 100) skySpot -= 100;
}
