#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "orvane/Event.h"
#include "orvane/Value.h"

namespace orvane {

// The items an event carries, in order (see Event.h).
using EventPayload = std::vector<Value>;
using EventCallback = std::function<void(const EventPayload& payload)>;

// Who a listener is. Function objects cannot be compared, so a listener is
// known by its owner and a tag that tells the owner's listeners apart; a
// second registration under the same key is ignored and removal finds the
// listener by it.
struct ListenerKey {
  const void* owner = nullptr;
  int tag = 0;

  friend bool operator==(const ListenerKey&, const ListenerKey&) = default;
};

// The listeners registered per engine event, called in registration order.
//
// Dispatch walks the live list, reading its length anew at each step: a
// listener added during a dispatch of its event is called in that same
// dispatch, and when a listener removes itself (or an earlier one) the entry
// that slides into the visited position is skipped this time.
class EventRegistry {
 public:
  // Does nothing when the key is already registered for the event.
  void addEventListener(Event event, ListenerKey key, EventCallback callback);
  // Removes the first entry with the key; an unknown key does nothing.
  void removeEventListener(Event event, ListenerKey key);
  // Calls the event's listeners with the payload; they all return before this
  // does.
  void runEvents(Event event, const EventPayload& payload = {});

 private:
  struct Entry {
    ListenerKey key;
    // Shared so that a listener that removes itself is not destroyed while it runs.
    std::shared_ptr<const EventCallback> callback;
  };
  std::vector<Entry>* listFor(Event event);

  std::array<std::vector<Entry>, kEventCount> eventRegistry_;
};

}  // namespace orvane
