#pragma once

#include <cstdint>

// The world's clock and sky: day number, time of day, the second and third
// moon, the slow drift of the sky and the cloud cover. It only advances its
// numbers; the sky scene draws them and the game relights the world as the
// time of day moves on.
//
// A day is 100 units of time; at one tick per frame it lasts about twenty
// minutes of play.
class WeatherAndTime {
 public:
  std::int32_t dayNum = 0;
  // 0 to below 100; day while below 50.
  double timeOfDay = 10.0;
  double moon2Spot = 0;
  double moon3Spot = 0;
  // Never stored: it starts at 0 in every run.
  double skySpot = 0;
  double cloudiness = 20.0;

  // Units of the time of day a second of play adds: 0.08333 as it always
  // was, not 1/12, so that saved worlds keep their day length.
  static constexpr double kTimePerSecond = 0.08333;

  bool isDay() const { return timeOfDay < 50; }
  // Advances the time of day and the moons by one frame of timeDelta seconds.
  // At midnight it takes one day off: a frame longer than a day leaves the
  // time of day past 100, and the frames after it bring it back.
  void tickTimeOfDay(double timeDelta);
  // Advances the sky drift by one frame of timeDelta seconds.
  void tickSkySpot(double timeDelta);
};
