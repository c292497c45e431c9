#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace orvane::platform {

// The window's mouse-up notification: listeners run in the order they were
// added, and one of them may cancel the release being delivered, so that the
// listeners after it do not see it. The application's own handler is the
// first listener.
class MouseUpNotification {
 public:
  using Listener = std::function<void(double x, double y, std::int32_t button)>;

  // A second listener of the same owner is ignored.
  void add(const void* owner, Listener listener);
  void remove(const void* owner);
  bool has(const void* owner) const;

  // Returns whether some listener cancelled the release.
  bool dispatch(double x, double y, std::int32_t button);
  // Stops the release being delivered from reaching later listeners; does
  // nothing outside a dispatch.
  void cancel();

 private:
  struct Entry {
    const void* owner;
    Listener listener;
  };
  std::vector<Entry> entries_;
  int depth_ = 0;
  bool cancelled_ = false;
};

}  // namespace orvane::platform
