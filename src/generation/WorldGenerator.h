#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/BlockId.h"
#include "content/Inventory.h"
#include "content/Item.h"
#include "orvane/Value.h"

class World;
class Region;

// What the mine stage of a region keeps between its tenths. Every tenth walks
// the same first walks of the region's roll sequence again; a walk that
// starts from the same height as when it was carved takes the very same
// path, and finds every cell of it dug or not to be dug (the stage only digs:
// it turns stone into air, and never touches water). Such a walk is skipped,
// its rolls drawn all the same. This holds only while nothing but the stage
// itself writes into the region and its two neighbours, which the writes
// counted there tell.
struct MineWalks {
  // The start height of each walk of the sequence that was carved; -1: not.
  std::vector<std::int32_t> tops;
  // Serial and block writes of the regions x - 1, x, x + 1 when the last
  // tenth ended.
  std::array<std::uint64_t, 6> stamp{};
};

// Turns a world's seed into the terrain of one 150-column region at a time.
//
// A region advances by one small step per call of `generate`: one stage, or a
// tenth of a stage that is cut into tenths, so generation spreads over frames
// and resumes after a reload from the region's own `genStage`. The generator
// keeps no random state: every decision is a roll of `randomNumberSeed`, a
// pure function of the seed, a real x and a range, so a seed gives the same
// world on every machine whatever was generated before.
//
// All arithmetic that feeds a roll is IEEE double in the written order (the
// build forbids fused multiply-add), and the 32-bit integer arithmetic of
// seeds and salts wraps (see WrapInt).
class WorldGenerator {
 public:
  WorldGenerator() = delete;

  // Base terrain level and sea level.
  static constexpr std::int32_t worldHeight = 200;
  static constexpr std::int32_t regionWidth = 150;

  // Advances the region by one step: one stage, or a tenth of one. Nothing
  // happens until the region and both its neighbours are loaded; looking
  // them up creates and loads the ones the world does not hold yet.
  static void generate(Region& region, World& world);

  // --- seeded randomness --------------------------------------------------

  // A whole number from min to max (inclusive) for the seed and x. With
  // max < min the same formula gives a value from max + 1 to min.
  static std::int32_t randomNumberSeed(double x, std::int32_t min, std::int32_t max, std::int32_t seed);
  static std::int32_t randomNumberSeed(double x, std::int32_t min, std::int32_t max, const World& world);

  // `Mathz.modulus` (the remainder of truncated division, made non-negative)
  // to the bit, without the slow path the C library takes for the large
  // quotients of the roll.
  static double seedModulus(double a, double b);

  // The x every region-level decision of region rx starts from: |3·rx − 1|.
  static std::int32_t regionSalt(std::int32_t rx) noexcept;

  // Rolls of one stage: a counter raised by one before each roll, added to
  // the region's salt to form the x.
  class Rolls {
   public:
    Rolls(std::int32_t seed, std::int32_t rx, std::int32_t start = 0) noexcept;
    std::int32_t roll(std::int32_t min, std::int32_t max);
    // Raises the counter and returns the x a builder is handed as its salt.
    std::int32_t nextSalt() noexcept;
    // Raises the counter without rolling (a roll whose x is used later).
    void skip() noexcept;
    // The x of the last raise.
    std::int32_t currentX() const noexcept;
    std::int32_t counter() const noexcept { return counter_; }
    std::int32_t seed() const noexcept { return seed_; }

   private:
    std::int32_t seed_;
    std::int32_t base_;
    std::int32_t counter_;
  };

  // --- biomes ---------------------------------------------------------------

  // A biome and its specific biome.
  using BiomePair = std::array<std::string, 2>;
  static BiomePair getBiomeByNumber(std::int32_t n);

  // The region-level values of region rx, worked out on first use and cached
  // in the region (which the lookup creates when the world lacks it).
  static orvane::Value getBiomeOfChunk(std::int32_t rx, World& world);
  static std::int32_t getBiomeSpot(std::int32_t rx, World& world);
  static std::int32_t getHeightOfChunk(std::int32_t rx, World& world);
  // The values governing column x: the previous region's left of its
  // region's biome spot, its own region's from the spot on. An empty biome
  // reads as the empty text.
  static std::string getBiomeAtX(std::int32_t x, World& world);
  static std::string getSpecificBiomeAtX(std::int32_t x, World& world);
  static std::int32_t getHeightOfChunkAtX(std::int32_t x, World& world);

  // --- builders -----------------------------------------------------------

  // Grows a "pine", "orange" or "birch" tree with its lowest trunk block at
  // (x, y). With a salt every draw is seeded (x = salt + 1, salt + 2, …);
  // without one the draws are unseeded, except an orange tree's vine draws,
  // which seed the rest of the tree from there. False when a trunk block was
  // refused (the tree stays as far as it got); true otherwise, also for a
  // kind that builds nothing.
  static bool makeTree(std::int32_t x, std::int32_t y, std::string_view kind, std::optional<std::int32_t> salt,
                       World& world);
  // Builds a cactus of up to 6 − size blocks from (x, y) upward, which may
  // branch into smaller ones beside it.
  static void makeCactus(std::int32_t x, std::int32_t y, std::optional<std::int32_t> salt, World& world,
                         std::int32_t size = 3);

  // --- stages -------------------------------------------------------------
  // Each works on the step `region.genStage` names and leaves advancing it
  // to `generate`.

  static void fillStone(Region& region, World& world);         // 1, in tenths
  static void smoothBiomeSpot(Region& region, World& world);   // 2
  static void raiseRelief(Region& region, World& world);       // 3, in tenths
  static void fillWater(Region& region, World& world);         // 4
  static void digMines(Region& region, World& world);          // 5, in tenths
  static void digCaverns(Region& region, World& world);        // 6
  static void laySoil(Region& region, World& world);           // 7, in tenths
  static void laySoilBehind(Region& region, World& world);     // 8, in tenths
  static void scatterVeins(Region& region, World& world);      // 9
  static void dressSurface(Region& region, World& world);      // 10
  static void plantTrees(Region& region, World& world);        // 11
  static void hangVines(Region& region, World& world);         // 12
  static void decorateCaves(Region& region, World& world);     // 13
  static void layBedrock(Region& region, World& world);        // 14
  static void placeBonusChests(Region& region, World& world);  // 15

  // A container's item list as its panel can show it: positions 0 to
  // slots - 1 (a chest's 20 by default), every hole an empty item. A stack
  // drawn for a later position moves to the first empty one; one that finds
  // none is left out.
  static orvane::Value chestItems(std::vector<std::optional<Item>> drawn, std::size_t slots = Inventory::kChestSlots);

  // --- steps ------------------------------------------------------------------

  // A half-open range [first, end).
  struct Span {
    std::int32_t first;
    std::int32_t end;
    friend bool operator==(const Span&, const Span&) = default;
  };

  // The step after `genStage` in a stage cut into tenths: 1.0, 1.1, … 1.9, 2.0.
  static double nextTenth(double genStage);
  // The tenth's fraction of the stage: the fractional part of `genStage`.
  static double tenth(double genStage);
  // Columns of a stone-fill tenth (absolute).
  static Span fillColumns(double genStage, std::int32_t rx);
  // Columns of a soil tenth (absolute); the last one reaches the next
  // region's first column, where discs may start but nothing is written.
  static Span soilColumns(double genStage, std::int32_t rx);
  // Mine numbers of a mine tenth.
  static Span mineNumbers(double genStage);
  // Columns of the vine stage (absolute).
  static Span vineColumns(double genStage, std::int32_t rx);
  // Where the salt counter starts in a relief tenth and a foreground soil
  // tenth.
  static std::int32_t reliefSaltStart(double genStage);
  static std::int32_t soilSaltStart(double genStage);

  // --- tables -------------------------------------------------------------

  // A vein kind and its shape: the start row lies between low·H and high·H
  // of the column's surface row H, every disc's diameter within size·0.5 and
  // size·1.5, and the vein has 1 to floor(count) discs.
  struct VeinAttributes {
    std::string kind;
    double low, high, size, count;
  };
  static const std::vector<VeinAttributes> veinAttributes;
  static const VeinAttributes& veinOf(std::string_view kind);
  // The vein kind of a kind roll of 0 to 900.
  static const std::string& veinKindOfRoll(std::int32_t k);

  // A small set of block ids.
  class BlockSet {
   public:
    BlockSet(std::initializer_list<const char*> ids);
    bool contains(BlockId id) const noexcept;
    bool contains(std::string_view id) const;
    const std::vector<BlockId>& ids() const noexcept { return ids_; }

   private:
    std::vector<BlockId> ids_;
    // Membership by id handle: generation asks for every cell it digs.
    std::vector<bool> members_;
  };
  // What mines, caverns and soil may replace.
  static const BlockSet appropriateStonewick;
  static const BlockSet vineBlocks;
  static const BlockSet rareVineBlocks;
  static const BlockSet cobwebBlocks;

  struct BonusChestItem {
    std::string type;
    std::int32_t min, max;
  };
  static const std::vector<BonusChestItem> bonusChestItems;

  // Runs one cell's work; an error there is logged with the prefix and the
  // work goes on with the next cell.
  template <class Work>
  static void wrapped(std::string_view prefix, Work&& work) {
    try {
      work();
    } catch (...) {
      reportFailure(prefix);
    }
  }

 private:
  // Logs the exception being handled after the prefix ("null" when it carries
  // no text).
  static void reportFailure(std::string_view prefix);
};
