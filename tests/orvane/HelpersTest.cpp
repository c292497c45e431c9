/*
 * Tests four groups of Helpers: the class name given to a Value or a json value, getTimer read
 * through a replaceable Clock source, and the mappify and objectify converters that turn json
 * records into Value maps and arrays and back. The converters are checked for nesting, nulls,
 * field order, number kinds, input that is no record, and for sharing no container with their
 * input.
 */
#include "orvane/Helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "orvane/platform/Clock.h"

using nlohmann::json;
using orvane::Helpers;
using orvane::Value;

TEST(Helpers, QualifiedClassNameOfValues) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    Value value;
    const char* name;
  };
  // A whole number within the signed 32-bit range counts as "int" even when stored as a double:
  // -2147483648.0 is inside, 2147483648.0 is one past the top and is "Number". NaN and infinity
  // are "Number"; null and every map kind are "Object".
  const Case cases[] = {
      {Value(3), "int"},
      {Value(2.5), "Number"},
      {Value::rawDouble(7.0), "int"},
      {Value(300.0), "int"},
      {Value(-2147483648.0), "int"},
      {Value(2147483648.0), "Number"},
      {Value(1e10), "Number"},
      {Value(nan), "Number"},
      {Value(std::numeric_limits<double>::infinity()), "Number"},
      {Value(""), "String"},
      {Value(), "Object"},
      {Value(false), "Boolean"},
      {Value::array(), "Array"},
      {Value::map(), "Object"},
      {Value::intMap(), "Object"},
  };
  for (const Case& c : cases) EXPECT_EQ(Helpers::getQualifiedClassName(c.value), c.name) << c.value.toString();
}

TEST(Helpers, QualifiedClassNameOfJson) {
  struct Case {
    json value;
    const char* name;
  };
  // The same rules for json: unsigned 4294967295 is over the 32-bit signed top and gives "Number",
  // while 2147483647u fits and gives "int".
  const Case cases[] = {
      {json(3), "int"},           {json(2.5), "Number"},     {json(7.0), "int"},
      {json(300.0), "int"},       {json(1e10), "Number"},    {json(10000000000LL), "Number"},
      {json(4294967295u), "Number"}, {json(2147483647u), "int"}, {json(-2147483648LL), "int"},
      {json(""), "String"},       {json(nullptr), "Object"}, {json::object(), "Object"},
      {json::array(), "Array"},   {json(true), "Boolean"},
  };
  for (const Case& c : cases) EXPECT_EQ(Helpers::getQualifiedClassName(c.value), c.name) << c.value.dump();
}

TEST(Helpers, TimerFollowsTheClockThroughTheFloatRoundTrip) {
  struct Case {
    std::int32_t clock;
    std::int32_t timer;
  };
  // 1001 / 1000 × 1000 comes out just below 1001 in doubles.
  const Case cases[] = {{-5, 0}, {0, 0}, {1, 1}, {999, 999}, {1000, 1000}, {1001, 1000}, {1002, 1002}, {123456, 123456}};
  for (const Case& c : cases) {
    // setSource returns the source it replaced, which is put back after each case so later tests
    // see the real clock.
    auto previous = orvane::platform::Clock::setSource([&] { return c.clock; });
    EXPECT_EQ(Helpers::getTimer(), c.timer) << c.clock;
    orvane::platform::Clock::setSource(previous);
  }
}

TEST(Helpers, RecordsBecomeMapsAndComeBack) {
  const json record = json::parse(R"({
    "name": "chest", "count": 3, "ratio": 0.5, "open": false, "none": null,
    "items": [{"id": "stone", "count": 64}, null, [1, 2], "loose"],
    "inner": {"deeper": {"x": -1}}
  })");
  // Objects nested in arrays become maps too, and a null field stays present as a null value
  // rather than being dropped.
  Value map = Helpers::mappifyObjectsInMap(record);
  ASSERT_TRUE(map.isMap());
  EXPECT_EQ(map.get("name").asString(), "chest");
  EXPECT_EQ(map.get("count").toInt(), 3);
  EXPECT_EQ(map.get("ratio").toNumber(), 0.5);
  EXPECT_TRUE(map.get("open").isBool());
  EXPECT_TRUE(map.has("none"));
  EXPECT_TRUE(map.get("none").isNull());

  Value items = map.get("items");
  ASSERT_TRUE(items.isArray());
  ASSERT_EQ(items.size(), 4u);
  EXPECT_TRUE(items.at(0).isMap());
  EXPECT_EQ(items.at(0).get("id").asString(), "stone");
  EXPECT_TRUE(items.at(1).isNull());
  EXPECT_TRUE(items.at(2).isArray());
  EXPECT_EQ(items.at(3).asString(), "loose");
  EXPECT_EQ(map.get("inner").get("deeper").get("x").toInt(), -1);

  // Converting back gives a record equal to the parsed input.
  EXPECT_EQ(Helpers::objectifyObjectsInMap(map), record);
}

TEST(Helpers, ConvertersShareNoContainerWithTheirInput) {
  Value inner = Value::map({{"a", 1}});
  Value list = Value::array({inner, Value(), Value::array({2})});
  Value map = Value::map({{"inner", inner}, {"list", list}});
  json record = Helpers::objectifyObjectsInMap(map);
  inner.set("a", 99);
  list.push(5);
  // The record keeps the values from before the edits, so the conversion copied the nested
  // containers.
  EXPECT_EQ(record, json::parse(R"({"inner": {"a": 1}, "list": [{"a": 1}, null, [2]]})"));

  Value again = Helpers::mappifyObjectsInMap(record);
  record["inner"]["a"] = 7;
  // Likewise the map made from the record is untouched by a later edit to the record.
  EXPECT_EQ(again.get("inner").get("a").toInt(), 1);

  Value array = Helpers::mappifyObjectsInArray(json::parse(R"([null, {"k": "v"}, null])"));
  ASSERT_EQ(array.size(), 3u);
  EXPECT_TRUE(array.at(0).isNull());
  EXPECT_EQ(array.at(1).get("k").asString(), "v");
  EXPECT_TRUE(array.at(2).isNull());
  EXPECT_EQ(Helpers::objectifyObjectsInArray(array), json::parse(R"([null, {"k": "v"}, null])"));
}

TEST(Helpers, OrderedRecordsKeepTheirFieldOrder) {
  const auto record = nlohmann::ordered_json::parse(R"({"zeta": 1, "alpha": {"y": 2, "b": 3}})");
  Value map = Helpers::mappifyObjectsInMap(record);
  // With ordered_json the fields keep their written order instead of being sorted.
  EXPECT_EQ(map.asMap().keys(), (std::vector<std::string>{"zeta", "alpha"}));
  EXPECT_EQ(map.get("alpha").asMap().keys(), (std::vector<std::string>{"y", "b"}));
  EXPECT_EQ(Helpers::objectifyObjectsInMap<nlohmann::ordered_json>(map).dump(), R"({"zeta":1,"alpha":{"y":2,"b":3}})");
}

TEST(Helpers, InputThatIsNotARecordGivesAnEmptyMap) {
  // Block data is read from save files, which may have been edited by hand.
  for (const char* text : {"5", "\"text\"", "null", "[1, 2]"}) {
    Value map = Helpers::mappifyObjectsInMap(json::parse(text));
    EXPECT_TRUE(map.isMap()) << text;
    // Each of these is not an object, so the result is an empty map; the same holds for an object
    // given as an array below.
    EXPECT_EQ(map.asMap().size(), 0u) << text;
  }
  EXPECT_EQ(Helpers::mappifyObjectsInArray(json::parse("{\"a\": 1}")).size(), 0u);
}

TEST(Helpers, NumbersKeepTheirKind) {
  Value map = Helpers::mappifyObjectsInMap(json::parse(R"({"big": 3000000000, "whole": 4.0, "small": -1})"));
  // 3000000000 is over the 32-bit signed range, so it is stored as a double.
  EXPECT_TRUE(map.get("big").isDouble());
  EXPECT_EQ(map.get("big").toNumber(), 3000000000.0);
  EXPECT_TRUE(map.get("whole").isInt());
  // The plain json type orders keys alphabetically on dump; the double writes as 3000000000.0 and
  // 4.0 comes back as 4.
  EXPECT_EQ(Helpers::objectifyObjectsInMap(map).dump(), R"({"big":3000000000.0,"small":-1,"whole":4})");
}
