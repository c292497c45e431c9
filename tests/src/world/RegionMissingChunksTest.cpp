// A region marked made holds every chunk as generation makes it, at its
// edges too, whatever its file lacks or holds that the game could not have
// written; a region whose file could not be read is made so, whole.
//
// The oracle is a new world of the same seed made in memory as a new world
// is made (fixture::newWorldWalk): the first four regions in the loading
// scene's order, then one region after another walking outward.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Base64.h"
#include "content/BlockInfo.h"
#include "orvane/Log.h"
#include "orvane/Mathz.h"
#include "orvane/Unserializer.h"
#include "orvane/platform/FileSystem.h"
#include "src/world/WorldFixture.h"

using orvane::Value;
using orvane::platform::FileSystem;

namespace {

// The fixture world's seed.
constexpr std::int32_t kSeed = 1234;
// A block the player built, in chunk 10/37, high above the ground.
constexpr double kBuiltX = 82, kBuiltY = 300;
// An object standing in region -1 under the id the pinned random source
// draws first (PinnedRandom: 0.25).
const std::string kTakenId = std::to_string(static_cast<std::int64_t>(std::floor(0.25 * orvane::Mathz::MAX_INT)));

using fixture::differingColumns;

std::size_t warnings(const orvane::LogCapture& log) { return fixture::valueWarnings(log.text()); }

// Every id of a region file's registry is one a kind has.
bool knownIds(const Value& file) {
  for (const Value& id : file.get("registry").asArray()) {
    const auto known = id.isString() ? BlockId::lookup(id.asString()) : std::nullopt;
    if (!known || !BlockInfo::has(*known, BlockInfo::Known)) return false;
  }
  return true;
}

class RegionMissingChunksTest : public WorldTestBase {
 protected:
  static void SetUpTestSuite() {
    fixture::loadEnglish();
    newWorld_ = fixture::newWorldWalk(kSeed, -3, 2).release();
  }
  static void TearDownTestSuite() {
    delete newWorld_;
    newWorld_ = nullptr;
  }

  // The fixture world made as a new world makes it (-2, -1, 0, 1), one block
  // built in region 0 and an object in region -1, and saved.
  void SetUp() override {
    WorldTestBase::SetUp();
    for (std::int32_t rx = -2; rx <= 1; ++rx) world->getRegion(rx * 150.0)->generateWhole();
    ASSERT_TRUE(world->setFG(kBuiltX, kBuiltY, "dirt"));
    ASSERT_TRUE(world->addObject("boulder", -75, 300, Value(), kTakenId).isMap());
    world->saveAll();
    world->close();
    world.reset();
    region0_ = FileSystem::readText(regionPath(0));
    region1_ = FileSystem::readText(regionPath(1));
  }

  std::shared_ptr<World> open(const std::string& name = "test") {
    std::shared_ptr<World> opened;
    World::fromSave(name, [&](std::shared_ptr<World> w) { opened = w; }, [] {});
    return opened;
  }
  // Region 0's file edited as a Value, written back as text.
  std::string edited(const std::function<void(Value& file)>& edit) const {
    Value file = orvane::Unserializer::read(region0_);
    edit(file);
    return orvane::Serializer::write(file);
  }
  // The world opened with region 0's file as given, region -1 in memory
  // before it; the log of the opening in `log`.
  std::shared_ptr<World> openWith(const std::string& text, orvane::LogCapture& log) {
    for (const char* kind : {"edited", "corrupt"}) {
      for (const std::string& copy : copiesOf(regionPath(0), kind)) std::filesystem::remove_all(copy);
    }
    std::filesystem::remove_all(regionPath(0));
    FileSystem::writeAtomic(regionPath(0), text);
    log.clear();
    auto back = open();
    if (!back) return back;
    // The regions the seed makes serve every opening of the world, as they
    // serve every region of one.
    back->seedRegions = seedRegions_;
    back->getRegion(-150);
    back->getRegion(0);
    seedRegions_ = back->seedRegions;
    return back;
  }
  // The text of the one copy of region 0's file kept beside it (kind
  // "edited" or "corrupt"), or how many there are.
  std::string keptCopy(const std::string& kind) const {
    const auto copies = copiesOf(regionPath(0), kind);
    return copies.size() == 1 ? FileSystem::readText(copies[0]) : std::to_string(copies.size()) + " copies";
  }
  // Saved and opened again: it reads back without a word.
  void readsBackSilently(std::shared_ptr<World>& back, const std::vector<std::int32_t>& differ) {
    back->saveAll();
    back->close();
    orvane::LogCapture log;
    auto again = open();
    ASSERT_TRUE(again);
    again->getRegion(-150);
    EXPECT_TRUE(again->getRegion(0)->generated);
    EXPECT_EQ(warnings(log), 0u) << log.text();
    EXPECT_FALSE(log.contains("made anew")) << log.text();
    EXPECT_EQ(differingColumns(*again, *newWorld_, 0), differ);
    EXPECT_TRUE(knownIds(orvane::Unserializer::read(FileSystem::readText(regionPath(0)))));
    again->close();
  }

  static World* newWorld_;
  std::string region0_, region1_;
  std::shared_ptr<SeedRegions> seedRegions_;
};

World* RegionMissingChunksTest::newWorld_ = nullptr;

// A region marked made whose file lacks chunks of its own gets them as
// generation makes them from the seed, never as empty air; the chunks it has
// stay as they are, and the file as it stood is kept.
TEST_F(RegionMissingChunksTest, ChunksAFileLacksAreMadeFromTheSeed) {
  struct Case {
    const char* what;
    std::function<void(Value& file)> edit;
    bool keepsTheBuiltBlock;
  } cases[] = {
      {"the chunk list taken out", [](Value& file) { file.remove("worldChunks"); }, false},
      {"the chunk list a list", [](Value& file) { file.set("worldChunks", Value::array({1, 2})); }, false},
      {"a column taken out", [](Value& file) { file.get("worldChunks").remove("4"); }, true},
      {"the last column taken out", [](Value& file) { file.get("worldChunks").remove("18"); }, true},
      {"a column renamed 400",
       [](Value& file) {
         Value chunks = file.get("worldChunks");
         chunks.set("400", chunks.get("4"));
         chunks.remove("4");
       },
       true},
      {"a row taken out", [](Value& file) { file.get("worldChunks").get("4").remove("24"); }, true},
      {"a row moved to 999",
       [](Value& file) {
         Value column = file.get("worldChunks").get("4");
         column.set("999", column.get("24"));
         column.remove("24");
       },
       true},
      {"a record that is a text", [](Value& file) { file.get("worldChunks").get("4").set("24", "a text"); }, true},
      {"the registry not a list", [](Value& file) { file.set("registry", std::nan("")); }, false},
      {"region 1's file in its place", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = c.edit ? edited(c.edit) : region1_;
    orvane::LogCapture log;
    auto back = openWith(text, log);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->getRegion(0)->generated);
    EXPECT_GE(warnings(log), 1u);
    const std::vector<std::int32_t> differ = c.keepsTheBuiltBlock ? std::vector<std::int32_t>{82} : std::vector<std::int32_t>{};
    EXPECT_EQ(differingColumns(*back, *newWorld_, 0), differ) << "every column as a new world holds it";
    EXPECT_EQ(back->getFG(kBuiltX, kBuiltY).name(), c.keepsTheBuiltBlock ? "dirt" : "air");
    EXPECT_EQ(keptCopy("edited"), text) << "what was left out stays in the copy";
    readsBackSilently(back, differ);
  }
}

// One rule for every chunk record: one the game could not have written is
// made from the seed with one warning, the file kept as it stood, and no id
// the game does not know is written back.
TEST_F(RegionMissingChunksTest, AChunkTheGameCouldNotHaveWrittenIsMadeFromTheSeed) {
  const auto cell = [](Value value) {
    return [value](Value& file) {
      file.get("worldChunks").get("4").get("24").get("b").asArray()[0].asArray()[0] = value;
    };
  };
  const auto paletteEntry = [](std::int32_t index) {
    return [index](Value& file) { file.get("worldChunks").get("4").get("24").get("r").asArray()[0] = index; };
  };
  struct Case {
    const char* what;
    std::function<void(Value& file)> edit;
  } cases[] = {
      {"a cell given as the text \"stone\"", cell("stone")},
      {"a cell given as a number", cell(-1)},
      {"a cell given as a list", cell(Value::array({0, 1}))},
      {"a cell naming a palette index past the palette", cell(Base64::encode(orvane::Bytes{200, 0}))},
      {"a cell record cut inside its data length", cell(Base64::encode(orvane::Bytes{0, 0, 5}))},
      {"a cell record whose data is no JSON", cell(Base64::encode(orvane::Bytes{0, 0, 1, 0, 0, 0, '{'}))},
      {"nine columns of cells",
       [](Value& file) {
         Value cells = file.get("worldChunks").get("4").get("24").get("b");
         while (cells.size() < 9) cells.push(Value());
       }},
      {"a palette naming a registry index past the registry", paletteEntry(9999)},
      {"a palette naming an id no block has",
       [](Value& file) {
         file.get("registry").push("stonee");
         file.get("worldChunks").get("4").get("24").get("r").asArray()[0] =
             static_cast<std::int32_t>(file.get("registry").size() - 1);
       }},
      {"the registry naming \"stone \" for \"stone\"",
       [](Value& file) {
         for (Value& id : file.get("registry").asArray()) {
           if (id == Value("stone")) id = Value("stone ");
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = edited(c.edit);
    orvane::LogCapture log;
    auto back = openWith(text, log);
    ASSERT_TRUE(back);
    EXPECT_EQ(warnings(log), 1u) << log.text();
    EXPECT_EQ(differingColumns(*back, *newWorld_, 0), std::vector<std::int32_t>{82});
    EXPECT_EQ(back->getFG(kBuiltX, kBuiltY).name(), "dirt");
    EXPECT_EQ(keptCopy("edited"), text);
    readsBackSilently(back, {82});
  }
}

// The game never writes a chunk's key twice: of an edited file's copies the
// first that can be read is used, with one warning.
TEST_F(RegionMissingChunksTest, AChunkWrittenTwiceIsReadFromItsFirstRecordThatCanBeRead) {
  // A record of chunk 4/24 told apart by a light; the key "2400" becomes a
  // second "24" in the text.
  const auto lit = [](const Value& record) {
    Value copy = orvane::Unserializer::read(orvane::Serializer::write(record));
    copy.set("l", Value::map({{"bX3Y3", Value::map({{"x", 35.5},
                                                    {"y", 195.5},
                                                    {"origin", Value()},
                                                    {"type", "radial"},
                                                    {"size", 3},
                                                    {"color", 255}})}}));
    return copy;
  };
  const auto unreadable = [](const Value& record) {
    Value copy = orvane::Unserializer::read(orvane::Serializer::write(record));
    copy.get("b").asArray()[0].asArray()[0] = "stone";
    return copy;
  };
  // The file with chunk 4/24 as the edit leaves it, its key "2400" or
  // column "400" given as a second "24" or "4".
  const auto twice = [this](const std::function<void(Value& chunks, const Value& record)>& edit) {
    std::string text = edited([&](Value& file) {
      Value chunks = file.get("worldChunks");
      edit(chunks, chunks.get("4").get("24"));
    });
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"y4:2400", "y2:24"}, {"y3:400", "y1:4"}}) {
      if (const auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
  };
  struct Case {
    const char* what;
    std::string text;
    bool lit;
  } cases[] = {
      {"both readable", twice([&](Value& chunks, const Value& record) { chunks.get("4").set("2400", lit(record)); }),
       false},
      {"the first unreadable",
       twice([&](Value& chunks, const Value& record) {
         chunks.get("4").set("2400", lit(record));
         chunks.get("4").set("24", unreadable(record));
       }),
       true},
      {"neither readable",
       twice([&](Value& chunks, const Value& record) {
         chunks.get("4").set("2400", unreadable(record));
         chunks.get("4").set("24", unreadable(record));
       }),
       false},
      {"a column given twice",
       twice([&](Value& chunks, const Value& record) { chunks.set("400", Value::map({{"24", lit(record)}})); }),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    orvane::LogCapture log;
    auto back = openWith(c.text, log);
    ASSERT_TRUE(back);
    EXPECT_EQ(warnings(log), 1u) << log.text();
    const WorldChunk* chunk = back->findChunk(4, 24);
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->lights && chunk->lights->find("bX3Y3"), c.lit);
    const std::vector<std::int32_t> differ = c.lit ? std::vector<std::int32_t>{32, 82} : std::vector<std::int32_t>{82};
    EXPECT_EQ(differingColumns(*back, *newWorld_, 0), differ);
    EXPECT_EQ(keptCopy("edited"), c.text);
    readsBackSilently(back, differ);
  }
}

// A region file that exists but holds no region the game wrote is made at
// once as a new world of the seed makes the region, whole: its cells, the
// generator's values, and the objects and timers generation placed, under
// ids of the world's own. Made in place during play, it kept air where its
// neighbours' generation had filled its edges.
TEST_F(RegionMissingChunksTest, ARegionWhoseFileCannotBeReadIsMadeAnewWhole) {
  struct Case {
    const char* what;
    std::string text;
    // Setting it aside is the one warning, which names the copy; what is
    // made reads as it stands.
    std::size_t warnings;
  } cases[] = {
      {"an empty file", "", 1},
      {"a file cut in half", region0_.substr(0, region0_.size() / 2), 1},
      {"a serialized null", "n", 1},
      {"a file without its generation flag", edited([](Value& file) { file.remove("generated"); }), 1},
  };
  const Region* made = newWorld_->getRegion(0, true);
  ASSERT_NE(made, nullptr);
  std::multiset<std::string> placed;
  for (const auto& [key, object] : made->objects.asMap()) {
    placed.insert(object.get("type").asString() + " " + object.get("x").toString() + " " + object.get("y").toString());
  }
  ASSERT_FALSE(placed.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The ids drawn first are the one an object of region -1 holds.
    std::vector<double> draws(1000, 0.25);
    for (int i = 1; i < 5000; ++i) draws.push_back(i / 5000.0 + 1e-7);
    random.set(draws);
    orvane::LogCapture log;
    auto back = openWith(c.text, log);
    ASSERT_TRUE(back);
    Region* region = back->getRegion(0);
    EXPECT_EQ(warnings(log), c.warnings) << log.text();
    EXPECT_TRUE(region->generated);
    EXPECT_EQ(region->genStage, 100);
    EXPECT_TRUE(region->needsSave);
    EXPECT_EQ(region->biome, made->biome);
    EXPECT_EQ(region->startHeight, made->startHeight);
    EXPECT_EQ(region->biomeSpot, made->biomeSpot);
    EXPECT_EQ(differingColumns(*back, *newWorld_, 0), std::vector<std::int32_t>{});

    std::multiset<std::string> objects;
    ASSERT_TRUE(region->objects.isMap());
    for (const auto& [key, object] : region->objects.asMap()) {
      objects.insert(object.get("type").asString() + " " + object.get("x").toString() + " " +
                     object.get("y").toString());
      EXPECT_NE(key, "object" + kTakenId);
      EXPECT_EQ(object.get("id"), Value(key));
      EXPECT_TRUE(back->objects.get(key).same(object)) << key;
      const WorldChunk* chunk = back->findChunk(World::floorToInt(object.get("x").toNumber() * 0.125),
                                                World::floorToInt(object.get("y").toNumber() * 0.125));
      EXPECT_TRUE(chunk && chunk->entities && chunk->entities->has(key)) << key;
    }
    EXPECT_EQ(objects, placed);
    EXPECT_EQ(back->objects.get("object" + kTakenId).get("type"), Value("boulder")) << "region -1's stays its own";
    EXPECT_EQ(region->timers.isMap() ? region->timers.asMap().keys() : std::vector<std::string>{},
              made->timers.isMap() ? made->timers.asMap().keys() : std::vector<std::string>{});

    EXPECT_EQ(keptCopy("corrupt"), c.text);
    const std::vector<std::string> keys = region->objects.asMap().keys();
    readsBackSilently(back, {});
    auto again = open();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getRegion(0)->objects.asMap().keys(), keys);
    again->close();
  }
}

// Regions on both sides of the first four, of a few seeds, each made from
// the seed with no chunk in its file: every column of every chunk, the edges
// included, as a new world of the seed holds it.
TEST_F(RegionMissingChunksTest, EveryColumnIsMadeAsANewWorldOfTheSeedHoldsIt) {
  const Value madeFile = Value::map({{"registry", Value::array()}, {"generated", true}, {"genStage", 100}});
  struct Case {
    std::int32_t seed;
    std::int32_t left, right;
    std::vector<std::int32_t> regions;
  } cases[] = {
      {kSeed, -4, 3, {-3, -2, 0, 1, 2}},
      {4242, -4, 3, {-3, -2, 0, 1, 2}},
      {20231, -4, 3, {-3, -2, 0, 1, 2}},
      // Far out, where a window of regions stands in for the walk there: a
      // walk goes on from the end it holds (9 after 7, -10 and -11 after -9)
      // with what that end's generation wrote beyond it, and a region it
      // made and let go is made by a window of its own (8).
      {4242, -12, 10, {7, 9, 8, -9, -10, -11}},
  };
  for (const Case& c : cases) {
    const std::string name = "seed" + std::to_string(c.seed) + "_" + std::to_string(c.right);
    auto made = World::fromNew(name, fixture::worldStore(name), c.seed, "survival");
    made->setSpawnSpot(orvane::Point(0, 201));
    made->saveAll();
    made->close();
    for (std::int32_t rx : c.regions) writeFile(storePath(name + "/" + std::to_string(rx)), madeFile);
    auto back = open(name);
    ASSERT_TRUE(back);
    const auto walk = fixture::newWorldWalk(c.seed, c.left, c.right);
    for (std::int32_t rx : c.regions) {
      SCOPED_TRACE("seed " + std::to_string(c.seed) + ", region " + std::to_string(rx));
      ASSERT_TRUE(back->getRegion(rx * 150.0)->generated);
      EXPECT_EQ(differingColumns(*back, *walk, rx), std::vector<std::int32_t>{});
    }
    back->close();
  }
}

// A region read whole from its file makes nothing: the check costs no
// generation and says nothing.
TEST_F(RegionMissingChunksTest, AWholeRegionReadsAsItStands) {
  orvane::LogCapture log;
  auto back = open();
  ASSERT_TRUE(back);
  back->getRegion(0);
  EXPECT_EQ(back->getFG(kBuiltX, kBuiltY).name(), "dirt");
  EXPECT_FALSE(log.contains("Warning!")) << log.text();
  EXPECT_TRUE(copiesOf(regionPath(0), "edited").empty());
  EXPECT_EQ(back->seedRegions, nullptr);
  back->close();
}

}  // namespace
