/*
 * Stores listeners per event in a fixed array of lists and calls them in order. listFor turns an
 * event into its list and gives null for a value outside 0 to kEventCount − 1, which add, remove
 * and run treat as nothing to do.
 */
#include "orvane/EventRegistry.h"

#include <algorithm>

namespace orvane {

std::vector<EventRegistry::Entry>* EventRegistry::listFor(Event event) {
  int index = static_cast<int>(event);
  if (index < 0 || index >= kEventCount) return nullptr;
  return &eventRegistry_[static_cast<std::size_t>(index)];
}

void EventRegistry::addEventListener(Event event, ListenerKey key, EventCallback callback) {
  std::vector<Entry>* list = listFor(event);
  // An empty function is never stored.
  if (list == nullptr || !callback) return;
  bool known = std::any_of(list->begin(), list->end(), [&](const Entry& e) { return e.key == key; });
  if (known) return;
  list->push_back({key, std::make_shared<const EventCallback>(std::move(callback))});
}

void EventRegistry::removeEventListener(Event event, ListenerKey key) {
  std::vector<Entry>* list = listFor(event);
  if (list == nullptr) return;
  auto it = std::find_if(list->begin(), list->end(), [&](const Entry& e) { return e.key == key; });
  if (it != list->end()) list->erase(it);
}

void EventRegistry::runEvents(Event event, const EventPayload& payload) {
  std::vector<Entry>* list = listFor(event);
  if (list == nullptr) return;
  for (std::size_t i = 0; i < list->size();) {
    // The callback is copied and the index advanced before the call, so it survives removing
    // itself.
    std::shared_ptr<const EventCallback> callback = (*list)[i].callback;
    ++i;
    (*callback)(payload);
  }
}

}  // namespace orvane
