#pragma once

#include <functional>
#include <vector>

namespace orvane::platform {

// Listeners told once, with the exit code, when the application exits.
// A listener is identified by its owner, so an owner asks whether it is
// registered and removes itself without keeping the function around.
// Higher priorities run first; equal priorities run in registration order.
class ExitNotification {
 public:
  using Listener = std::function<void(int exitCode)>;

  void add(const void* owner, Listener listener, int priority = 0);
  void remove(const void* owner);
  bool has(const void* owner) const;
  // Calls every listener registered when the dispatch starts; a listener that
  // is removed meanwhile is not called. Returns how many ran.
  int dispatch(int exitCode);

 private:
  struct Entry {
    const void* owner;
    Listener listener;
    int priority;
  };
  std::vector<Entry> entries_;
};

}  // namespace orvane::platform
