#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace orvane::platform {

// A callback run once on the main thread after a delay (0 ms: at the next
// drain of the main-thread queue, that is between this frame and the next).
// The timer fires whether or not its handle is kept; `stop` cancels it.
class OneShotTimer {
 public:
  static std::shared_ptr<OneShotTimer> delay(std::function<void()> callback, std::int32_t milliseconds = 0);

  void stop();
  bool pending() const { return state_->pending; }

 private:
  struct State {
    bool pending = true;
    std::function<void()> callback;
  };
  OneShotTimer() : state_(std::make_shared<State>()) {}

  std::shared_ptr<State> state_;
};

}  // namespace orvane::platform
