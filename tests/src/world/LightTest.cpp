/*
 * Tests that Light::serialize writes its fields under fixed keys in a fixed order, with the origin
 * as a nested map, and that Light::deserialize gives back an equal Light, reading missing or
 * wrongly typed fields as zero or no origin.
 */
#include "world/Light.h"

#include <gtest/gtest.h>

using orvane::Value;

TEST(Light, RecordKeepsItsFieldsAndOrder) {
  Light light;
  light.lightSourceType = "radial";
  light.x = 10.5;
  light.y = 20.5;
  light.origin = Light::Origin{"block", 10, 20, "torch"};
  light.lightSourceSize = 9;
  light.lightSourceColor = 0xFFBB77;
  Value record = light.serialize();
  // The keys are compared as a list, so their order is checked as well as their presence.
  EXPECT_EQ(record.asMap().keys(), (std::vector<std::string>{"x", "y", "origin", "type", "size", "color"}));
  EXPECT_EQ(record.get("origin").asMap().keys(), (std::vector<std::string>{"type", "x", "y", "id"}));
  EXPECT_EQ(record.get("color").toInt(), 0xFFBB77);
  EXPECT_EQ(Light::deserialize(record), light);
}

TEST(Light, LightWithoutOriginStoresNull) {
  Light light;
  light.lightSourceType = "radial";
  Value record = light.serialize();
  EXPECT_TRUE(record.has("origin"));
  EXPECT_TRUE(record.get("origin").isNull());
  EXPECT_EQ(Light::deserialize(record), light);
}

TEST(Light, AbsentOrWrongFieldsReadAsNothing) {
  // An origin given as a string instead of a map reads as no origin, and the missing x, y, size
  // and color read as 0.
  Light light = Light::deserialize(Value::map({{"type", "radial"}, {"origin", "oops"}}));
  EXPECT_EQ(light.x, 0);
  EXPECT_EQ(light.y, 0);
  EXPECT_EQ(light.lightSourceSize, 0);
  EXPECT_EQ(light.lightSourceColor, 0);
  EXPECT_FALSE(light.origin);
  EXPECT_EQ(light.lightSourceType, "radial");
}
