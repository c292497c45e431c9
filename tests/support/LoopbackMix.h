#pragma once

#include <cstddef>
#include <vector>

namespace orvane::test {

// Sound tests mix into memory through OpenAL's loopback device. `LoopbackMix`
// opens one for the test (and returns to the default device after it), and
// renders the mix in 10 ms steps, running the sources' per-frame update
// between steps as the event loop would between frames.
class LoopbackMix {
 public:
  static constexpr int kRate = 48000;
  static constexpr int kStep = kRate / 100;  // sample frames per 10 ms

  LoopbackMix();
  ~LoopbackMix();
  LoopbackMix(const LoopbackMix&) = delete;
  LoopbackMix& operator=(const LoopbackMix&) = delete;

  bool available() const;

  // Renders `milliseconds` (whole 10 ms steps) and keeps the levels of each
  // step: root mean square of the left and the right channel.
  void run(int milliseconds);

  struct Level {
    double left = 0, right = 0;
    double both() const { return (left + right) / 2; }
  };
  const std::vector<Level>& levels() const { return levels_; }
  // Steps (10 ms each) whose level is above `threshold`.
  int audibleSteps(double threshold = 0.02) const;
  // Mean level of steps [from, to).
  Level mean(std::size_t from, std::size_t to) const;
  void clear() { levels_.clear(); }

 private:
  std::vector<Level> levels_;
};

}  // namespace orvane::test
