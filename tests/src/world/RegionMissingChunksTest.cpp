#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "orvane/Log.h"
#include "orvane/Unserializer.h"
#include "orvane/platform/FileSystem.h"
#include "src/world/WorldFixture.h"

using orvane::Value;
using orvane::platform::FileSystem;

namespace {

// Region 0 spans chunk columns 0 to 18; generation leaves each of them from
// row 0 to the top of the column scans.
constexpr std::int32_t kLastChunkColumn = 18;
constexpr std::int32_t kTopChunkRow = World::kHighestRow >> 3;
// A block the player built, in chunk 10/37, high above the ground.
constexpr double kBuiltX = 82, kBuiltY = 300;
// The columns generation makes the same way whatever its neighbours hold.
constexpr std::int32_t kInnerLeft = 16, kInnerRight = 133;

class RegionMissingChunksTest : public WorldTestBase {
 protected:
  // Regions 0 and 1 made and saved, with one block built in region 0; the
  // cells of region 0's inner columns as they were then.
  void SetUp() override {
    WorldTestBase::SetUp();
    world->getRegion(0)->generateWhole();
    world->getRegion(150)->generateWhole();
    ASSERT_TRUE(world->setFG(kBuiltX, kBuiltY, "dirt"));
    for (std::int32_t x = kInnerLeft; x <= kInnerRight; ++x) {
      for (std::int32_t y = 0; y <= World::kHighestRow; ++y) made_ += id(x, y) + "/" + bgId(x, y) + ";";
    }
    world->saveAll();
    world->close();
    world.reset();
    region0_ = FileSystem::readText(regionPath(0));
    region1_ = FileSystem::readText(regionPath(1));
  }

  std::shared_ptr<World> open() {
    std::shared_ptr<World> opened;
    World::fromSave("test", [&](std::shared_ptr<World> w) { opened = w; }, [] {});
    return opened;
  }
  std::string cells(World& w) {
    std::string out;
    for (std::int32_t x = kInnerLeft; x <= kInnerRight; ++x) {
      for (std::int32_t y = 0; y <= World::kHighestRow; ++y) {
        out += (x == kBuiltX && y == kBuiltY ? "dirt" : w.getFG(x, y).name()) + "/" + w.getBG(x, y).name() + ";";
      }
    }
    return out;
  }

  std::string made_;
  std::string region0_, region1_;
};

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
      {"a record whose cells are a text",
       [](Value& file) { file.get("worldChunks").get("4").get("24").set("b", "a text"); }, true},
      {"a record naming ids the registry lacks",
       [](Value& file) { file.get("worldChunks").get("4").get("24").set("r", Value::array({0, 1000})); }, true},
      {"the registry not a list", [](Value& file) { file.set("registry", std::nan("")); }, false},
      {"region 1's file in its place", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& copy : copiesOf(regionPath(0), "edited")) std::filesystem::remove(copy);
    std::string edited = region1_;
    if (c.edit) {
      Value file = orvane::Unserializer::read(region0_);
      c.edit(file);
      edited = orvane::Serializer::write(file);
    }
    FileSystem::writeAtomic(regionPath(0), edited);
    {
      orvane::LogCapture log;
      auto back = open();
      ASSERT_TRUE(back);
      Region* region = back->getRegion(0);
      ASSERT_TRUE(region->generated);
      EXPECT_TRUE(log.contains("Warning! Region 0 lacks ")) << log.text();
      for (std::int32_t cx = 0; cx <= kLastChunkColumn; ++cx) {
        for (std::int32_t cy = 0; cy <= kTopChunkRow; ++cy) {
          EXPECT_NE(back->findChunk(cx, cy), nullptr) << cx << "/" << cy;
        }
      }
      EXPECT_EQ(cells(*back), made_) << "as generation made them";
      EXPECT_EQ(back->getFG(kBuiltX, kBuiltY).name(), c.keepsTheBuiltBlock ? "dirt" : "air");
      const auto kept = copiesOf(regionPath(0), "edited");
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(FileSystem::readText(kept[0]), edited) << "what was left out stays in the copy";
      back->saveAll();
      back->close();
    }
    orvane::LogCapture log;
    auto again = open();
    ASSERT_TRUE(again);
    again->getRegion(0);
    EXPECT_FALSE(log.contains("Warning!")) << "written back whole: " << log.text();
    EXPECT_EQ(copiesOf(regionPath(0), "edited").size(), 1u);
    EXPECT_EQ(cells(*again), made_);
    again->close();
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
  back->close();
}

}  // namespace
