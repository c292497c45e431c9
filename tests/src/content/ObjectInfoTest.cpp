/*
 * Checks the object kinds table: the fifteen kinds in order, each kind's name, origin offset,
 * sway, texture box, health and box lists, the fallback kind for unknown ids, the door boxes that
 * depend on its data, and renaming after a language change. The boxes helper turns the rectangles
 * a definition yields for a list and an object's data into arrays of four numbers, so they compare
 * directly.
 */
#include "content/ObjectInfo.h"

#include <gtest/gtest.h>

#include <array>

#include "src/app/LanguageFixture.h"

using orvane::Value;
using Box = std::array<double, 4>;
using Boxes = std::vector<Box>;

namespace {

class ObjectInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { fixture::loadEnglish(); }
};

Boxes boxes(const ObjectDefinition& def, const char* list, const Value& data) {
  Boxes out;
  for (const auto& r : def.boxes(list, data)) out.push_back(r.toArray());
  return out;
}

// Door data in the form the cases use; only isClosed and direction vary between them.
Value doorData(Value isClosed, Value direction) {
  return Value::map({{"isClosed", isClosed}, {"direction", direction}, {"doorType", "door_wood_pine"}, {"swing", 0}});
}

}  // namespace

TEST_F(ObjectInfoTest, HoldsTheFifteenKindsInOrder) {
  // The last key is the empty id, which is the kind that unknown ids fall back to.
  EXPECT_EQ(ObjectInfo::objectData.asMap().keys(),
            (std::vector<std::string>{"grass_double", "boulder", "mushroom_tall", "flower_red_monocot", "cobweb1",
                                      "cobweb2", "cobweb3", "cobweb4", "cotton_large", "cotton_small", "chest",
                                      "campfire", "door_wood", "bed", ""}));
}

TEST_F(ObjectInfoTest, KindRows) {
  struct Case {
    const char* id;
    const char* name;
    double offsetX, offsetY;
    int sway;  // 0: absent
    Box texture;
    int maxHealth;
    // An empty collision list also means the kind has no collisionBox entry at all.
    Boxes bounding, collision;
  } cases[] = {
      {"grass_double", "grass", 0.5, 0, 1, {-0.5, 0, 1, 2}, 10, {{-0.5, 0, 1, 2}}, {}},
      {"boulder", "boulder", 1.5, 0, 0, {-1.5, 0, 3, 2}, 80, {{-1, 0, 2, 1}}, {{-1, 0, 2, 1}}},
      {"mushroom_tall", "mushrooms", 0.5, 0, 1, {-0.5, 0, 1, 2}, 10, {{-0.5, 0, 1, 2}}, {}},
      {"flower_red_monocot", "flower", 0.5, 0, 1, {-0.5, 0, 1, 2}, 10, {{-0.5, 0, 1, 2}}, {}},
      {"cobweb1", "cobweb", 0, 0, 0, {0, 0, 1, 2}, 10, {{0, 0, 1, 2}}, {}},
      {"cobweb2", "cobweb", 1, 0, 0, {-1, 0, 1, 2}, 10, {{-1, 0, 1, 2}}, {}},
      {"cobweb3", "cobweb", 0, 2, 0, {0, -2, 1, 2}, 10, {{0, -2, 1, 2}}, {}},
      {"cobweb4", "cobweb", 1, 2, 0, {-1, -2, 1, 2}, 10, {{-1, -2, 1, 2}}, {}},
      {"cotton_large", "cotton", 1, 0, 1, {-1, 0, 2, 2}, 20, {{-1, 0, 2, 2}}, {}},
      {"cotton_small", "cotton", 0.5, 0, 1, {-0.5, 0, 1, 2}, 10, {{-0.5, 0, 1, 2}}, {}},
      {"chest", "chest", 0.5, 0, 0, {-0.5, 0, 1, 1}, 50, {{-0.5, 0, 1, 1}}, {}},
      {"campfire", "campfire", 1.5, 0, 0, {-1.5, 0, 3, 2}, 50, {{-1.5, 0, 3, 2}}, {{-1.5, 0, 3, 0.25}}},
      {"bed", "bed", 1, 0, 0, {-1, 0, 2, 1}, 50, {{-1, 0, 2, 0.625}}, {{-1, 0, 2, 0.625}}},
  };
  for (const auto& c : cases) {
    ObjectDefinition def = ObjectInfo::get(c.id);
    EXPECT_EQ(def.name(), c.name) << c.id;
    // The offset is stored as an x/y map and also read back as a Point, and the two must agree.
    EXPECT_EQ(def.get("offsetFromOrigin"), Value::map({{"x", c.offsetX}, {"y", c.offsetY}})) << c.id;
    EXPECT_EQ(def.offsetFromOrigin(), orvane::Point(c.offsetX, c.offsetY)) << c.id;
    EXPECT_EQ(def.has("sway"), c.sway != 0) << c.id;
    if (c.sway) {
      EXPECT_EQ(def.get("sway"), Value(c.sway)) << c.id;
    }
    // In every row the texture box starts at minus the offset: boulder's x offset 1.5 gives x
    // -1.5, and cobweb3's y offset 2 gives y -2.
    EXPECT_EQ(def.textureBoundingBox().toArray(), c.texture) << c.id;
    EXPECT_EQ(def.get("maxHealth"), Value(c.maxHealth)) << c.id;
    // These kinds' boxes are read with null data.
    EXPECT_EQ(boxes(def, "boundingBox", Value()), c.bounding) << c.id;
    EXPECT_EQ(def.has("collisionBox"), !c.collision.empty()) << c.id;
    EXPECT_EQ(boxes(def, "collisionBox", Value()), c.collision) << c.id;
  }
}

TEST_F(ObjectInfoTest, UnknownIdsGetTheEmptyKind) {
  ObjectDefinition def = ObjectInfo::get("no_such_object");
  // Any unknown id returns the very same definition as the empty id, not a copy.
  EXPECT_TRUE(def.same(ObjectInfo::get("")));
  EXPECT_EQ(def.name(), "nothing");
  EXPECT_FALSE(def.has("maxHealth"));
  EXPECT_FALSE(def.has("sway"));
  EXPECT_FALSE(def.has("collisionBox"));
  Value bounding = def.get("boundingBox");
  // The empty kind has one bounding entry whose value list is empty, so boxes() yields nothing for
  // it.
  ASSERT_EQ(bounding.size(), 1u);
  EXPECT_EQ(bounding.at(0).get("value").size(), 0u);
  EXPECT_TRUE(def.boxes("boundingBox", Value()).empty());
}

TEST_F(ObjectInfoTest, DoorBoxesFollowItsData) {
  // A closed door fills the middle unit; an open one lies 0.375 to the left or right of it. Only a
  // closed door has collision: the slab 0.25 wide.
  const Box closed = {-0.5, 0, 1, 2}, openLeft = {-0.875, 0, 1, 2}, openRight = {-0.125, 0, 1, 2};
  const Box slab = {-0.125, 0, 0.25, 2};
  struct Case {
    const char* what;
    Value data;
    Boxes bounding, collision;
  } cases[] = {
      // Placed doors store booleans; the conditions name them 1 and 0.
      {"closed, placed", doorData(true, 1), {closed}, {slab}},
      {"closed, other side", doorData(true, -1), {closed}, {slab}},
      {"closed as a number", doorData(1, -1), {closed}, {slab}},
      {"open to the right", doorData(false, 1), {openRight}, {}},
      {"open to the left", doorData(0, -1), {openLeft}, {}},
      {"open without a direction", Value::map({{"isClosed", false}}), {}, {}},
      {"no data", Value(), {}, {}},
  };
  ObjectDefinition door = ObjectInfo::get("door_wood");
  // Without a direction, or with no data at all, neither list applies and the door yields no
  // boxes.
  for (const auto& c : cases) {
    EXPECT_EQ(boxes(door, "boundingBox", c.data), c.bounding) << c.what;
    EXPECT_EQ(boxes(door, "collisionBox", c.data), c.collision) << c.what;
  }
}

TEST_F(ObjectInfoTest, ALanguageChangeRenamesTheKinds) {
  // The definition fetched before the switch keeps its English name, and a later get returns a
  // different object, so a language load builds a new table rather than editing the old one.
  ObjectDefinition before = ObjectInfo::get("grass_double");
  fixture::loadLanguage(fixture::german());
  EXPECT_EQ(ObjectInfo::get("grass_double").name(), "Gras");
  EXPECT_EQ(before.name(), "grass");
  EXPECT_FALSE(ObjectInfo::get("grass_double").same(before));
}
