#pragma once

namespace orvane::platform {

// The rectangle the platform's image pixel operations take. Kept in floating
// point: the image code decides how a fractional edge maps to pixels.
struct PlatformRectangle {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  friend bool operator==(const PlatformRectangle&, const PlatformRectangle&) = default;
};

}  // namespace orvane::platform
