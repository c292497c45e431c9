/*
 * Opens a loopback audio device for the object's lifetime and renders the mix in 10 ms blocks of
 * interleaved stereo frames. Each block's per-channel RMS goes into levels_, which audibleSteps
 * and mean then summarize.
 */
#include "support/LoopbackMix.h"

#include <cmath>

#include "orvane/platform/AudioDevice.h"
#include "orvane/platform/AudioSource.h"

namespace orvane::test {

LoopbackMix::LoopbackMix() { platform::AudioDevice::openLoopback(kRate); }

LoopbackMix::~LoopbackMix() { platform::AudioDevice::reset(); }

bool LoopbackMix::available() const {
  auto device = platform::AudioDevice::current();
  return device && device->loopback();
}

void LoopbackMix::run(int milliseconds) {
  auto device = platform::AudioDevice::current();
  // Only whole steps are rendered, so 25 ms gives two steps; without a device each step is counted
  // as silence.
  for (int step = 0; step < milliseconds / 10; ++step) {
    std::vector<float> samples = device ? device->render(kStep) : std::vector<float>(kStep * 2, 0.0f);
    double left = 0, right = 0;
    for (int i = 0; i < kStep; ++i) {
      left += samples[2 * i] * samples[2 * i];
      right += samples[2 * i + 1] * samples[2 * i + 1];
    }
    levels_.push_back({std::sqrt(left / kStep), std::sqrt(right / kStep)});
    platform::AudioSource::updateAll();
  }
}

int LoopbackMix::audibleSteps(double threshold) const {
  int n = 0;
  for (const auto& level : levels_) n += level.both() > threshold ? 1 : 0;
  return n;
}

LoopbackMix::Level LoopbackMix::mean(std::size_t from, std::size_t to) const {
  Level sum;
  std::size_t n = 0;
  // The range is clipped to the recorded steps; an empty range returns zero levels instead of
  // dividing by zero.
  for (std::size_t i = from; i < to && i < levels_.size(); ++i, ++n) {
    sum.left += levels_[i].left;
    sum.right += levels_[i].right;
  }
  if (n > 0) {
    sum.left /= static_cast<double>(n);
    sum.right /= static_cast<double>(n);
  }
  return sum;
}

}  // namespace orvane::test
