/*
 * Clamps the requested size into the window's limits and records the clamped size in resizes.
 */
#include "support/FakeWindow.h"

#include <algorithm>

namespace orvane::test {

void FakeWindow::resize(int width, int height) {
  width_ = std::clamp(width, minWidth, maxWidth);
  height_ = std::clamp(height, minHeight, maxHeight);
  resizes.emplace_back(width_, height_);
}

}  // namespace orvane::test
