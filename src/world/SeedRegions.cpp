#include "world/SeedRegions.h"

#include <algorithm>
#include <limits>

#include "orvane/Random.h"
#include "world/Region.h"
#include "world/RegionFile.h"
#include "world/World.h"

namespace {

// Generation draws the ids of the objects it places from the random source.
// Regions made from the seed draw from a sequence of their own while they
// are made, so that making them changes nothing of what the game draws; the
// sequence goes on from one making to the next, so that ids within one
// world never repeat.
class OwnDraws {
 public:
  explicit OwnDraws(std::uint64_t& state)
      : state_(state), previous_(orvane::Random::setSource([this] {
          // splitmix64
          std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
          z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
          z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
          z ^= z >> 31;
          return static_cast<double>(z >> 11) * 0x1.0p-53;
        })) {}
  ~OwnDraws() { orvane::Random::setSource(std::move(previous_)); }
  OwnDraws(const OwnDraws&) = delete;
  OwnDraws& operator=(const OwnDraws&) = delete;

 private:
  std::uint64_t& state_;
  orvane::Random::Source previous_;
};

}  // namespace

struct SeedRegions::Walk {
  enum class Kind { Home, Right, Left };
  Kind kind = Kind::Home;
  std::unique_ptr<World> world;
  // The regions made, from lo to hi; of those it holds only the ends (and
  // a home walk the first four).
  std::int32_t lo = 0, hi = 0;
  // Where a walk out from a window started.
  std::int32_t from = 0;
  std::uint64_t draws = 0;
};

SeedRegions::SeedRegions(std::int32_t seed) : seed_(seed) {}

SeedRegions::~SeedRegions() = default;

std::string SeedRegions::fileOf(std::int32_t rx) {
  Walk* walk = nullptr;
  for (const std::unique_ptr<Walk>& w : walks_) {
    if (extension(*w, rx) == 0) walk = w.get();
  }
  if (!walk) walk = &walkFor(rx);
  OwnDraws draws(walk->draws);
  extend(*walk, rx);
  Region* region = walk->world->getRegion(rx * 150.0);
  region->fillFile();
  std::string text;
  RegionFile::write(*region, text);
  letGo(*walk);
  return text;
}

std::size_t SeedRegions::regionsHeld() const {
  std::size_t held = 0;
  for (const std::unique_ptr<Walk>& w : walks_) held += w->world->loadedRegions.size();
  return held;
}

bool SeedRegions::holds(const Walk& w, std::int32_t rx) {
  return rx == w.lo || rx == w.hi || (w.kind == Walk::Kind::Home && rx >= kFirst && rx <= kLast);
}

std::optional<std::int64_t> SeedRegions::extension(const Walk& w, std::int32_t rx) {
  const bool right = rx >= kLast;
  if (w.kind == Walk::Kind::Right && (!right || rx < w.from + kWindow)) return std::nullopt;
  if (w.kind == Walk::Kind::Left && (right || rx > w.from - kWindow)) return std::nullopt;
  if (w.kind == Walk::Kind::Home && rx > kFirst && rx < kLast) return 0;
  // A region made and let go is made again by another walk.
  if (right) {
    if (rx < w.hi && !holds(w, rx)) return std::nullopt;
    return std::max<std::int64_t>(0, std::int64_t{rx} + 1 - w.hi);
  }
  if (rx > w.lo && !holds(w, rx)) return std::nullopt;
  return std::max<std::int64_t>(0, w.lo - (std::int64_t{rx} - 1));
}

SeedRegions::Walk& SeedRegions::walkFor(std::int32_t rx) {
  const bool near = rx >= kFirst - kWindow - 1 && rx <= kLast + kWindow + 1;
  Walk* best = nullptr;
  std::int64_t cost = kWindow + 2;
  for (const std::unique_ptr<Walk>& w : walks_) {
    const std::optional<std::int64_t> more = extension(*w, rx);
    if (!more) continue;
    if (w->kind == Walk::Kind::Home && near) return *w;
    if (!near && *more <= cost) {
      best = w.get();
      cost = *more;
    }
  }
  if (best) return *best;
  if (walks_.size() >= kWalks) walks_.erase(walks_.begin());
  Walk& w = *walks_.emplace_back(std::make_unique<Walk>());
  w.world = std::make_unique<World>();
  w.world->inMemoryOnly = true;
  w.world->seed = seed_;
  w.draws = static_cast<std::uint32_t>(seed_) * 0x100000001ull + walks_.size();
  OwnDraws draws(w.draws);
  if (near) {
    w.kind = Walk::Kind::Home;
    w.lo = kFirst;
    w.hi = kLast;
    for (std::int32_t x = kFirst; x <= kLast; ++x) make(w, x);
  } else if (rx > kLast) {
    w.kind = Walk::Kind::Right;
    w.from = w.lo = w.hi = rx - kWindow;
    make(w, w.from);
  } else {
    w.kind = Walk::Kind::Left;
    w.from = w.lo = w.hi = rx + kWindow;
    make(w, w.from);
  }
  return w;
}

void SeedRegions::make(Walk& w, std::int32_t rx) { w.world->getRegion(rx * 150.0)->generateWhole(); }

void SeedRegions::extend(Walk& w, std::int32_t rx) {
  if (rx >= kLast) {
    while (w.hi <= rx) make(w, ++w.hi);
  } else if (rx <= kFirst) {
    while (w.lo >= rx) make(w, --w.lo);
  }
}

void SeedRegions::letGo(Walk& w) {
  if (w.kind == Walk::Kind::Right) w.lo = w.hi;
  if (w.kind == Walk::Kind::Left) w.hi = w.lo;
  // The next region made beyond an end needs that end as its neighbour, and
  // the region beyond it, which the end's generation has written into.
  const auto needed = [&w](std::int32_t rx) {
    return holds(w, rx) || (rx == w.lo - 1 && w.kind != Walk::Kind::Right) ||
           (rx == w.hi + 1 && w.kind != Walk::Kind::Left);
  };
  std::vector<std::int32_t> gone;
  for (const auto& [rx, region] : w.world->loadedRegions) {
    if (!needed(rx)) gone.push_back(rx);
  }
  for (std::int32_t rx : gone) {
    if (auto* held = w.world->loadedRegions.find(rx)) (*held)->takeOutOfWorld();
    w.world->dropRegion(rx);
  }
  w.world->releaseRetiredChunks(std::numeric_limits<std::size_t>::max());
}
