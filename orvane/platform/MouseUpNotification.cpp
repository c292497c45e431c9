/*
 * Keeps listeners in a vector keyed by an owner pointer, one per owner. dispatch runs them in
 * order, and cancel sets a flag that dispatch checks before each listener; depth_ tells cancel
 * whether a dispatch is running.
 */
#include "orvane/platform/MouseUpNotification.h"

#include <algorithm>

namespace orvane::platform {

void MouseUpNotification::add(const void* owner, Listener listener) {
  if (has(owner) || !listener) return;
  entries_.push_back({owner, std::move(listener)});
}

void MouseUpNotification::remove(const void* owner) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.owner == owner; });
  if (it != entries_.end()) entries_.erase(it);
}

bool MouseUpNotification::has(const void* owner) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.owner == owner; });
}

bool MouseUpNotification::dispatch(double x, double y, std::int32_t button) {
  // A listener may add or remove listeners: walk a snapshot of the owners and
  // skip those gone meanwhile.
  std::vector<const void*> owners;
  owners.reserve(entries_.size());
  for (const auto& e : entries_) owners.push_back(e.owner);
  // Saved and restored so a dispatch started from inside a listener keeps its own cancel flag.
  bool outerCancelled = cancelled_;
  cancelled_ = false;
  ++depth_;
  for (const void* owner : owners) {
    if (cancelled_) break;
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.owner == owner; });
    if (it == entries_.end()) continue;
    // Copied first: a listener that removes itself would otherwise destroy the function while it
    // runs.
    Listener listener = it->listener;
    listener(x, y, button);
  }
  --depth_;
  bool cancelled = cancelled_;
  cancelled_ = outerCancelled;
  return cancelled;
}

void MouseUpNotification::cancel() {
  if (depth_ > 0) cancelled_ = true;
}

}  // namespace orvane::platform
