// A value nested deeper than the game ever writes, an edit of a world's
// file, costs that value only: the rest of the file is read as it stands,
// one warning names the file and where the value stood, the file as it stood
// is kept beside it, and the next save writes what was read, which then
// reads whole.

#include <gtest/gtest.h>

#include <string>

#include "content/Item.h"
#include "orvane/Log.h"
#include "orvane/Serializer.h"
#include "orvane/Unserializer.h"
#include "orvane/platform/FileSystem.h"
#include "src/world/WorldFixture.h"

using orvane::Serializer;
using orvane::Value;
using orvane::platform::FileSystem;

namespace {

// inner inside n arrays.
std::string nested(int n, const std::string& inner) {
  return std::string(static_cast<std::size_t>(n), 'a') + inner + std::string(static_cast<std::size_t>(n), 'h');
}

class ValueNestedTooDeepTest : public WorldTestBase {
 protected:
  // A string the edit finds in the file's text.
  static constexpr const char* kMarker = "NESTED";

  // Saves the world and nests the marker 600 arrays deep in the file at
  // path. The marker stays a string of the text, in its place, so that
  // the string table the rest of the text refers to is the same.
  void saveAndNestTheMarker(const std::string& path) {
    world->saveAll();
    world->close();
    world.reset();
    edited = FileSystem::readText(path);
    const std::string marker = Serializer::write(Value(kMarker));
    const std::size_t at = edited.find(marker);
    ASSERT_NE(at, std::string::npos);
    edited.replace(at, marker.size(), nested(600, marker));
    FileSystem::writeAtomic(path, edited);
  }
  std::string warning(const std::string& where, const std::string& path) const {
    return "Warning! The value at " + where + " in " + path + " is nested deeper than 512 levels; read as missing.";
  }

  std::string edited;
};

const char* const kTooDeepForAChest =
    "Warning! The world's inventory slot 0 data is nested deeper than a stack's data can be saved in a chest (507 "
    "levels); what lies past that is read as missing.";

}  // namespace

TEST_F(ValueNestedTooDeepTest, AnInventorySlotsDataCostsThatValueOnly) {
  world->inventory[0] = Item("dirt", 50, Value::map({{"wear", 1}, {"deep", kMarker}}));
  world->inventory[1] = Item("stone", 3);
  world->mobs.get("char").set("x", 38.5);
  world->mobs.get("char").set("y", 201);
  orvane::LogCapture log;
  saveAndNestTheMarker(storePath("test/data"));
  reopen();

  EXPECT_EQ(world->inventory[0].type, "dirt");
  EXPECT_EQ(world->inventory[0].count, 50);
  EXPECT_EQ(world->inventory[0].data.get("wear"), Value(1));
  // The entry that holds what goes past the limit goes, the rest of the
  // slot's data stays.
  EXPECT_TRUE(world->inventory[0].data.get("deep").isNull()) << world->inventory[0].data.toString();
  EXPECT_EQ(world->inventory[1].type, "stone");
  EXPECT_EQ(world->inventory[1].count, 3);
  EXPECT_EQ(world->mobs.get("char").get("x"), Value(38.5));
  EXPECT_EQ(world->mobs.get("char").get("y"), Value(201));
  EXPECT_EQ(fixture::valueWarnings(log.text()), 1u) << log.text();
  EXPECT_TRUE(log.contains(warning("inventory 0 data deep 0 0 0 0 …", storePath("test/data")))) << log.text();
  ASSERT_EQ(copiesOf(storePath("test/data"), "edited").size(), 1u);
  EXPECT_EQ(FileSystem::readText(copiesOf(storePath("test/data"), "edited")[0]), edited);

  log.clear();
  reopen();
  EXPECT_FALSE(log.contains("Warning!")) << log.text();
  EXPECT_EQ(copiesOf(storePath("test/data"), "edited").size(), 1u);
  EXPECT_TRUE(world->inventory[0].data.get("deep").isNull());
  EXPECT_EQ(world->inventory[0].data.get("wear"), Value(1));
}

TEST_F(ValueNestedTooDeepTest, AChestStacksDataCostsThatValueOnly) {
  for (int x = 0; x < 12; ++x) world->setFG(x, 200, "stone");
  world->setFG(10, 205, "gold_ore");
  const Value items = Value::array({Item("dirt", 5).serialize(),
                                    Item("torch", 3, Value::map({{"deep", kMarker}})).serialize(),
                                    Item("coal", 7).serialize()});
  const Value chest = world->addObject("chest", 3, 201, Value::map({{"items", items}}));
  ASSERT_TRUE(chest.isMap());
  const std::string chestId = chest.get("id").asString();
  orvane::LogCapture log;
  saveAndNestTheMarker(regionPath(0));
  reopen();
  world->getRegion(0);

  const Value read = world->objects.get(chestId).get("items");
  ASSERT_EQ(read.size(), 3u) << read.toString();
  EXPECT_EQ(read.at(0), items.at(0));
  EXPECT_EQ(read.at(1).get("type"), Value("torch"));
  EXPECT_EQ(read.at(1).get("count"), Value(3));
  EXPECT_TRUE(read.at(1).get("data").get("deep").isNull()) << read.at(1).toString();
  EXPECT_EQ(read.at(2), items.at(2));
  EXPECT_EQ(id(10, 205), "gold_ore") << "the region's cells are read, not made anew";
  EXPECT_EQ(id(5, 200), "stone");
  EXPECT_EQ(fixture::valueWarnings(log.text()), 1u) << log.text();
  EXPECT_TRUE(log.contains(warning("objects " + chestId + " items 1 data deep 0 0 …", regionPath(0)))) << log.text();
  ASSERT_EQ(copiesOf(regionPath(0), "edited").size(), 1u);
  EXPECT_EQ(FileSystem::readText(copiesOf(regionPath(0), "edited")[0]), edited);

  // Nothing else changed in the region, and its file is written again all
  // the same.
  log.clear();
  reopen();
  world->getRegion(0);
  EXPECT_FALSE(log.contains("Warning!")) << log.text();
  EXPECT_EQ(copiesOf(regionPath(0), "edited").size(), 1u);
  EXPECT_TRUE(world->objects.get(chestId).get("items").at(1).get("data").get("deep").isNull());
  EXPECT_EQ(world->objects.get(chestId).get("items").at(1).get("type"), Value("torch"));
}

// A stack goes wherever a player takes it: a slot's data that the data file
// holds within the limit, but that would pass it in a chest, is read as deep
// as a chest can save it. A region holding it in a chest is then saved.
TEST_F(ValueNestedTooDeepTest, AStacksDataIsReadAsDeepAsAChestCanSaveIt) {
  for (int x = 0; x < 12; ++x) world->setFG(x, 200, "stone");
  const Value chest = world->addObject("chest", 3, 201, Value::map({{"items", Value::array()}}));
  ASSERT_TRUE(chest.isMap());
  // Level 4 and the 508 below it: the deepest the data file holds.
  const Value deep = orvane::Unserializer::read(nested(508, "z"));
  world->inventory[0] = Item("dirt", 50, Value::map({{"deep", deep}}));
  orvane::LogCapture log;
  reopen();
  EXPECT_EQ(Serializer::write(world->inventory[0].data.get("deep")), nested(506, "n"));
  EXPECT_EQ(fixture::valueWarnings(log.text()), 1u) << log.text();
  EXPECT_TRUE(log.contains(kTooDeepForAChest)) << log.text();
  EXPECT_EQ(copiesOf(storePath("test/data"), "edited").size(), 1u);

  Region* region = world->getRegion(0);
  world->objects.get(chest.get("id").asString()).get("items").push(world->inventory[0].serialize());
  region->needsSave = true;
  EXPECT_TRUE(region->save(true)) << log.text();
}
