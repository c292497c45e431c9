/*
 * Tests BlockData's cell record format. A record holds two one-byte palette indices, foreground
 * then background, optionally followed by data for each layer as a little-endian 32-bit length and
 * that many bytes of JSON object text. serialize looks each id up in the caller's palette, appends
 * any it does not find, and returns the record. deserialize reads a record against a palette and
 * throws RecordError when the record is malformed. The helpers build expected records byte by
 * byte, so each case spells out the exact layout.
 */
#include "content/BlockData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using orvane::Bytes;
using orvane::Value;

namespace {

// Writes the low byte first. A negative n goes through uint32, so -1 becomes four 0xFF bytes, the
// form the records use to mark missing foreground data.
Bytes le32(std::int32_t n) {
  auto u = static_cast<std::uint32_t>(n);
  return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u >> 16),
          static_cast<std::uint8_t>(u >> 24)};
}

// Concatenates index bytes, lengths and texts into one record.
Bytes record(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Raw characters only, with no length prefix or terminator; callers put a le32 length in front.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The order of the names fixes the indices a record uses: the first name is index 0.
std::vector<BlockId> palette(std::initializer_list<const char*> ids) {
  std::vector<BlockId> p;
  for (const char* id : ids) p.emplace_back(id);
  return p;
}

// The data arguments default to null, meaning no data on that layer; when both are null, serialize
// writes only the two index bytes.
BlockData cell(const char* fg, const char* bg, Value dataFG = {}, Value dataBG = {}) {
  BlockData c;
  c.fg = BlockId(fg);
  c.bg = BlockId(bg);
  c.dataFG = dataFG;
  c.dataBG = dataBG;
  return c;
}

}  // namespace

TEST(BlockData, NewCellIsAirWithoutData) {
  BlockData c;
  EXPECT_EQ(c.get_fg().name(), "air");
  EXPECT_EQ(c.get_bg().name(), "air");
  EXPECT_TRUE(c.dataFG.isNull());
  EXPECT_TRUE(c.dataBG.isNull());

  // Each reset clears that layer's id and data together, and the other layer keeps "dirt" and its
  // map.
  c = cell("stone", "dirt", Value::map({{"a", "b"}}), Value::map({{"c", "d"}}));
  c.resetFG();
  EXPECT_TRUE(c.get_fg().isAir());
  EXPECT_TRUE(c.dataFG.isNull());
  EXPECT_EQ(c.get_bg().name(), "dirt");
  c.resetBG();
  EXPECT_TRUE(c.get_bg().isAir());
  EXPECT_TRUE(c.dataBG.isNull());
}

// Foreground data alone is written as indices, length, text, with no background length. Background
// data alone puts le32(-1) in the foreground slot first. As a worked size, {"orientation":"left"}
// is 22 bytes: 1 brace, 13 for the quoted key, 1 colon, 6 for the quoted value, 1 brace.
TEST(BlockData, WritesEveryRecordShape) {
  struct Case {
    const char* what;
    BlockData cell;
    std::vector<BlockId> paletteBefore;
    Bytes expected;
    std::vector<BlockId> paletteAfter;
  } cases[] = {
      {"new cell", BlockData(), {}, {0, 0}, palette({"air"})},
      {"two new ids, foreground first", cell("stone", "dirt"), {}, {0, 1}, palette({"stone", "dirt"})},
      {"ids already there", cell("stone", "dirt"), palette({"dirt", "stone"}), {1, 0}, palette({"dirt", "stone"})},
      {"one new id on both layers", cell("sand", "sand"), palette({"air"}), {1, 1}, palette({"air", "sand"})},
      {"foreground data",
       cell("torch", "air", Value::map({{"orientation", "left"}})),
       {},
       record({{0, 1}, le32(22), text(R"({"orientation":"left"})")}),
       palette({"torch", "air"})},
      {"both data",
       cell("wool", "wool", Value::map({{"type", "red"}}), Value::map({{"type", "blue"}, {"player", "true"}})),
       {},
       record({{0, 0}, le32(14), text(R"({"type":"red"})"), le32(31), text(R"({"type":"blue","player":"true"})")}),
       palette({"wool"})},
      {"background data only",
       cell("air", "wool", Value(), Value::map({{"type", "green"}, {"player", "true"}})),
       {},
       record({{0, 1}, le32(-1), le32(32), text(R"({"type":"green","player":"true"})")}),
       palette({"air", "wool"})},
  };
  // serialize looks up the foreground before the background, so "stone","dirt" on an empty palette
  // becomes 0,1, and "sand" on both layers adds a single entry at index 1.
  for (auto& c : cases) {
    // Copied so the case's starting palette stays intact and the palette serialize leaves behind
    // can be compared on its own.
    std::vector<BlockId> p = c.paletteBefore;
    EXPECT_EQ(c.cell.serialize(p), c.expected) << c.what;
    EXPECT_EQ(p, c.paletteAfter) << c.what;
  }
}

// serialize strips the key "h" from both data maps of the cell itself, whether its value is the
// string "1" or the number 3. The written JSON and the cell afterwards both lack it. For example,
// the foreground text shrinks to {"orientation":"up"}, 20 bytes.
TEST(BlockData, TheMarkerHIsRemovedFromTheCellBeforeWriting) {
  BlockData c = cell("door", "air", Value::map({{"h", "1"}, {"orientation", "up"}}),
                     Value::map({{"h", 3}, {"player", "true"}}));
  std::vector<BlockId> p;
  Bytes bytes = c.serialize(p);
  EXPECT_EQ(bytes, record({{0, 1}, le32(20), text(R"({"orientation":"up"})"), le32(17), text(R"({"player":"true"})")}));
  EXPECT_FALSE(c.dataFG.has("h"));
  EXPECT_FALSE(c.dataBG.has("h"));

  // A null "h" is not the marker and is kept.
  BlockData kept = cell("door", "air", Value::map({{"h", Value()}}));
  // Cleared so "door" and "air" get indices 0 and 1 again in the second record.
  p.clear();
  EXPECT_EQ(kept.serialize(p), record({{0, 1}, le32(10), text(R"({"h":null})")}));
}

// With the palette stone, dirt, wool, the bytes {1, 0} read as foreground dirt and background
// stone. The text "{}" reads back as an empty map, which is not null. Bytes after the last data
// block are not checked.
TEST(BlockData, ReadsEveryRecordShape) {
  const auto p = palette({"stone", "dirt", "wool"});
  struct Case {
    const char* what;
    Bytes bytes;
    const char* fg;
    const char* bg;
    Value dataFG;
    Value dataBG;
  } cases[] = {
      {"indices only", {1, 0}, "dirt", "stone", Value(), Value()},
      {"foreground data", record({{2, 1}, le32(14), text(R"({"type":"red"})")}), "wool", "dirt",
       Value::map({{"type", "red"}}), Value()},
      {"both", record({{2, 2}, le32(14), text(R"({"type":"red"})"), le32(2), text("{}")}), "wool", "wool",
       Value::map({{"type", "red"}}), Value::map()},
      {"background only", record({{0, 2}, le32(-1), le32(15), text(R"({"type":"cyan"})")}), "stone", "wool",
       Value(), Value::map({{"type", "cyan"}})},
      {"bytes after the last block are ignored", record({{0, 0}, le32(2), text("{}"), le32(2), text("{}"), {9}}),
       "stone", "stone", Value::map(), Value::map()},
  };
  for (const auto& c : cases) {
    BlockData read = BlockData::deserialize(c.bytes, p);
    EXPECT_EQ(read.get_fg().name(), c.fg) << c.what;
    EXPECT_EQ(read.get_bg().name(), c.bg) << c.what;
    // Null results are checked through isNull; content is compared only when data is expected.
    EXPECT_EQ(read.dataFG.isNull(), c.dataFG.isNull()) << c.what;
    EXPECT_EQ(read.dataBG.isNull(), c.dataBG.isNull()) << c.what;
    if (!c.dataFG.isNull()) {
      EXPECT_EQ(read.dataFG, c.dataFG) << c.what;
    }
    if (!c.dataBG.isNull()) {
      EXPECT_EQ(read.dataBG, c.dataBG) << c.what;
    }
  }
}

// Each cell is written into its own empty palette and read back with it. The nested value mixes an
// array, inner maps, a double, a bool, a null, 3000000000 (above the 32-bit int range) and
// non-ASCII text with quotes and a newline. The last cell keeps an empty background map apart from
// no data at all.
TEST(BlockData, EveryShapeReadsBackToTheSameCell) {
  Value nested = Value::map({{"list", Value::array({1, Value::map({{"a", "b"}}), "x"})},
                             {"inner", Value::map({{"x", 2.5}, {"flag", true}, {"none", Value()}})},
                             {"big", 3000000000.0},
                             {"text", "grüne Wolle \"quoted\"\n"}});
  BlockData cells[] = {
      cell("stone", "dirt"),
      cell("wool", "air", nested),
      cell("wool", "wool", Value::map({{"type", "red"}}), nested),
      cell("air", "wool", Value(), Value::map({{"type", "pink"}, {"player", "true"}})),
      cell("air", "stone", Value(), Value::map()),
  };
  for (auto& original : cells) {
    std::vector<BlockId> p;
    Bytes bytes = original.serialize(p);
    BlockData read = BlockData::deserialize(bytes, p);
    EXPECT_EQ(read.fg, original.fg);
    EXPECT_EQ(read.bg, original.bg);
    EXPECT_EQ(read.dataFG.isNull(), original.dataFG.isNull());
    EXPECT_EQ(read.dataBG.isNull(), original.dataBG.isNull());
    if (original.dataFG.isMap()) {
      EXPECT_EQ(read.dataFG, original.dataFG);
    }
    if (original.dataBG.isMap()) {
      EXPECT_EQ(read.dataBG, original.dataBG);
    }
  }
  // Nested maps come back as maps, lists as lists.
  std::vector<BlockId> p;
  BlockData c = cell("wool", "air", nested);
  BlockData read = BlockData::deserialize(c.serialize(p), p);
  EXPECT_TRUE(read.dataFG.get("inner").isMap());
  EXPECT_TRUE(read.dataFG.get("list").isArray());
  EXPECT_TRUE(read.dataFG.get("list").at(1).isMap());
}

// An id the code has no definition for, taken from a stored palette, keeps its name when read.
// When written into a fresh palette it gets the same index 0, so reading and writing leaves the
// record unchanged.
TEST(BlockData, UnknownIdsSurviveReadingAndWriting) {
  std::vector<BlockId> stored = {BlockId("crystal_from_a_newer_version"), BlockId("stone")};
  BlockData read = BlockData::deserialize(Bytes{0, 1}, stored);
  EXPECT_EQ(read.get_fg().name(), "crystal_from_a_newer_version");
  std::vector<BlockId> written;
  EXPECT_EQ(read.serialize(written), (Bytes{0, 1}));
  EXPECT_EQ(written[0].name(), "crystal_from_a_newer_version");
}

// Lengths are checked against the bytes that remain before any text is read, including INT32_MAX
// and INT32_MIN. A -1 foreground mark still requires a background length. A zero-length text
// counts as invalid JSON. Top-level arrays and numbers are rejected. The nesting case uses 206
// bytes: 5 for {"a": plus 100 brackets each way plus the closing brace.
TEST(BlockData, RejectsMalformedRecords) {
  const auto p = palette({"stone", "dirt"});
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  } cases[] = {
      {"empty", {}, "too short"},
      {"one byte", {0}, "too short"},
      {"foreground index past the palette", {2, 0}, "palette index 2 for the foreground"},
      {"background index past the palette", {0, 255}, "palette index 255 for the background"},
      {"half a length", {0, 0, 4, 0, 0}, "ends inside the foreground data length"},
      {"negative length", record({{0, 0}, le32(-2)}), "negative foreground data length -2"},
      {"most negative length", record({{0, 0}, le32(INT32_MIN), text("{}")}), "negative foreground data length"},
      {"length past the end", record({{0, 0}, le32(3), text("{}")}), "too short for 3 bytes of foreground data"},
      {"huge length", record({{0, 0}, le32(INT32_MAX), text("{}")}), "too short for 2147483647 bytes"},
      {"half a background length", record({{0, 0}, le32(2), text("{}"), {1, 0}}),
       "ends inside the background data length"},
      {"negative background length", record({{0, 0}, le32(2), text("{}"), le32(-1)}),
       "negative background data length -1"},
      {"background past the end", record({{0, 0}, le32(2), text("{}"), le32(5), text("{}")}),
       "too short for 5 bytes of background data"},
      {"no-foreground mark without a background", record({{0, 0}, le32(-1)}), "ends inside the background"},
      {"no-foreground mark with a negative background", record({{0, 0}, le32(-1), le32(-1)}),
       "negative background data length -1"},
      {"empty text", record({{0, 0}, le32(0)}), "not valid JSON"},
      {"broken JSON", record({{0, 0}, le32(1), text("{")}), "not valid JSON"},
      {"a list", record({{0, 0}, le32(3), text("[1]")}), "not a JSON object"},
      {"a number", record({{0, 0}, le32(1), text("5")}), "not a JSON object"},
      {"ill-formed UTF-8", record({{0, 0}, le32(8), text("{\"a\":\"\xff\"}")}), "not valid JSON"},
      {"number out of range", record({{0, 0}, le32(11), text(R"({"a":1e999})")}), "not valid JSON"},
      {"nested too deeply", record({{0, 0}, le32(206), text("{\"a\":" + std::string(100, '[') + std::string(100, ']') + "}")}),
       "nested too deeply"},
  };
  for (const auto& c : cases) {
    // Any exception other than RecordError escapes the try and fails the test. Reaching
    // ADD_FAILURE means deserialize returned without an error.
    try {
      BlockData::deserialize(c.bytes, p);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const BlockData::RecordError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
      // rfind with position 0 checks only for the prefix "Block record of ".
      EXPECT_EQ(std::string(e.what()).rfind("Block record of ", 0), 0u) << e.what();
    }
  }
}

// With one-byte indices, 256 ids fill a palette: the last filler gets index 255 and the first gets
// index 0. A cell that needs a new id on a full palette makes serialize throw std::length_error.
TEST(BlockData, APaletteHoldsAtMost256Ids) {
  std::vector<BlockId> full;
  for (int i = 0; i < 256; ++i) full.emplace_back("palette_filler_" + std::to_string(i));
  BlockData last = cell("palette_filler_255", "palette_filler_0");
  auto p = full;
  EXPECT_EQ(last.serialize(p), (Bytes{255, 0}));
  BlockData overflow = cell("one_id_too_many", "air");
  EXPECT_THROW(overflow.serialize(p), std::length_error);
  // The palette is unchanged after the throw, so the failed call appends neither of its two
  // unknown ids.
  EXPECT_EQ(p, full);
}
