#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The regions of one seed as a new world of that seed makes them, each handed
// over as the text of its file: what stands in for a region whose file could
// not be read, or for the chunks a region's file lacks (RegionStructure).
//
// A region's cells at its edges depend on the regions generated before it:
// generation reads and writes columns next to its region, and a region's last
// chunk reaches into the next region's strip, which only that region's
// generation fills. A new world makes regions -2, -1, 0 and 1 in that order
// (the loading scene), then play makes them walking outward, each region
// after its inner neighbour and before its outer one. So a region is made in
// a world of its own (a walk) that generates, in the new world's order, the
// regions before it and its outer neighbour after it: for the first regions
// and a few beyond them the new world's own walk, for a region farther out a
// window of the regions next to it, which makes it the same.
//
// What is made is not kept: a text handed over is the caller's alone, and a
// walk holds only the regions its next steps need (the ends it goes on from,
// with the outer neighbours their generation has written into, and the
// first four of the new world's own walk), so that the memory of any number
// of regions made stays that of a few.
class SeedRegions {
 public:
  explicit SeedRegions(std::int32_t seed);
  ~SeedRegions();
  SeedRegions(const SeedRegions&) = delete;
  SeedRegions& operator=(const SeedRegions&) = delete;

  std::int32_t seed() const { return seed_; }

  // The text of region rx's file as a new world of the seed leaves it.
  std::string fileOf(std::int32_t rx);
  // The regions its walks hold in memory, those made and those their
  // generation has written into.
  std::size_t regionsHeld() const;

 private:
  struct Walk;

  // The regions the new world makes before any other.
  static constexpr std::int32_t kFirst = -2, kLast = 1;
  // The regions made before a region far out, next to it on its inner side.
  static constexpr std::int32_t kWindow = 2;
  // Walks kept at once.
  static constexpr std::size_t kWalks = 2;

  // The regions the walk must make yet to serve rx (0: it serves it as it
  // stands); none when it cannot, rx lying on its other side or let go.
  static std::optional<std::int64_t> extension(const Walk& w, std::int32_t rx);
  // Whether the walk holds rx as made, as its next steps need it.
  static bool holds(const Walk& w, std::int32_t rx);
  // The walk to make rx in: the new world's own for the first regions and
  // those near them, else the walk that gets there soonest, or a window.
  Walk& walkFor(std::int32_t rx);
  static void make(Walk& w, std::int32_t rx);
  // Walks on until rx's outer neighbour is made.
  static void extend(Walk& w, std::int32_t rx);
  // Takes every region out of the walk's world that its next steps do not
  // need.
  static void letGo(Walk& w);

  std::int32_t seed_;
  std::vector<std::unique_ptr<Walk>> walks_;
};
