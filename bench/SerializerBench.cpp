// Writing and reading a region-sized tree as serialization text, beside the
// same tree as JSON through nlohmann-json, so the two can be compared in one
// run.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <random>
#include <string>

#include "orvane/Serializer.h"
#include "orvane/Unserializer.h"

using orvane::Value;

namespace {

// Encodes bytes as Base64 text: each run of three bytes becomes four 6-bit symbols, and a trailing
// one or two bytes are padded with '='. For example, 2 bytes give 3 symbols and one '=', and 1
// byte gives 2 symbols and "==".
std::string standardBase64(const std::vector<std::uint8_t>& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t g = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    // Shifts of 18, 12, 6 and 0 take the four 6-bit groups of the 24-bit value, from the highest
    // down.
    for (int s = 18; s >= 0; s -= 6) out += alphabet[(g >> s) & 63];
  }
  std::size_t left = bytes.size() - i;
  if (left) {
    // A byte that isn't there counts as zero, so the last symbol it would feed takes only the real
    // bits.
    std::uint32_t g = bytes[i] << 16 | (left == 2 ? bytes[i + 1] << 8 : 0);
    out += alphabet[(g >> 18) & 63];
    out += alphabet[(g >> 12) & 63];
    out += left == 2 ? alphabet[(g >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// An item record whose type is drawn from `ids`, with a count from 1 to 64 and null data.
Value item(std::mt19937& random, const Value& ids) {
  return Value::map({{"type", ids.at(random() % ids.size())}, {"count", static_cast<int>(random() % 64 + 1)}, {"data", nullptr}});
}

// An entity record with an id such as "mob-3", x drawn from [-8550, -5850) and y from [120, 260).
Value position(std::mt19937& random, const char* id, int n) {
  std::uniform_real_distribution<double> x(-8550.0, -5850.0), y(120.0, 260.0);
  return Value::map({{"id", std::string(id) + "-" + std::to_string(n)}, {"x", x(random)}, {"y", y(random)}});
}

// A region file's map: its registry, some 1200 chunk records (palette
// translation, cell records as Base64 text, lights, entity references) and
// the mobs, drops, objects and timers standing in it.
Value makeRegion() {
  // The fixed seed makes a given build produce the same tree on every run, so sizes and timings
  // stay comparable between runs.
  std::mt19937 random(150);
  const char* blockIds[] = {"air", "stone", "dirt", "grass", "coal_ore", "iron_ore", "gold_ore", "sand", "gravel",
                            "water", "wood_oak", "leaves_oak", "wood_pine", "leaves_pine", "cactus", "torch",
                            "bedrock", "clay", "snow", "ice", "vine", "mushroom_red", "mushroom_brown", "chest",
                            "campfire", "wool", "planks_oak", "door_oak", "bed", "diamond_ore"};
  Value registry = Value::array();
  for (const char* id : blockIds) registry.push(id);

  // Cell records: most chunks repeat a few common cells, some carry data.
  std::vector<std::string> cells;
  // 240 cell records of two bytes each; every fourth one gets 6 to 14 random bytes more. For
  // example, i = 8 gives 16 bytes, which encode to 24 characters.
  for (int i = 0; i < 240; ++i) {
    std::vector<std::uint8_t> record = {static_cast<std::uint8_t>(i % 7), static_cast<std::uint8_t>(i % 5)};
    if (i % 4 == 0) {
      for (int k = 0; k < 6 + i % 9; ++k) record.push_back(static_cast<std::uint8_t>(random()));
    }
    cells.push_back(standardBase64(record));
  }

  Value region = Value::map({{"version", 1}, {"registry", registry}, {"generated", true}, {"genStage", 100.0},
                             {"biome", Value::array({"forest", "plains"})}, {"startHeight", 203}, {"biomeSpot", 57}});
  Value worldChunks = Value::map();
  int chunkCount = 0;
  // 19 columns (cx from -57 to -39) of 63 chunks each give 1197 chunk records.
  for (int cx = -57; cx <= -39; ++cx) {
    Value column = Value::map();
    for (int cy = 0; cy < 63; ++cy, ++chunkCount) {
      Value palette = Value::array();
      // The bound draws a new random number on every pass, so a palette has at least 2 and at most
      // 6 entries, each an index below 30.
      for (int k = 0; k < 2 + static_cast<int>(random() % 5); ++k) palette.push(static_cast<int>(random() % 30));
      Value blocks = Value::array();
      for (int x = 0; x < 8; ++x) {
        Value cellColumn = Value::array();
        for (int y = 0; y < 8; ++y) {
          // Four picks in five come from the first 12 records, which makes a few cells common. The
          // rest come from all 240.
          std::size_t pick = random() % 100 < 80 ? random() % 12 : random() % cells.size();
          // In rows above 50, about a third of the cells are left empty.
          cellColumn.push(cy > 50 && random() % 3 == 0 ? Value() : Value(cells[pick]));
        }
        blocks.push(cellColumn);
      }
      Value lights;
      // Only rows 4, 13, 22 and so on (cy % 9 == 4) get torch lights. Other chunks keep a
      // default-constructed Value, as they do for entities.
      if (cy % 9 == 4) {
        lights = Value::map();
        for (int l = 0; l < 3; ++l) {
          int lx = static_cast<int>(random() % 8), ly = static_cast<int>(random() % 8);
          lights.set("bX" + std::to_string(lx) + "Y" + std::to_string(ly),
                     Value::map({{"x", cx * 8 + lx + 0.5}, {"y", cy * 8 + ly + 0.5},
                                 {"origin", Value::map({{"type", "block"}, {"x", cx * 8 + lx}, {"y", cy * 8 + ly}, {"id", "torch"}})},
                                 {"type", "radial"}, {"size", 8}, {"color", 16764006}}));
        }
      }
      Value entities;
      // The id is built from chunkCount, which counts every chunk of the region, so no two drop
      // references share an id.
      if (cy % 13 == 0) {
        entities = Value::map();
        std::string id = "drop-" + std::to_string(chunkCount);
        entities.set(id, Value::map({{"type", "drop"}, {"id", id}}));
      }
      column.set(std::to_string(cy), Value::map({{"r", palette}, {"b", blocks}, {"l", lights}, {"e", entities}}));
    }
    worldChunks.set(std::to_string(cx), column);
  }
  region.set("worldChunks", worldChunks);

  Value mobs = Value::map();
  // Mobs, drops, objects and timers are each keyed by their own generated id.
  for (int i = 0; i < 20; ++i) {
    Value mob = position(random, "mob", i);
    mob.set("type", i % 2 ? "pig" : "zombie");
    mob.set("vx", 0.25 * (i % 5));
    mob.set("vy", -9.81);
    mob.set("health", 20);
    mobs.set(mob.get("id").asString(), mob);
  }
  Value drops = Value::map();
  for (int i = 0; i < 120; ++i) {
    Value drop = position(random, "drop", i);
    drop.set("item", item(random, registry));
    drop.set("age", static_cast<int>(random() % 30000));
    drops.set(drop.get("id").asString(), drop);
  }
  Value objects = Value::map();
  for (int i = 0; i < 50; ++i) {
    Value object = position(random, "object", i);
    object.set("type", i % 3 ? "chest" : "campfire");
    Value inventory = Value::array();
    // A slot gets an item only when random() % 3 is zero, so about a third of the 40 slots are
    // filled.
    for (int s = 0; s < 40; ++s) inventory.push(random() % 3 ? Value() : item(random, registry));
    object.set("data", Value::map({{"inventory", inventory}, {"fuel", 0.75}}));
    // Only the first three objects carry a 4096-byte snapshot. It is stored as a bytes value,
    // which toJson writes out as Base64 text.
    if (i < 3) {
      orvane::Bytes snapshot(4096);
      for (auto& b : snapshot) b = static_cast<std::uint8_t>(random());
      object.set("snapshot", Value::bytes(std::move(snapshot)));
    }
    objects.set(object.get("id").asString(), object);
  }
  Value timers = Value::map();
  for (int i = 0; i < 60; ++i) {
    Value timer = position(random, "timer", i);
    timer.set("type", "sapling");
    timer.set("time", 12.5 + i);
    timer.set("data", Value::map({{"stage", i % 4}}));
    timers.set(timer.get("id").asString(), timer);
  }
  region.set("mobs", mobs);
  region.set("drops", drops);
  region.set("objects", objects);
  region.set("timers", timers);
  return region;
}

// Gives each Value kind the nearest JSON form: dates as their milliseconds, bytes as Base64
// strings, and integer-keyed maps as objects whose keys are decimal strings. Both formats then
// carry the same content.
nlohmann::json toJson(const Value& v) {
  switch (v.type()) {
    case Value::Type::Null: return nullptr;
    case Value::Type::Bool: return v.toBool();
    case Value::Type::Int: return v.toInt();
    case Value::Type::Double: return v.toNumber();
    case Value::Type::Date: return v.dateMilliseconds();
    case Value::Type::String: return v.asString();
    case Value::Type::Bytes: return standardBase64(v.asBytes());
    case Value::Type::Array: {
      nlohmann::json a = nlohmann::json::array();
      for (const auto& e : v.asArray()) a.push_back(toJson(e));
      return a;
    }
    case Value::Type::Map: {
      nlohmann::json o = nlohmann::json::object();
      for (const auto& [k, e] : v.asMap()) o[k] = toJson(e);
      return o;
    }
    case Value::Type::IntMap: {
      nlohmann::json o = nlohmann::json::object();
      for (const auto& [k, e] : v.asIntMap()) o[std::to_string(k)] = toJson(e);
      return o;
    }
  }
  // Reached only by a type that none of the cases above return for.
  return nullptr;
}

// Built on first use and shared, so making the tree falls outside the timed loops of all four
// benchmarks.
const Value& region() {
  static const Value tree = makeRegion();
  return tree;
}

// Keeps the size of the last text written; bytes processed is the iteration count times that size.
void SerializerWriteRegion(benchmark::State& state) {
  std::size_t size = 0;
  for (auto _ : state) {
    std::string text = orvane::Serializer::write(region());
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["text_bytes"] = static_cast<double>(size);
}

void SerializerReadRegion(benchmark::State& state) {
  // The text is written once before the loop, so only reading is timed.
  std::string text = orvane::Serializer::write(region());
  for (auto _ : state) {
    Value tree = orvane::Unserializer::read(text);
    benchmark::DoNotOptimize(tree);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["text_bytes"] = static_cast<double>(text.size());
}

void JsonDumpRegion(benchmark::State& state) {
  // The conversion to JSON runs once, outside the timing, so only dump is measured.
  nlohmann::json tree = toJson(region());
  std::size_t size = 0;
  for (auto _ : state) {
    std::string text = tree.dump();
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["text_bytes"] = static_cast<double>(size);
}

void JsonParseRegion(benchmark::State& state) {
  // Parses the same content that JsonDumpRegion writes, so its input size matches that benchmark's
  // output.
  std::string text = toJson(region()).dump();
  for (auto _ : state) {
    nlohmann::json tree = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(tree);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["text_bytes"] = static_cast<double>(text.size());
}

}  // namespace

// Each writer is registered next to its JSON counterpart, then each reader next to its
// counterpart, so related results are listed together.
BENCHMARK(SerializerWriteRegion)->Unit(benchmark::kMicrosecond);
BENCHMARK(JsonDumpRegion)->Unit(benchmark::kMicrosecond);
BENCHMARK(SerializerReadRegion)->Unit(benchmark::kMicrosecond);
BENCHMARK(JsonParseRegion)->Unit(benchmark::kMicrosecond);
