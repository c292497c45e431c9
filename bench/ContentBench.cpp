// What the block grid, lighting and chunk saving pay per cell for content
// lookups: the interned flag word against the string-keyed record lookup, and
// the byte record of a cell written and read.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "app/Language.h"
#include "content/BlockData.h"
#include "content/BlockInfo.h"

namespace {

// Every lookup benchmark calls this. The static flag builds the language and block tables once per
// process, however many benchmarks run.
void buildTables() {
  static bool built = false;
  if (built) return;
  Language::loadEnglish();
  BlockInfo::initBlockData();
  built = true;
}

// A chunk's worth of cells (8 by 8) of the ground kinds, seeded.
std::vector<std::string> groundIds(std::size_t n) {
  // Twelve kinds, picked with random() % 12.
  static const char* const kinds[] = {"stone", "dirt", "dirt_grass", "air", "water", "coal_ore", "sand",
                                      "gravel", "leaves_pine", "wood_pine", "grass_short", "ladder_wood"};
  // The fixed seed 7 makes every call with the same n return the same sequence. So each benchmark,
  // and both halves of chunkCells, see identical ids.
  std::mt19937 random(7);
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < n; ++i) ids.push_back(kinds[random() % std::size(kinds)]);
  return ids;
}

// Cells per pass in the lookup benchmarks. The items processed are iterations × 4096.
constexpr std::size_t kCells = 4096;

void BM_SolidByFlagWord(benchmark::State& state) {
  buildTables();
  std::vector<BlockId> ids;
  // The strings are turned into handles before the timed loop, so only the lookup itself is
  // measured.
  for (const auto& s : groundIds(kCells)) ids.emplace_back(s);
  for (auto _ : state) {
    int solid = 0;
    // The bool adds as 0 or 1, and DoNotOptimize keeps the sum from being dropped.
    for (BlockId id : ids) solid += BlockInfo::has(id, BlockInfo::Solid);
    benchmark::DoNotOptimize(solid);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ids.size()));
}
BENCHMARK(BM_SolidByFlagWord);

void BM_SolidByRecordOfHandle(benchmark::State& state) {
  buildTables();
  std::vector<BlockId> ids;
  for (const auto& s : groundIds(kCells)) ids.emplace_back(s);
  for (auto _ : state) {
    int solid = 0;
    // The same handles as the flag-word benchmark, but each goes through its record and the
    // "solid" string key, for comparison.
    for (BlockId id : ids) solid += BlockInfo::get(id).isTrue("solid");
    benchmark::DoNotOptimize(solid);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ids.size()));
}
BENCHMARK(BM_SolidByRecordOfHandle);

void BM_SolidByStringId(benchmark::State& state) {
  buildTables();
  // The strings themselves are kept, so every lookup in the loop starts from a string id.
  auto ids = groundIds(kCells);
  for (auto _ : state) {
    int solid = 0;
    for (const auto& id : ids) solid += BlockInfo::get(id).isTrue("solid");
    benchmark::DoNotOptimize(solid);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ids.size()));
}
BENCHMARK(BM_SolidByStringId);

void BM_GroupByIndex(benchmark::State& state) {
  buildTables();
  std::vector<BlockId> ids;
  for (const auto& s : groundIds(kCells)) ids.emplace_back(s);
  // The group name is resolved to its index once, outside the timed loop, unlike BM_GroupByName.
  int leaves = BlockInfo::groupIndex("leaves");
  for (auto _ : state) {
    int n = 0;
    for (BlockId id : ids) n += BlockInfo::inBlockGroup(leaves, id);
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ids.size()));
}
BENCHMARK(BM_GroupByIndex);

void BM_GroupByName(benchmark::State& state) {
  buildTables();
  auto ids = groundIds(kCells);
  for (auto _ : state) {
    int n = 0;
    for (const auto& id : ids) n += BlockInfo::inBlockGroup("leaves", id);
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ids.size()));
}
BENCHMARK(BM_GroupByName);

// Cells of one chunk; with data, every fourth cell is a background wool block
// the player placed over a foreground torch with its orientation.
std::vector<BlockData> chunkCells(bool withData) {
  auto ids = groundIds(64);
  std::vector<BlockData> cells(64);
  for (std::size_t i = 0; i < 64; ++i) {
    cells[i].fg = BlockId(ids[i]);
    // The background takes the ids in reverse order. For example, cell 0 pairs ids[0] with
    // ids[63].
    cells[i].bg = BlockId(ids[63 - i]);
    // With data, cells 0, 4, …, 60 (16 of the 64) carry both maps.
    if (withData && i % 4 == 0) {
      cells[i].dataFG = orvane::Value::map({{"orientation", "left"}});
      cells[i].dataBG = orvane::Value::map({{"type", "green"}, {"player", "true"}});
    }
  }
  return cells;
}

void BM_CellSerialize(benchmark::State& state) {
  auto cells = chunkCells(state.range(0) != 0);
  orvane::Bytes out;
  std::vector<BlockId> palette;
  for (auto _ : state) {
    // Cleared each pass, so every pass starts from an empty palette rather than one filled by the
    // passes before.
    palette.clear();
    for (auto& cell : cells) {
      // The buffer is reused but emptied per cell, so each pass writes one cell's record at a
      // time.
      out.clear();
      cell.serializeInto(out, palette);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * cells.size()));
}
// Runs once without data maps (0) and once with them (1).
BENCHMARK(BM_CellSerialize)->Arg(0)->Arg(1)->ArgName("data");

void BM_CellDeserialize(benchmark::State& state) {
  auto cells = chunkCells(state.range(0) != 0);
  std::vector<BlockId> palette;
  std::vector<orvane::Bytes> records;
  // Records and their shared palette are made once, outside the timing. Every decode reads against
  // that same palette.
  for (auto& cell : cells) records.push_back(cell.serialize(palette));
  for (auto _ : state) {
    for (const auto& record : records) {
      BlockData cell = BlockData::deserialize(record, palette);
      benchmark::DoNotOptimize(cell.fg);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * records.size()));
}
BENCHMARK(BM_CellDeserialize)->Arg(0)->Arg(1)->ArgName("data");

}  // namespace
