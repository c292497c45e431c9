/*
 * The tests check EventRegistry, which keeps callbacks per Event under a ListenerKey of an owner
 * pointer and a tag and passes the payload to each of them. They check the run order, that a
 * repeated key is ignored, that removal needs the same event and key, and that a dispatch reacts
 * to listeners added or removed while it runs. They also check that a callback's captured state
 * lives until the callback returns, and the fixed index of each Event.
 */
#include "orvane/EventRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using orvane::Event;
using orvane::EventPayload;
using orvane::EventRegistry;
using orvane::ListenerKey;
using orvane::Value;

namespace {

// Listeners that write their name into a shared journal.
class EventRegistryTest : public testing::Test {
 protected:
  // The callback captures the name by value, so it outlives the argument; all callbacks write to
  // one journal, which shows the order they ran in.
  orvane::EventCallback note(const std::string& name) {
    return [this, name](const EventPayload&) { journal += name; };
  }
  // All keys share this fixture as owner, so the tag alone tells them apart.
  ListenerKey key(int tag) { return {this, tag}; }

  EventRegistry registry;
  std::string journal;
};

}  // namespace

TEST_F(EventRegistryTest, ListenersRunInRegistrationOrderWithThePayload) {
  std::vector<Value> received;
  registry.addEventListener(Event::MOUSE_DOWN, key(1), note("a"));
  registry.addEventListener(Event::MOUSE_DOWN, key(2), [&](const EventPayload& payload) {
    journal += "b";
    received = payload;
  });
  // This listener is on MOUSE_UP, so the MOUSE_DOWN dispatch never runs it.
  registry.addEventListener(Event::MOUSE_UP, key(3), note("up"));
  registry.runEvents(Event::MOUSE_DOWN, {Value(12.0), Value(30.0), Value(2)});
  EXPECT_EQ(journal, "ab");
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0].toNumber(), 12);
  EXPECT_EQ(received[2].toInt(), 2);
}

TEST_F(EventRegistryTest, ASecondRegistrationOfOneKeyIsIgnoredAndOneRemovalUndoesIt) {
  registry.addEventListener(Event::KEY_DOWN, key(1), note("first"));
  // The repeated key does not replace the first callback: "second" is dropped.
  registry.addEventListener(Event::KEY_DOWN, key(1), note("second"));
  registry.runEvents(Event::KEY_DOWN, {Value(65), Value(0)});
  EXPECT_EQ(journal, "first");

  registry.removeEventListener(Event::KEY_DOWN, key(1));
  journal.clear();
  registry.runEvents(Event::KEY_DOWN, {Value(65), Value(0)});
  EXPECT_EQ(journal, "");
}

// Keys count per event, so removing key 1 from FOCUS_IN leaves its FOCUS_OUT listener.
TEST_F(EventRegistryTest, OneKeyMayListenToSeveralEvents) {
  registry.addEventListener(Event::FOCUS_IN, key(1), note("x"));
  registry.addEventListener(Event::FOCUS_OUT, key(1), note("x"));
  registry.runEvents(Event::FOCUS_IN);
  registry.runEvents(Event::FOCUS_OUT);
  EXPECT_EQ(journal, "xx");
  registry.removeEventListener(Event::FOCUS_IN, key(1));
  registry.runEvents(Event::FOCUS_OUT);
  EXPECT_EQ(journal, "xxx");
}

TEST_F(EventRegistryTest, RemovingWhatIsNotRegisteredDoesNothing) {
  registry.removeEventListener(Event::TICK, key(1));
  registry.addEventListener(Event::TICK, key(1), note("t"));
  registry.removeEventListener(Event::TICK, key(2));
  // A null owner with the same tag is a different key.
  registry.removeEventListener(Event::TICK, ListenerKey{nullptr, 1});
  registry.removeEventListener(Event::ACTIVATE, key(1));
  registry.runEvents(Event::TICK, {Value(7u)});
  EXPECT_EQ(journal, "t");

  registry.removeEventListener(Event::TICK, key(1));
  registry.runEvents(Event::TICK, {Value(8u)});
  // An event with no listeners does nothing.
  registry.runEvents(Event::TOUCH_END, {Value(1), Value(0.5), Value(0.5)});
  EXPECT_EQ(journal, "t");
}

TEST_F(EventRegistryTest, AListenerThatRemovesItselfMakesTheNextOneWaitAPress) {
  // The first-interaction listener: registered first, gone after one press.
  registry.addEventListener(Event::MOUSE_DOWN, key(1), [this](const EventPayload&) {
    journal += "first;";
    // Removing itself during the dispatch makes the next listener, "field", miss this press, while
    // "third" still runs.
    registry.removeEventListener(Event::MOUSE_DOWN, key(1));
  });
  registry.addEventListener(Event::MOUSE_DOWN, key(2), note("field;"));
  registry.addEventListener(Event::MOUSE_DOWN, key(3), note("third;"));
  const EventPayload press{Value(1), Value(1), Value(0)};
  registry.runEvents(Event::MOUSE_DOWN, press);
  EXPECT_EQ(journal, "first;third;");
  journal.clear();
  // From the second press on, both remaining listeners run in order.
  registry.runEvents(Event::MOUSE_DOWN, press);
  registry.runEvents(Event::MOUSE_DOWN, press);
  EXPECT_EQ(journal, "field;third;field;third;");
}

TEST_F(EventRegistryTest, AListenerAddedDuringADispatchRunsInThatDispatch) {
  registry.addEventListener(Event::TEXT_INPUT, key(1), [this](const EventPayload& payload) {
    journal += "outer:" + payload.at(0).asString() + ";";
    // The new listener runs later in the same dispatch with the same payload; later dispatches
    // would ignore this repeated add of key 2.
    registry.addEventListener(Event::TEXT_INPUT, key(2), [this](const EventPayload& inner) {
      journal += "inner:" + inner.at(0).asString() + ";";
    });
  });
  registry.runEvents(Event::TEXT_INPUT, {Value("é")});
  EXPECT_EQ(journal, "outer:é;inner:é;");
}

TEST_F(EventRegistryTest, AListenerMayDropItsOwnStateWhileRunning) {
  // The callback owns the string it appends; removing itself must not free
  // it while it still runs (the sanitizer build catches a use after free).
  auto owned = std::make_shared<std::string>("still here");
  registry.addEventListener(Event::ACTIVATE, key(1), [this, owned](const EventPayload&) {
    registry.removeEventListener(Event::ACTIVATE, key(1));
    journal += *owned;
  });
  // After this reset the registry's callback holds the only copy of owned.
  owned.reset();
  // The callback removes itself and then reads owned, which must still be alive at that point.
  registry.runEvents(Event::ACTIVATE);
  EXPECT_EQ(journal, "still here");
}

TEST_F(EventRegistryTest, EveryEventValueHasItsFixedIndex) {
  EXPECT_EQ(static_cast<int>(Event::MOUSE_DOWN), 0);
  EXPECT_EQ(static_cast<int>(Event::KEY_DOWN), 4);
  EXPECT_EQ(static_cast<int>(Event::ACTIVATE), 7);
  EXPECT_EQ(static_cast<int>(Event::TEXT_INPUT), 10);
  EXPECT_EQ(static_cast<int>(Event::TICK), 14);
  // One listener is added and run for each of the kEventCount events; the journal lists indexes 0
  // to 14.
  for (int e = 0; e < orvane::kEventCount; ++e) {
    registry.addEventListener(static_cast<Event>(e), key(e), note(std::to_string(e) + ","));
    registry.runEvents(static_cast<Event>(e));
  }
  EXPECT_EQ(journal, "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,");
}
