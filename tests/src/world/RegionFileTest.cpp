// The region file written straight from the chunks and read without building
// their cell lists gives the text and the map the plain serializer gives.

#include "world/RegionFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "orvane/SerializationError.h"
#include "orvane/SerializationLeftOut.h"
#include "orvane/Serializer.h"
#include "orvane/Unserializer.h"
#include "orvane/platform/FileSystem.h"
#include "src/world/WorldFixture.h"

using orvane::Value;

namespace {

const std::string kFixture = std::string(STONEWICK_SOURCE_DIR) + "/tests/fixtures/saves/compat/";

std::string nestedArrays(int n) {
  return std::string(static_cast<std::size_t>(n), 'a') + std::string(static_cast<std::size_t>(n), 'h');
}

// What RegionFile::read gives, its stored records turned back into records.
Value readSettled(const std::string& text, orvane::SerializationLeftOut* leftOut) {
  RegionFile::Stored stored;
  Value data = RegionFile::read(text, stored, leftOut);
  Value chunks = data.get("worldChunks");
  if (chunks.isMap()) {
    for (auto& [cx, column] : chunks.asMap()) {
      if (!column.isMap()) continue;
      for (auto& [cy, record] : column.asMap()) {
        if (const WorldChunk::StoredRecord* held = stored.find(record)) {
          record = RegionFile::recordValue(*held, stored.strings);
        }
      }
    }
  }
  return data;
}

// What a reader gives for a text: the text of the value read and what it
// left out, or its error.
std::string outcome(const std::function<Value(orvane::SerializationLeftOut*)>& read, bool leavingOut) {
  orvane::SerializationLeftOut leftOut;
  try {
    const Value data = read(leavingOut ? &leftOut : nullptr);
    return orvane::Serializer::write(data) + "\nleft out " + std::to_string(leftOut.count) + " at " +
           std::to_string(leftOut.position) + ": " + leftOut.where + "; text after the value " +
           (leftOut.textAfter ? "at " + std::to_string(*leftOut.textAfter) : "none");
  } catch (const orvane::SerializationError& error) {
    return std::string("error: ") + error.what();
  }
}

// Both readers give the same text back, or fail with the same message, and
// leave out the same values, or refuse them alike.
::testing::AssertionResult readAlike(const std::string& text) {
  for (const bool leavingOut : {true, false}) {
    const std::string plain = outcome(
        [&text](orvane::SerializationLeftOut* leftOut) { return orvane::Unserializer::read(text, leftOut); },
        leavingOut);
    const std::string mine =
        outcome([&text](orvane::SerializationLeftOut* leftOut) { return readSettled(text, leftOut); }, leavingOut);
    if (plain != mine) {
      return ::testing::AssertionFailure() << "plain: " << plain.substr(0, 300) << "\nmine: " << mine.substr(0, 300);
    }
  }
  return ::testing::AssertionSuccess();
}

class RegionFileTest : public WorldTestBase {
 protected:
  // The region's text as the plain writer gives it, every chunk's record
  // made from the chunk the plain way.
  std::string plainText(Region& region) {
    Value data = region.storage->data.clone();
    for (auto& [cx, column] : data.get("worldChunks").asMap()) {
      for (auto& [cy, record] : column.asMap()) record = world->findChunk(std::stoi(cx), std::stoi(cy))->serialize();
    }
    return orvane::Serializer::write(data);
  }
};

TEST_F(RegionFileTest, EveryCutAndEveryChangedCharacterOfARegionFileReadsAsThePlainReaderReadsIt) {
  for (const char* file : {"0", "-1"}) {
    const std::string text = orvane::platform::FileSystem::readText(kFixture + file);
    ASSERT_TRUE(readAlike(text)) << file;
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
      ASSERT_TRUE(readAlike(text.substr(0, cut))) << file << " cut at " << cut;
    }
    // Characters replaced by ones that mean something else to a reader.
    for (std::size_t at = 0; at < text.size(); at += 3) {
      for (char c : {'n', 'h', 'u', 'R', '9'}) {
        std::string changed = text;
        if (changed[at] == c) continue;
        changed[at] = c;
        ASSERT_TRUE(readAlike(changed)) << file << " with " << c << " at " << at;
      }
    }
  }
}

TEST_F(RegionFileTest, RecordsOfOtherShapesAreReadAsThePlainReaderReadsThem) {
  // Around a record: a region map with one chunk column.
  auto region = [](const std::string& record) {
    return "by11:worldChunksby1:0by2:25" + record + "hhh";
  };
  const std::string records[] = {
      "by1:razi1hy1:bay4:AAE=hhy1:lny1:enh",           // the usual shape (unescaped "=" is still read)
      "by1:razi1hy1:banay6:AAE%3DnhhR3nR4nh",           // a null column, a trailing null cell
      "by1:razi1hy1:bahy1:lny1:enh",                    // cells as an empty list
      "by1:rahy1:bau9ay6:AAE%3Dhhy1:lny1:enh",          // a column past the eighth
      "by1:razi1hy1:baau9y6:AAE%3Dhhy1:lny1:enh",       // a cell past the eighth
      "by1:bny1:razhy1:lny1:enh",                       // keys in another order
      "by1:raznhy1:bny1:lny1:enh",                      // a null in the palette
      "by1:rad1.5hy1:bny1:lny1:enh",                    // a number that is not whole
      "by1:razhy1:bny1:lby4:bX0Y0by1:xd0.5hhy1:enh",    // a light map
      "by1:razhy1:bny1:lny1:ey1:xh",                    // "e" a string
      "by1:razhy1:bny1:lny1:eny1:xzh",                  // a fifth key
      "by1:razhy1:bny1:ln",                             // cut short
      "az",                                             // not a map
      "by1:razhy1:bai-1hhy1:lny1:enh",                  // a column holding a number
      // A light map and a column nested past the limit, and a record whose
      // palette is past it.
      "by1:razhy1:bny1:lby1:x" + nestedArrays(510) + "hy1:enh",
      "by1:razhy1:bay4:AAE=" + nestedArrays(510) + "hy1:lny1:enh",
      std::string(508, 'a') + "by1:razhy1:bny1:lny1:enh" + std::string(508, 'h'),
  };
  for (const std::string& record : records) EXPECT_TRUE(readAlike(region(record))) << record;
  // Whatever follows the region's map, the usual shape or not; white space
  // is nothing.
  for (const std::string after : {"\n", " \r\n\t", "by1:xzh", " garbage", "\x1b[2J"}) {
    for (const std::string& record : {records[2], records[14]}) {
      const std::string text = region(record) + after;
      EXPECT_TRUE(readAlike(text)) << after;
      orvane::SerializationLeftOut leftOut;
      readSettled(text, &leftOut);
      const std::size_t garbage = after.find_first_not_of(" \r\n\t");
      EXPECT_EQ(leftOut.textAfter, garbage == std::string::npos
                                       ? std::nullopt
                                       : std::optional<std::size_t>(region(record).size() + garbage))
          << after;
    }
  }
}

// The game never writes a key of the chunk list twice; an edited file may.
// Both the reader of the usual shape and the plain reader it falls back to
// give the map the plain reader gives (the last copy under a key) and tell
// every copy of each repeated key, in the text's order.
TEST_F(RegionFileTest, BothReadersTellTheKeysTheChunkListRepeats) {
  auto record = [](const char* cell) {
    return Value::map({{"r", Value::array({0})},
                       {"b", Value::array({Value::array({cell})})},
                       {"l", Value()},
                       {"e", Value()}});
  };
  const Value a = record("AAA="), b = record("AAE="), c = record("AQA="), d = record("AQE="), e = record("AgA=");
  // Column 4 holds 24 twice; column 5 is given twice, 25 in both copies.
  std::string usual = orvane::Serializer::write(Value::map(
      {{"worldChunks", Value::map({{"4", Value::map({{"24", a}, {"2400", b}})},
                                   {"5", Value::map({{"25", c}})},
                                   {"500", Value::map({{"25", d}, {"26", e}})}})},
       {"generated", true}}));
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"y4:2400", "y2:24"}, {"y3:500", "y1:5"}}) {
    usual.replace(usual.find(from), from.size(), to);
  }
  // The same map as a record, a shape only the plain reader reads.
  const std::string plain = "o" + usual.substr(1, usual.size() - 2) + "g";
  auto told = [](const std::string& text) {
    RegionFile::Stored stored;
    RegionFile::read(text, stored);
    // Each copy as a record, a column's records too.
    auto settle = [&stored](Value copy) {
      if (const WorldChunk::StoredRecord* held = stored.find(copy)) return RegionFile::recordValue(*held, stored.strings);
      if (!copy.isMap()) return copy;
      Value column = Value::map();
      for (const auto& [cy, each] : copy.asMap()) {
        const WorldChunk::StoredRecord* held = stored.find(each);
        column.set(cy, held ? RegionFile::recordValue(*held, stored.strings) : each);
      }
      return column;
    };
    Value all = Value::array();
    for (const RegionFile::Stored::Repeated& repeated : stored.repeated) {
      Value copies = Value::array();
      for (const Value& copy : repeated.copies) copies.push(settle(copy));
      all.push(Value::array({repeated.x, repeated.y, copies}));
    }
    return all;
  };
  const Value expected = Value::array({
      Value::array({"5", "", Value::array({Value::map({{"25", c}}), Value::map({{"25", d}, {"26", e}})})}),
      Value::array({"4", "24", Value::array({a, b})}),
      Value::array({"5", "25", Value::array({c, d})}),
  });
  for (const std::string& text : {usual, plain}) {
    SCOPED_TRACE(text.substr(0, 1));
    EXPECT_TRUE(readAlike(text));
    EXPECT_EQ(told(text), expected);
  }
}

TEST_F(RegionFileTest, ARecordNoChunkIsMadeFromLeavesTheFileAndStaysInTheCopyKept) {
  // Region 1's file holding a column of region 0, which it leaves out.
  const Value record = Value::map({{"r", Value::array({0})},
                                   {"b", Value::array({Value(), Value::array({Value(), "AAA="})})},
                                   {"l", Value()},
                                   {"e", Value()}});
  const std::string path = storePath("test/1");
  std::filesystem::create_directories(storePath("test"));
  const std::string text = orvane::Serializer::write(
      Value::map({{"registry", Value::array({"dirt"})},
                  {"generated", true},
                  {"worldChunks", fixture::everyChunk(1, Value::map({{"0", Value::map({{"25", record}})}}))}}));
  orvane::platform::FileSystem::writeAtomic(path, text);
  Region* region = world->getRegion(150);
  EXPECT_EQ(world->findChunk(0, 25), nullptr);
  ASSERT_TRUE(region->save(true));
  orvane::platform::FileSystem::waitForBackgroundWrites();
  const Value back = orvane::Unserializer::read(orvane::platform::FileSystem::readText(path));
  EXPECT_FALSE(back.get("worldChunks").has("0")) << "read again, it would be put right again";
  EXPECT_TRUE(back.get("worldChunks").has("19"));
  bool kept = false;
  for (const std::string& name : orvane::platform::FileSystem::list(storePath("test"))) {
    if (name.rfind("1.edited-", 0) == 0) kept = orvane::platform::FileSystem::readText(storePath("test/" + name)) == text;
  }
  EXPECT_TRUE(kept);
}

TEST_F(RegionFileTest, AWrittenRegionIsTheTextOfItsRecordsInPlace) {
  // Cells with and without data, gaps in columns and between columns, a
  // light, entities, an empty grid and a chunk without one.
  world->setFG(3, 200, "wool");
  world->setDataFG(3, 200, "type", "red %");
  world->setBG(3, 203, "stone");
  world->setFG(17, 207, "torch");
  world->setFG(16, 207, "stone");
  world->setBG(40, 200, "dirt");
  world->mineBG(40, 200);
  world->addDrop(false, "coal", 5.5, 201, 2);
  world->getFGHeight(70);
  Region* region = world->getRegion(0);
  region->needsSave = true;
  ASSERT_TRUE(region->save(true));

  std::string streamed;
  RegionFile::write(*region, streamed);
  EXPECT_EQ(streamed, plainText(*region));
  EXPECT_GT(region->storage->data.get("worldChunks").asMap().size(), 5u);
}

}  // namespace

namespace {

TEST_F(RegionFileTest, ATextMadeLaterFromWhatWasTakenApartIsTheRegionAsItStoodThen) {
  world->setFG(3, 200, "wool");
  world->setDataFG(3, 200, "type", "red");
  world->addDrop(false, "coal", 5.5, 201, 2);
  Region* region = world->getRegion(0);
  region->needsSave = true;
  ASSERT_TRUE(region->save(true));
  std::string then;
  RegionFile::write(*region, then);
  const std::shared_ptr<const RegionFile::Snapshot> taken = RegionFile::snapshot(*region, true);

  // Play goes on before the writing thread makes the text: cells, a new id
  // for the registry, a cell's data, a light, a drop, a chunk of its own.
  world->setFG(5, 200, "sand");
  world->setFG(6, 200, "gold_block");
  world->setDataFG(3, 200, "type", "blue");
  world->setFG(17, 207, "torch");
  world->addDrop(false, "stone", 8.5, 201, 1);
  world->setBG(9, 60, "dirt");
  std::string later;
  RegionFile::write(*taken, later);
  EXPECT_EQ(later, then);
}

TEST_F(RegionFileTest, EachSaveWritesTheCellsAsTheyAreThen) {
  // Saves keep what they read of unchanged chunks; every write into a cell
  // shows in the next one.
  world->setFG(3, 200, "dirt");
  world->setBG(4, 201, "stone");
  Region* region = world->getRegion(0);
  const struct Change {
    const char* what;
    std::function<void()> make;
  } changes[] = {
      {"a block placed", [&] { world->setFG(5, 200, "sand"); }},
      {"a block mined", [&] { world->mineFG(3, 200); }},
      {"a background", [&] { world->setBG(3, 200, "dirt"); }},
      {"data on a cell", [&] { world->setFG(6, 200, "wool"), world->setDataFG(6, 200, "type", "red"); }},
      {"data changed", [&] { world->setDataFG(6, 200, "type", "blue"); }},
  };
  for (const Change& change : changes) {
    region->needsSave = true;
    ASSERT_TRUE(region->save(true));
    change.make();
    region->needsSave = true;
    ASSERT_TRUE(region->save(true));
    std::string streamed;
    RegionFile::write(*region, streamed);
    EXPECT_EQ(streamed, plainText(*region)) << change.what;
  }
  reopen();
  EXPECT_EQ(world->getFG(5, 200).name(), "sand");
  EXPECT_EQ(world->getFG(3, 200).name(), "air");
  EXPECT_EQ(world->getBG(3, 200).name(), "dirt");
  EXPECT_EQ(world->getDataFG(6, 200, "type"), Value("blue"));
}

}  // namespace
