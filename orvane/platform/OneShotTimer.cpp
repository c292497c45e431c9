/*
 * Queues one timed job per timer; the job holds only the shared state, so the timer fires without
 * its handle and stop disarms it through that state.
 */
#include "orvane/platform/OneShotTimer.h"

#include <algorithm>
#include <limits>

#include "orvane/platform/Clock.h"
#include "orvane/platform/MainThreadQueue.h"

namespace orvane::platform {

std::shared_ptr<OneShotTimer> OneShotTimer::delay(std::function<void()> callback, std::int32_t milliseconds) {
  std::shared_ptr<OneShotTimer> timer(new OneShotTimer());
  timer->state_->callback = std::move(callback);
  std::int64_t due = std::int64_t{Clock::milliseconds()} + (milliseconds > 0 ? milliseconds : 0);
  // Negative delays count as 0; a due time past the int32 range is clamped to its largest value.
  due = std::min<std::int64_t>(due, std::numeric_limits<std::int32_t>::max());
  MainThreadQueue::instance().postAt(static_cast<std::int32_t>(due), [state = timer->state_] {
    if (!state->pending) return;
    state->pending = false;
    auto callback = std::move(state->callback);
    if (callback) callback();
  });
  return timer;
}

void OneShotTimer::stop() {
  state_->pending = false;
  state_->callback = nullptr;
}

}  // namespace orvane::platform
