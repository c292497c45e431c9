/*
 * Exercises Value, a dynamic value holding numbers, strings, bytes, arrays, maps or null. Doubles
 * and wider integers pick between the Int and Double kinds, and toInt truncates and saturates.
 * Arrays and maps are shared between copies until clone. Maps keep insertion order through an
 * index that is rebuilt as they grow and shrink. Equality is structural, and references stay
 * balanced across copy, move and self-assignment.
 */
#include "orvane/Value.h"

#include <gtest/gtest.h>

#include <random>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using orvane::Value;

// Only whole doubles from -1 to 255 become Int, and -0.0 becomes Int 0, which drops its sign; 256,
// -2, fractions and NaN stay Double.
TEST(Value, WholeDoublesFromMinusOneTo255AreIntegers) {
  struct Case {
    double input;
    Value::Type type;
  } cases[] = {
      {0.0, Value::Type::Int},      {-0.0, Value::Type::Int},    {5.0, Value::Type::Int},
      {255.0, Value::Type::Int},    {-1.0, Value::Type::Int},    {256.0, Value::Type::Double},
      {-2.0, Value::Type::Double},  {0.5, Value::Type::Double},  {std::nan(""), Value::Type::Double},
  };
  for (const auto& c : cases) EXPECT_EQ(Value(c.input).type(), c.type) << c.input;
  EXPECT_EQ(Value(-0.0).toInt(), 0);
  EXPECT_FALSE(std::signbit(Value(-0.0).toNumber()));
}

TEST(Value, IntegersOfEveryWidth) {
  EXPECT_EQ(Value(7).type(), Value::Type::Int);
  // 2^40 does not fit in 32 bits, so it is held as a Double; the largest uint32 keeps its exact
  // value, 4294967295.
  EXPECT_EQ(Value(std::int64_t{1} << 40).type(), Value::Type::Double);
  EXPECT_EQ(Value(std::uint32_t{0xFFFFFFFF}).toNumber(), 4294967295.0);
  EXPECT_EQ(Value(std::numeric_limits<std::int32_t>::min()).toInt(), std::numeric_limits<std::int32_t>::min());
}

TEST(Value, ToIntTruncatesAndSaturates) {
  EXPECT_EQ(Value(2.9).toInt(), 2);
  EXPECT_EQ(Value(-2.9).toInt(), -2);
  // Out-of-range doubles saturate to the int32 limits and NaN gives 0; a string gives the supplied
  // default 9 rather than being parsed.
  EXPECT_EQ(Value(1e300).toInt(), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(Value(-1e300).toInt(), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(Value(std::nan("")).toInt(), 0);
  EXPECT_EQ(Value("3").toInt(9), 9);
}

TEST(Value, ContainersAreSharedByEveryHolder) {
  // Copying a map or array Value shares its container: a write through one copy is seen through
  // the other, and same reports the sharing.
  Value world = Value::map();
  Value region = world;
  region.set("genStage", 3);
  EXPECT_EQ(world.get("genStage").toInt(), 3);
  EXPECT_TRUE(world.same(region));

  Value list = Value::array({1, 2});
  Value alias = list;
  alias.push("three");
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(list.at(2).asString(), "three");
}

TEST(Value, CloneIsDeep) {
  Value original = Value::map({{"inner", Value::array({Value::map({{"a", 1}})})}});
  // clone copies nested containers as well, so changing the copy's inner map leaves the original's
  // a at 1.
  Value copy = original.clone();
  EXPECT_EQ(copy, original);
  copy.get("inner").at(0).set("a", 2);
  EXPECT_EQ(original.get("inner").at(0).get("a").toInt(), 1);
  EXPECT_FALSE(copy == original);
}

TEST(Value, MapKeepsInsertionOrderAcrossItsIndex) {
  Value m = Value::map();
  // Keys go in from k39 down to k0. After k39 is removed, k38 sits at index 0, k0 at 38, and k10,
  // whose reset keeps its slot, at 39 - 10 - 1 = 28.
  for (int i = 0; i < 40; ++i) m.set("k" + std::to_string(39 - i), i);
  m.set("k10", -5);  // replacing keeps the position
  EXPECT_TRUE(m.remove("k39"));
  EXPECT_FALSE(m.remove("k39"));
  auto keys = m.asMap().keys();
  ASSERT_EQ(keys.size(), 39u);
  EXPECT_EQ(keys.front(), "k38");
  EXPECT_EQ(keys.back(), "k0");
  EXPECT_EQ(m.get("k10").toInt(), -5);
  EXPECT_EQ(keys[28], "k10");
  for (int i = 0; i < 39; ++i) EXPECT_TRUE(m.has("k" + std::to_string(i)));
  // Shrinking below the index threshold still finds everything.
  for (int i = 0; i < 35; ++i) m.remove("k" + std::to_string(i));
  // Removing k0 to k34 leaves k35 to k38, four keys.
  EXPECT_EQ(m.size(), 4u);
  EXPECT_TRUE(m.has("k38"));
  EXPECT_TRUE(m.get("missing").isNull());
}

// Removals, additions and replacements mixed at random in a map large
// enough that its index is built anew along the way: after each, every key
// finds its own value at its place in the order, as a plain list of pairs
// has it.
TEST(Value, MapMatchesAPlainListThroughMixedRemovalsAndAdditions) {
  std::mt19937 random(7);
  Value m = Value::map();
  std::vector<std::pair<std::string, int>> model;
  int next = 0;
  for (int op = 0; op < 6000; ++op) {
    // Roughly 40% adds, 50% removes and 10% replacements, with the model vector holding the
    // expected order. A replacement maps v to -v-1, so every change yields a new value, even from
    // 0.
    const unsigned roll = random() % 10;
    if (model.empty() || roll < 4) {
      const std::string key = "k" + std::to_string(next);
      m.set(key, next);
      model.emplace_back(key, next++);
    } else if (roll < 9) {
      const std::size_t at = random() % model.size();
      ASSERT_TRUE(m.remove(model[at].first)) << model[at].first;
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
      const std::size_t at = random() % model.size();
      model[at].second = -model[at].second - 1;
      m.set(model[at].first, model[at].second);
    }
    // A full comparison runs every 97th operation and on each of the last 100, so the run stays
    // fast while still checking often.
    if (op % 97 != 0 && op < 5900) continue;
    ASSERT_EQ(m.size(), model.size()) << op;
    std::size_t i = 0;
    for (const auto& [key, value] : m.asMap()) {
      ASSERT_EQ(key, model[i].first) << op;
      ASSERT_EQ(value.toInt(), model[i++].second) << op;
    }
    for (const auto& [key, value] : model) ASSERT_EQ(m.get(key).toInt(), value) << op << " " << key;
  }
}

// Removing one by one and in one pass, from an indexed map and down past
// the index threshold: every key left finds its own value, in order.
TEST(Value, MapRemovalsKeepEveryOtherKeyFindingItsValue) {
  struct Case {
    const char* name;
    int size;
    std::function<bool(int)> gone;
    bool onePass;
  };
  const Case cases[] = {
      {"the middle one by one", 60, [](int i) { return i >= 20 && i < 30; }, false},
      {"every third one by one", 60, [](int i) { return i % 3 == 0; }, false},
      {"every third in one pass", 60, [](int i) { return i % 3 == 0; }, true},
      {"all but five in one pass", 60, [](int i) { return i >= 5; }, true},
      {"none in one pass", 60, [](int) { return false; }, true},
      {"a small map in one pass", 8, [](int i) { return i % 2 == 0; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Value m = Value::map();
    for (int i = 0; i < c.size; ++i) m.set("k" + std::to_string(i), i);
    std::vector<std::string> kept;
    for (int i = 0; i < c.size; ++i) {
      if (!c.gone(i)) kept.push_back("k" + std::to_string(i));
    }
    if (c.onePass) {
      // removeIf walks the map once, handing each key with its value; the check inside shows no
      // key is paired with another key's value during the pass.
      const std::size_t removed = m.asMap().removeIf([&c](const std::string& key, const Value& value) {
        EXPECT_EQ(key, "k" + std::to_string(value.toInt()));
        return c.gone(value.toInt());
      });
      EXPECT_EQ(removed, static_cast<std::size_t>(c.size) - kept.size());
    } else {
      for (int i = 0; i < c.size; ++i) {
        if (c.gone(i)) {
          EXPECT_TRUE(m.remove("k" + std::to_string(i)));
        }
      }
    }
    EXPECT_EQ(m.asMap().keys(), kept);
    for (int i = 0; i < c.size; ++i) {
      const std::string key = "k" + std::to_string(i);
      EXPECT_EQ(m.has(key), !c.gone(i)) << key;
      if (!c.gone(i)) {
        EXPECT_EQ(m.get(key).toInt(), i) << key;
      }
    }
    // Added after, a key is found, and the order goes on from the last.
    m.set("new", -1);
    EXPECT_EQ(m.get("new").toInt(), -1);
    EXPECT_EQ(m.asMap().keys().back(), "new");
  }
}

TEST(Value, EqualityIsStructural) {
  // Int 3 equals Double 3.0 and NaN never equals itself. Maps match whatever their key order,
  // arrays only in the same order, and a string never equals a number.
  EXPECT_EQ(Value(3), Value(3.0));
  EXPECT_FALSE(Value(std::nan("")) == Value(std::nan("")));
  EXPECT_EQ(Value::map({{"a", 1}, {"b", 2}}), Value::map({{"b", 2}, {"a", 1}}));
  EXPECT_FALSE(Value::array({1, 2}) == Value::array({2, 1}));
  EXPECT_FALSE(Value("1") == Value(1));
  EXPECT_EQ(Value::bytes({1, 2}), Value::bytes({1, 2}));
}

TEST(Value, WrongKindAccessThrows) {
  // asMap and asArray throw logic_error on the wrong kind, whereas get returns null and asString
  // an empty string.
  EXPECT_THROW(Value(1).asMap(), std::logic_error);
  EXPECT_THROW(Value::map().asArray(), std::logic_error);
  EXPECT_TRUE(Value(1).get("x").isNull());
  EXPECT_EQ(Value(1).asString(), "");
}

TEST(Value, CopyAndMoveKeepReferencesBalanced) {
  Value a = Value::array({Value("text"), Value::map()});
  {
    // Moving leaves b null; the self-assignment and the assignment back into a must leave the
    // array intact once b and c leave scope.
    Value b = a;
    Value c = std::move(b);
    EXPECT_TRUE(b.isNull());
    c = c;  // self-assignment
    a = c;
  }
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(a.at(0).asString(), "text");
}
