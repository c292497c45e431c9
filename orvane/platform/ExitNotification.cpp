/*
 * Keeps listeners in a vector ordered by falling priority and finds them by owner.
 */
#include "orvane/platform/ExitNotification.h"

#include <algorithm>

namespace orvane::platform {

void ExitNotification::add(const void* owner, Listener listener, int priority) {
  // Inserting before the first lower priority keeps the order and puts a newcomer after its
  // equals. With priorities 5, 0, 0, adding 3 lands after the 5.
  auto at = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.priority < priority; });
  entries_.insert(at, Entry{owner, std::move(listener), priority});
}

void ExitNotification::remove(const void* owner) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.owner == owner; });
  if (it != entries_.end()) entries_.erase(it);
}

bool ExitNotification::has(const void* owner) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.owner == owner; });
}

int ExitNotification::dispatch(int exitCode) {
  std::vector<const void*> owners;
  owners.reserve(entries_.size());
  for (const auto& e : entries_) owners.push_back(e.owner);
  int ran = 0;
  for (const void* owner : owners) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.owner == owner; });
    if (it == entries_.end()) continue;
    // Owners are looked up again because listeners may remove entries. The copy keeps the function
    // alive if its own entry is erased while it runs.
    Listener listener = it->listener;
    listener(exitCode);
    ++ran;
  }
  return ran;
}

}  // namespace orvane::platform
