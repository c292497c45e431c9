#include "SW2Helpers.h"

#include <algorithm>
#include <cmath>

#include "orvane/Random.h"

std::int32_t SW2Helpers::randomNumber(double a, double b) {
  double r = orvane::Random::next();
  return static_cast<std::int32_t>(std::floor((b - a + 1) * r + a));
}

std::string SW2Helpers::dateString(const std::tm& localTime) {
  static const char* const kMonths[] = {"Jan.", "Feb.", "Mar.", "Apr.", "May",  "June",
                                        "July", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};
  int month = localTime.tm_mon;
  if (month < 0 || month > 11) month = 0;
  return std::string(kMonths[month]) + " " + std::to_string(localTime.tm_mday) + ", " +
         std::to_string(localTime.tm_year + 1900);
}

std::string SW2Helpers::dateString(double millisecondsSince1970) {
  // A stored date can be anything; keep it within what time_t and the
  // calendar functions handle.
  double seconds = std::isfinite(millisecondsSince1970) ? std::floor(millisecondsSince1970 / 1000) : 0;
  seconds = std::clamp(seconds, -1.0e13, 1.0e13);
  std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!localtime_r(&time, &local)) local = std::tm{};
  return dateString(local);
}
