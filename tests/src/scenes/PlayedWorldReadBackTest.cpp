// Worlds of both modes played through the game's own actions, saved and
// opened again: whatever the game wrote reads back without a word, with no
// copy of any file kept, and as it stood when it was saved. Every bound of
// the save reader answers to this: a value the game itself writes is never
// taken for an edit.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Main.h"
#include "content/Item.h"
#include "orvane/Log.h"
#include "orvane/Serializer.h"
#include "orvane/Unserializer.h"
#include "scenes/Scene_Game.h"
#include "scenes/Scene_Loading.h"
#include "src/scenes/GameSceneFixture.h"
#include "src/world/WorldSnapshot.h"
#include "support/PinnedClock.h"
#include "world/Region.h"
#include "world/SavedRecords.h"
#include "world/World.h"

namespace {

using orvane::Value;
using scenes::INVENTORY_TYPE;

constexpr std::int32_t kKeyS = 0x73;
constexpr std::int32_t kKeyW = 0x77;
constexpr std::int32_t kEscape = 27;
constexpr std::int32_t kLeftShift = 0x400000E1;

// A value as the game's files hold it: numbers to the digits they are
// written with.
Value asFiled(const Value& v) { return orvane::Unserializer::read(orvane::Serializer::write(v)); }

// Where two values first differ, as a path of keys; empty when equal.
std::string firstDifference(const Value& a, const Value& b, const std::string& path = "") {
  if (a.isMap() && b.isMap()) {
    for (const auto& [key, v] : a.asMap()) {
      if (!b.has(key)) return path + "/" + key + " only before: " + v.toString();
      if (std::string d = firstDifference(v, b.get(key), path + "/" + key); !d.empty()) return d;
    }
    for (const auto& [key, v] : b.asMap()) {
      if (!a.has(key)) return path + "/" + key + " only after: " + v.toString();
    }
    return "";
  }
  if (a.isArray() && b.isArray() && a.size() == b.size()) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (std::string d = firstDifference(a.at(i), b.at(i), path + "/" + std::to_string(i)); !d.empty()) return d;
    }
    return "";
  }
  return a == b ? "" : path + ": " + a.toString() + " then " + b.toString();
}

class PlayedWorldTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    for (const auto& [key, text] : std::vector<std::pair<std::string, std::string>>{
             {"HOVER_OVER_ENTITY", "use {1}"}, {"CHEST", "chest"}, {"CAMPFIRE", "campfire"},
             {"OPEN_DOOR", "Open door"}, {"CLOSE_DOOR", "Close door"}, {"SLEEP", "Sleep"}, {"WAKE_UP", "Wake up"},
             {"CHEST_STORAGE", "chest storage"}, {"COOKING", "cooking"}}) {
      Language::strings[key] = text;
    }
  }

  // A new world of the mode, made by the loading scene up to the given
  // number of its frames (all of it, and entered, without one).
  void newWorld(const std::string& mode, std::optional<int> loadingFrames = std::nullopt) {
    if (world) world->close();
    name_ = mode;
    world = World::fromNew(name_, fixture::worldStore(name_), 20240611, mode);
    World::currentGame = world;
    main.showLoadingScene(main.scene);
    for (int i = 0; loadingFrames ? i < *loadingFrames : main.currentScene != main.gameScene; ++i) {
      ASSERT_LT(i, 100000) << "the loading scene never hands over";
      frame();
    }
  }

  // The world's files opened as the world list opens them, its regions as
  // given read in: no warning, no copy kept. The world as read, or null.
  std::shared_ptr<World> readBack(const std::vector<std::int32_t>& regions) {
    orvane::LogCapture log;
    std::shared_ptr<World> back;
    World::fromSave(name_, [&](std::shared_ptr<World> opened) { back = opened; }, [] {});
    EXPECT_TRUE(back) << log.text();
    if (!back) return back;
    for (std::int32_t rx : regions) back->getRegion(rx * 150.0);
    EXPECT_FALSE(log.contains("Warning!")) << log.text();
    EXPECT_FALSE(log.contains("kept as")) << log.text();
    for (const auto& entry : std::filesystem::directory_iterator(storePath(name_))) {
      EXPECT_EQ(entry.path().filename().string().find(".edited-"), std::string::npos) << entry.path();
    }
    return back;
  }
  std::vector<std::int32_t> filedRegions() const {
    std::vector<std::int32_t> found;
    for (const auto& entry : std::filesystem::directory_iterator(storePath(name_))) {
      const std::string file = entry.path().filename().string();
      if (file.find_first_not_of("-0123456789") == std::string::npos) found.push_back(std::stoi(file));
    }
    return found;
  }

  std::shared_ptr<scenes::Scene_Game> game() const { return main.gameScene; }
  // Frames of dt seconds each, with the steps such a frame brings.
  void frames(int n, double dt = 1.0 / 60) {
    main.timeDelta = dt;
    main.performCount = static_cast<std::int32_t>(std::min(100.0, std::floor(dt * 120)));
    for (int i = 0; i < n; ++i) {
      clock.now += static_cast<std::int32_t>(std::min(dt * 1000, 1e6));
      frame();
    }
  }
  // The pointer over the cell, as the scene maps it in the next frame.
  void aim(std::int32_t x, std::int32_t y) {
    const auto& g = *game();
    const double zoom = g.screenZoom;
    main.onMouseMove((x + 0.5 + g.camX) * 16 * zoom + Main::screenWidth * 0.5,
                     Main::screenHeight * 0.5 - (y + 0.5 + g.camY) * 16 * zoom);
    ASSERT_EQ(g.cellUnderPointer(), (std::array<std::int32_t, 2>{x, y}));
  }
  // A right click on a cell with the stack in hand (nothing: as it is).
  void use(std::int32_t x, std::int32_t y, std::optional<Item> stack = std::nullopt) {
    if (stack) world->inventory[static_cast<std::size_t>(world->selectedInventoryItem)] = *stack;
    aim(x, y);
    main.onMouseDown(main.mouse.x, main.mouse.y, 2);
    frames(1);
    main.onMouseUp(main.mouse.x, main.mouse.y, 2);
    frames(12);
  }
  // A panel's slot clicked with the stack in hand.
  void putInSlot(double x, double y, const Item& stack) {
    game()->draggingItem.item = stack;
    main.onMouseMove(x + 16, y + 16);
    main.onMouseDown(x + 16, y + 16, 0);
    frames(1);
    main.onMouseUp(x + 16, y + 16, 0);
    frames(1);
  }
  void hold(std::int32_t key, int steps) {
    main.onKeyDown(key, 0);
    frames(steps / 2);
    main.onKeyUp(key, 0);
  }
  Value player() const { return world->mobs.get("char"); }
  Value objectAt(const std::string& type, double x) const {
    for (const auto& [id, record] : world->objects.asMap()) {
      if (record.get("type").asString() == type && record.get("x").toNumber() == x) return record;
    }
    return Value();
  }

  std::string name_;
  orvane::test::PinnedClock clock;
};

// A new world saved while its first regions are still being made (as when
// the game is closed on the loading screen), and once it is entered.
TEST_F(PlayedWorldTest, ANewWorldReadsBackSilentlyBeforeAndAfterItsFirstRegionsAreMade) {
  for (const char* mode : {"survival", "creative"}) {
    SCOPED_TRACE(mode);
    newWorld(mode, 3);
    world->saveAll();
    ASSERT_FALSE(world->generatedAt(0));
    if (auto back = readBack(filedRegions())) back->close();
    while (main.currentScene != main.gameScene) frames(1);
    ASSERT_GT(world->spawnSpot.y, 0) << "entered";
    if (auto back = readBack(filedRegions())) back->close();
  }
}

// Each mode played for some minutes: a campfire burnt out, chests, a door,
// a bed slept in, plants growing, a mob, drops, noclip below the floor in
// creative and a death in lava in survival, and frames far longer than a
// timer's period. Saved, the world opens again silently and as it was.
TEST_F(PlayedWorldTest, AWorldPlayedInEitherModeReadsBackSilentlyAndAsItWasSaved) {
  for (const char* mode : {"survival", "creative"}) {
    SCOPED_TRACE(mode);
    const bool creative = std::string(mode) == "creative";
    newWorld(mode);
    frames(2);
    ASSERT_FALSE(game()->initialLoadingWorld);

    // A floor to build on, where the player stands, and a torch and a
    // mob beside it. The player is stood where each action wants it.
    const auto ground = static_cast<std::int32_t>(world->spawnSpot.y) - 1;
    for (const std::string& id : world->objects.asMap().keys()) {
      const Value object = world->objects.get(id);
      if (std::abs(object.get("x").toNumber()) < 14 && object.get("y").toNumber() > ground - 3) {
        game()->removeEntity("object", id);
      }
    }
    for (std::int32_t x = -12; x <= 12; ++x) {
      for (std::int32_t y = ground + 1; y <= ground + 10; ++y) world->setFG(x, y, "air");
      world->setFG(x, ground, x == -1 || x == 1 ? "dirt" : "stone");
    }
    world->setFG(-7, ground + 1, "torch");
    world->newMob("zombie1", "zombie", "zombie", -9.5, ground + 1);
    player().set("x", 0.5);
    player().set("y", ground + 1);
    frames(30);

    // Plants, a chest, a door and a campfire, placed and used.
    use(-1, ground + 1, Item("sapling_pine", 2));
    use(1, ground + 1, Item("cotton", 2));
    use(-2, ground + 1, Item("chest", 1));
    use(-3, ground + 1, Item("door_wood_birch", 1));
    use(3, ground + 1, Item("campfire", 1));
    const Value chest = objectAt("chest", -2);
    const Value door = objectAt("door_wood", -3.375);
    const Value campfire = objectAt("campfire", 2);
    ASSERT_TRUE(chest.isMap() && door.isMap() && campfire.isMap()) << world->objects.toString();
    use(-3, ground + 1);
    EXPECT_EQ(door.get("isClosed"), Value(false));

    use(-2, ground + 1);
    ASSERT_EQ(game()->currentInventory.type, INVENTORY_TYPE::CHEST);
    frames(2);
    putInSlot(std::floor((Main::screenWidth - 330) * 0.5) + 69, 31 + 173, Item("dirt", 7));
    putInSlot(std::floor((Main::screenWidth - 330) * 0.5) + 5, -1 + 173, Item("torch", 3));
    main.onKeyDown(kEscape, 0);
    frames(1);
    main.onKeyUp(kEscape, 0);
    EXPECT_EQ(chest.get("items").at(2).get("count"), Value(7)) << chest.toString();

    use(3, ground + 1);
    ASSERT_EQ(game()->currentInventory.type, INVENTORY_TYPE::CAMPFIRE);
    frames(2);
    const double fire = std::floor((Main::screenWidth - 103) * 0.5 + 4);
    putInSlot(fire, 214, Item("planks_pine", 1));
    putInSlot(fire + 32, 175, Item("iron_ore", 2));
    main.onKeyDown(kEscape, 0);
    frames(1);
    main.onKeyUp(kEscape, 0);
    ASSERT_EQ(campfire.get("fuel").at(0).get("type"), Value("planks_pine")) << campfire.toString();

    // The plank burns out and the fire goes on counting, for a minute.
    frames(300, 0.2);
    EXPECT_LT(campfire.get("fuelTimers").at(0).toNumber(), -50) << campfire.toString();

    // The plants grow, their chance run out in slow frames.
    frames(240, 5);
    EXPECT_NE(world->getFG(-1, ground + 1).name(), "sapling_pine");
    const Value cotton = world->timers.get("1x" + std::to_string(ground + 1));
    EXPECT_TRUE(world->getFG(1, ground + 1).isAir() || cotton.get("chance").toNumber() < 0)
        << "the cotton grew into a bush, or waits for room with its chance past 0";

    // A bed, slept in through the night and left.
    player().set("x", 4.5);
    frames(5);
    use(6, ground + 1, Item("bed", 1));
    const Value bed = objectAt("bed", 5);
    ASSERT_TRUE(bed.isMap()) << world->objects.toString();
    use(6, ground + 1);
    EXPECT_EQ(player().get("state"), Value("sleeping"));
    frames(600);
    hold(kKeyW, 4);
    frames(10);
    EXPECT_EQ(player().get("state"), Value("default"));
    EXPECT_TRUE(player().has("spawnX"));

    if (creative) {
      // Noclip, down through the floor and far below the world.
      frames(120);
      main.onKeyDown(kLeftShift, 0);
      for (int press = 0; press < 2; ++press) {
        main.onKeyDown(kKeyW, 0);
        frames(1);
        main.onKeyUp(kKeyW, 0);
        frames(1);
      }
      main.onKeyUp(kLeftShift, 0);
      ASSERT_EQ(player().get("collisionMode"), Value("noclip"));
      main.onKeyDown(kKeyS, 0);
      while (player().get("y").toNumber() > -40) frames(1, 0.5);
      main.onKeyUp(kKeyS, 0);
    } else {
      // A block mined, its drop left lying; then a death in lava, the
      // inventory falling into it and burning.
      player().set("x", 0.5);
      frames(30);
      ASSERT_TRUE(world->setFG(2, ground + 3, "dirt"));
      world->inventory[0] = Item("dirt", 3);
      world->selectedInventoryItem = 1;
      main.onMouseDown(main.mouse.x, main.mouse.y, 0);
      for (int i = 0; i < 240 && !world->getFG(2, ground + 3).isAir(); ++i) {
        aim(2, ground + 3);
        frames(1);
      }
      main.onMouseUp(main.mouse.x, main.mouse.y, 0);
      frames(60);
      EXPECT_TRUE(world->getFG(2, ground + 3).isAir());
      EXPECT_FALSE(world->drops.asMap().empty());
      player().set("x", 8.5);
      frames(10);
      use(9, ground + 1, Item("bucket_lava", 1));
      EXPECT_EQ(world->getFG(9, ground + 1).name(), "lava");
      player().set("x", 9.5);
      const double spawnX = player().get("spawnX").toNumber();
      for (int i = 0; i < 100 && player().get("x").toNumber() != spawnX + 1; ++i) frames(1, 0.1);
      EXPECT_EQ(player().get("x").toNumber(), spawnX + 1) << "died and came back at the bed";
      frames(3);
    }

    // A frame far longer than a timer's period, as long as the clock can
    // tell, and the world saved right after it.
    frames(1, SavedRecords::kLongestFrame);

    const Value saved = asFiled(fixture::worldSnapshot(*world));
    const Value time = asFiled(Value::array({world->weatherAndTime.dayNum, world->weatherAndTime.timeOfDay,
                                             world->spawnSpot.x, world->spawnSpot.y}));
    std::vector<std::int32_t> regions = world->loadedRegions.keys();
    world->saveAll();
    world->close();
    auto back = readBack(regions);
    ASSERT_TRUE(back);
    const Value read = fixture::worldSnapshot(*back);
    EXPECT_EQ(firstDifference(saved, read), "");
    EXPECT_EQ(Value::array({back->weatherAndTime.dayNum, back->weatherAndTime.timeOfDay, back->spawnSpot.x,
                            back->spawnSpot.y}),
              time);
    back->close();
    world = back;
  }
}

}  // namespace
