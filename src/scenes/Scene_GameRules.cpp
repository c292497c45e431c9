// Block update rules: the cells on the update lists of the chunks the world
// pass visits change by themselves. Plants, hanging blocks and torches break
// without their support, grass spreads and dies, sand falls, cacti and vines
// grow, leaves decay away from their wood, and water and lava fall, spread
// and drain.
//
// A rule may examine neighbouring cells in turn, depth first, before the
// cell that asked goes on. A falling column or a collapsing cactus can chain
// through thousands of cells, so the chain is kept on a work list of its own
// instead of the call stack; the cells are visited in the same order.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/FloorInt.h"
#include "app/Main.h"
#include "app/SW2Helpers.h"
#include "content/BlockInfo.h"
#include "generation/WorldGenerator.h"
#include "orvane/Mathz.h"
#include "orvane/Random.h"
#include "scenes/Scene_Game.h"
#include "world/World.h"
#include "world/WorldChunk.h"

namespace scenes {

using orvane::Value;

namespace {

enum class Rule {
  SandSupport,
  SoilSupport,
  SolidSupport,
  Spikes,
  Mushrooms,
  Torch,
  Roots,
  Vine,
  Dirt,
  Grass,
  Falling,
  Leaves,
  Cactus,
  Water,
  Lava,
};

struct Ids {
  BlockId air;
  BlockId sand{"sand"};
  BlockId sandGravel{"sand_gravel"};
  BlockId dirt{"dirt"};
  BlockId dirtGrass{"dirt_grass"};
  BlockId dirtGravel{"dirt_gravel"};
  BlockId cactus{"cactus"};
  BlockId water{"water"};
  BlockId obsidian{"obsidian"};
  BlockId cobblestone{"cobblestone"};
  std::unordered_map<BlockId, Rule> rules;

  Ids() {
    auto add = [this](std::initializer_list<const char*> names, Rule rule) {
      for (const char* name : names) rules.emplace(BlockId(name), rule);
    };
    add({"bush_desert"}, Rule::SandSupport);
    add({"bush", "cotton", "flower_bulb", "flower_patch_red", "flower_patch_yellow", "grass_medium", "grass_short",
         "grass_tall", "sapling_birch", "sapling_orange", "sapling_pine"},
        Rule::SoilSupport);
    add({"rock"}, Rule::SolidSupport);
    add({"spikes"}, Rule::Spikes);
    add({"mushrooms"}, Rule::Mushrooms);
    add({"torch"}, Rule::Torch);
    add({"roots_plant"}, Rule::Roots);
    add({"vine", "vines", "vines_orange"}, Rule::Vine);
    add({"dirt"}, Rule::Dirt);
    add({"dirt_grass"}, Rule::Grass);
    add({"gravel", "sand", "sand_gravel"}, Rule::Falling);
    add({"leaves_birch", "leaves_orange", "leaves_orange_flower", "leaves_pine"}, Rule::Leaves);
    add({"cactus"}, Rule::Cactus);
    add({"water"}, Rule::Water);
    add({"lava"}, Rule::Lava);
  }
};

const Ids& ids() {
  static const Ids table;
  return table;
}

double random() { return orvane::Random::next(); }

std::string textOf(const Value& v) {
  if (v.isNull()) return "";
  return v.isString() ? v.asString() : v.toString();
}

// The level a liquid cell's text holds; what does not read as a whole number
// counts as 0.
std::int32_t levelOf(const Value& v) {
  if (v.isNumber()) return v.toInt(0);
  const std::string text = textOf(v);
  std::int32_t level = 0;
  const char* first = text.data();
  if (!text.empty() && text[0] == '+') ++first;
  std::from_chars(first, text.data() + text.size(), level);
  return level;
}

// The examination of one cell and the chain of cells it asks for.
class BlockRules {
 public:
  explicit BlockRules(Scene_Game& scene)
      : scene_(scene), world_(*scene.world), ids_(ids()), timeDelta_(Main::Instance->timeDelta) {}

  void run(std::int32_t x, std::int32_t y) {
    Task task{Task::Check, x, y};
    for (;;) {
      if (task.kind == Task::Mark) {
        mark(task.x, task.y);
      } else {
        examine(task.x, task.y);
      }
      // What the rule asked for runs next, in the order it asked.
      work_.insert(work_.end(), then_.rbegin(), then_.rend());
      then_.clear();
      if (work_.empty()) return;
      task = work_.back();
      work_.pop_back();
    }
  }

 private:
  struct Task {
    enum Kind { Check, Mark } kind;
    std::int32_t x, y;
  };

  static std::string key(std::int32_t x, std::int32_t y) { return std::to_string(x) + "x" + std::to_string(y); }

  // Examined once the rule has done its own work.
  void follow(std::int32_t x, std::int32_t y) { then_.push_back({Task::Check, x, y}); }
  // Marked once what was asked before it has run; at once when nothing was.
  void markAfter(std::int32_t x, std::int32_t y) { then_.push_back({Task::Mark, x, y}); }
  void mark(std::int32_t x, std::int32_t y) { scene_.dontUpdate.insert(key(x, y)); }

  BlockId at(std::int32_t x, std::int32_t y) { return world_.getFG(x, y); }
  bool solid(std::int32_t x, std::int32_t y) { return BlockInfo::has(at(x, y), BlockInfo::Solid); }
  std::string data(std::int32_t x, std::int32_t y, const char* name) {
    return textOf(world_.getDataFG(x, y, name));
  }
  void breakBlock(std::int32_t x, std::int32_t y) { world_.mineFG(x, y, true); }
  void removeBlock(std::int32_t x, std::int32_t y) { world_.mineFG(x, y, false); }
  bool chance(std::int32_t oneIn) { return SW2Helpers::randomNumber(0, oneIn - 1) == 0; }
  bool perSecond(double rate) { return random() / timeDelta_ < rate; }

  void examine(std::int32_t x, std::int32_t y) {
    const BlockId id = at(x, y);
    if (!BlockInfo::has(id, BlockInfo::UniqueUpdate)) return;
    if (scene_.dontUpdate.contains(key(x, y))) return;
    const double u = BlockInfo::get(id).number("uniqueUpdate");
    const double time = world_.gameTime;
    if (u != 0 && std::floor((time - timeDelta_) / u) == std::floor(time / u)) return;
    auto rule = ids_.rules.find(id);
    if (rule == ids_.rules.end()) return;

    switch (rule->second) {
      case Rule::SandSupport: {
        const BlockId below = at(x, y - 1);
        if (below != ids_.sand && below != ids_.sandGravel) breakBlock(x, y);
        break;
      }
      case Rule::SoilSupport: {
        const BlockId below = at(x, y - 1);
        if (below != ids_.dirt && below != ids_.dirtGrass && below != ids_.dirtGravel) breakBlock(x, y);
        break;
      }
      case Rule::SolidSupport:
        if (!solid(x, y - 1)) breakBlock(x, y);
        break;
      case Rule::Spikes:
        if (!(data(x, y, "orientation") == "ceiling" ? solid(x, y + 1) : solid(x, y - 1))) breakBlock(x, y);
        break;
      case Rule::Mushrooms:
      case Rule::Torch:
        wallOrFloor(x, y, rule->second == Rule::Torch);
        break;
      case Rule::Roots:
      case Rule::Vine:
        hanging(x, y, id, rule->second == Rule::Vine);
        break;
      case Rule::Dirt:
        grassSpreads(x, y);
        break;
      case Rule::Grass:
        grassDies(x, y);
        break;
      case Rule::Falling:
        falls(x, y, id);
        break;
      case Rule::Leaves:
        leaves(x, y, id);
        break;
      case Rule::Cactus:
        cactus(x, y);
        break;
      case Rule::Water:
        liquid(x, y, id, 8, 2, u);
        break;
      case Rule::Lava:
        liquid(x, y, id, 4, 4, u);
        break;
    }
  }

  void wallOrFloor(std::int32_t x, std::int32_t y, bool flickers) {
    const std::string side = data(x, y, "orientation");
    const bool held = side == "left" ? solid(x - 1, y) : side == "right" ? solid(x + 1, y) : solid(x, y - 1);
    if (!held) breakBlock(x, y);
    if (flickers && chance(21)) {
      const double d = side == "left" ? -0.125 : side == "right" ? 0.125 : 0;
      scene_.addParticles("fire", x + 0.5 + d, y + 0.4375, 1, "stone", false);
    }
  }

  void hanging(std::int32_t x, std::int32_t y, BlockId id, bool grows) {
    const BlockId above = at(x, y + 1);
    const bool held = (grows && above == id) || WorldGenerator::vineBlocks.contains(above) ||
                      WorldGenerator::rareVineBlocks.contains(above);
    if (!held) {
      breakBlock(x, y);
      follow(x, y - 1);
      return;
    }
    if (grows && perSecond(0.01) && at(x, y - 1).isAir()) world_.setFG(x, y - 1, id);
  }

  void grassSpreads(std::int32_t x, std::int32_t y) {
    if (!(random() < 0.01)) return;
    if (!BlockInfo::has(at(x, y + 1), BlockInfo::Transparent)) return;
    bool nearGrass = false;
    for (std::int32_t dy : {0, -1, 1}) {
      for (std::int32_t dx : {-1, 1}) nearGrass = nearGrass || at(x + dx, y + dy) == ids_.dirtGrass;
    }
    if (nearGrass || world_.getFGHeight(x) == y + 1) world_.setFG(x, y, ids_.dirtGrass);
  }

  void grassDies(std::int32_t x, std::int32_t y) {
    if (random() < 0.01 && !BlockInfo::has(at(x, y + 1), BlockInfo::Transparent)) world_.setFG(x, y, ids_.dirt);
    if (chance(21)) {
      const double life = SW2Helpers::randomNumber(240, 480);
      const double xSpeed = SW2Helpers::randomNumber(-10, 10) / 50.0;
      scene_.addParticles("dust2", x + 0.5, y + 1, 1, "dirt_grass", false, life, xSpeed, 0.08);
    }
  }

  void falls(std::int32_t x, std::int32_t y, BlockId id) {
    if (!BlockInfo::has(at(x, y - 1), BlockInfo::ReplaceSet)) return;
    if (!world_.setFG(x, y - 1, id)) return;
    removeBlock(x, y);
    // What rests on it follows at once; the fallen block waits for the next
    // frame.
    follow(x, y + 1);
    markAfter(x, y - 1);
  }

  void leaves(std::int32_t x, std::int32_t y, BlockId id) {
    const std::string& name = id.name();
    if (chance(5)) {
      std::string tree = name.substr(std::min<std::size_t>(7, name.size()));
      tree = tree.substr(0, tree.find('_'));
      const BlockId wood("wood_" + tree);
      bool found = false;
      for (std::int32_t cx = x - 3; cx <= x + 3 && !found; ++cx) {
        for (std::int32_t cy = y - 4; cy <= y + 3 && !found; ++cy) found = at(cx, cy) == wood;
      }
      if (!found) {
        scene_.addParticles("leaf", x + 0.5, y + 0.5, 20, name, true, 100, 0, 0, 192);
        breakBlock(x, y);
      }
    }
    if (chance(51)) scene_.addParticles("leaf", x + 0.5, y + 0.5, 1, name, true, 2400);
  }

  bool sandOrCactus(std::int32_t x, std::int32_t y) {
    const BlockId id = at(x, y);
    return id == ids_.sand || id == ids_.sandGravel || id == ids_.cactus;
  }

  // Whether the cell is the lowest block of an arm whose trunk stands on the
  // given side.
  bool armBase(std::int32_t x, std::int32_t y, std::int32_t side) {
    const std::int32_t t = x + side;
    return at(t, y) == ids_.cactus && sandOrCactus(t, y - 1) && at(t, y + 1) == ids_.cactus &&
           at(x, y + 1) == ids_.cactus;
  }

  void cactus(std::int32_t x, std::int32_t y) {
    const BlockId below = at(x, y - 1);
    bool stands = below == ids_.sand || below == ids_.sandGravel ||
                  (below == ids_.cactus && data(x, y - 1, "flowered") != "true");
    if (!stands) {
      const std::string orientation = data(x, y, "orientation");
      stands = (orientation != "right" && armBase(x, y, -1)) || (orientation != "left" && armBase(x, y, 1));
    }
    if (!stands) {
      breakBlock(x, y);
      follow(x, y + 1);
      follow(x + 1, y);
      follow(x - 1, y);
      return;
    }
    if (data(x, y, "flowered") == "true") return;

    if (perSecond(0.005) && at(x, y + 1).isAir() && at(x, y + 2) != ids_.cactus) {
      const bool placed = world_.setFG(x, y + 1, ids_.cactus);
      // A cell that refused the block keeps no flower for a later one.
      if (random() < 0.004 && placed) world_.setDataFG(x, y + 1, "flowered", "true");
    }
    for (std::int32_t side : {-1, 1}) {
      const std::int32_t a = x + side;
      if (perSecond(0.002) && at(x, y - 1) == ids_.cactus && at(x, y + 1) == ids_.cactus && at(a, y - 1).isAir() &&
          at(a, y).isAir() && at(a, y + 1).isAir() && at(a, y + 2) != ids_.cactus &&
          !(at(x + 2 * side, y) == ids_.cactus && solid(x + 2 * side, y - 1))) {
        // Nor does a cell that refused the arm keep its side: a torch placed
        // there later would take it for the wall it hangs on.
        if (world_.setFG(a, y, ids_.cactus)) world_.setDataFG(a, y, "orientation", side < 0 ? "right" : "left");
        const bool placed = world_.setFG(a, y + 1, ids_.cactus);
        if (random() < 0.004 && placed) world_.setDataFG(a, y + 1, "flowered", "true");
      }
    }
  }

  void setLiquidData(std::int32_t x, std::int32_t y, std::int32_t level, const char* direction) {
    world_.setDataFG(x, y, "liquidLevel", std::to_string(level));
    world_.setDataFG(x, y, "liquidDirection", direction);
  }

  // Whether liquid may wash into the cell: its kind gives way, and no placed
  // object stands in it. An object keeps blocks out of its cells, so liquid
  // let in there would break what the cell held and be refused, at every
  // examination again: it rests on the object, or stops at it, as at a wall.
  bool takesLiquid(std::int32_t x, std::int32_t y) {
    return BlockInfo::has(at(x, y), BlockInfo::LiquidReplace) && !world_.blockEntityCollision(x, y);
  }

  // The liquid washes into a cell that lets it; true when the cell let it.
  bool spreadInto(std::int32_t x, std::int32_t y, BlockId liquid, std::int32_t level, const char* direction) {
    if (!takesLiquid(x, y)) return false;
    breakBlock(x, y);
    if (world_.setFG(x, y, liquid)) setLiquidData(x, y, level, direction);
    return true;
  }

  // Whether the liquid cell at (x, y) feeds a spreading cell of level n.
  bool feeds(std::int32_t x, std::int32_t y, BlockId liquid, const char* against, std::int32_t n) {
    return at(x, y) == liquid && data(x, y, "liquidDirection") != against &&
           std::max(1, levelOf(world_.getDataFG(x, y, "liquidLevel"))) == n - 1;
  }

  void liquid(std::int32_t x, std::int32_t y, BlockId id, std::int32_t maxLevel, double period, double u) {
    if (WorldChunk* chunk = world_.createChunk(floorInt(x / 8.0), floorInt(y / 8.0))) {
      world_.appendSavingChunk(chunk);
      const double t = Main::Instance->lastTime / 1000;
      auto frameAt = [period](double s) { return std::floor(orvane::Mathz::modulus(s, period) * 4 / period); };
      if (frameAt(t - u) != frameAt(t)) chunk->isRenderable = false;
    }

    Value levelValue = world_.getDataFG(x, y, "liquidLevel");
    if (levelValue.isNull()) {
      setLiquidData(x, y, 0, "0");
      levelValue = "0";
    }
    const std::int32_t level = levelOf(levelValue);

    if (id != ids_.water) {
      if (at(x, y - 1) == ids_.water || at(x, y + 1) == ids_.water || at(x + 1, y) == ids_.water ||
          at(x - 1, y) == ids_.water) {
        const bool source = textOf(levelValue) == "0" && data(x, y, "liquidDirection") == "0";
        world_.setFG(x, y, source ? ids_.obsidian : ids_.cobblestone);
        return;
      }
    }

    bool blocked = false;
    if (takesLiquid(x, y - 1)) {
      breakBlock(x, y - 1);
      if (world_.setFG(x, y - 1, id)) setLiquidData(x, y - 1, 1, "0");
      mark(x, y - 1);
    } else {
      blocked = !BlockInfo::has(at(x, y - 1), BlockInfo::Liquid);
    }

    if (level <= 1) {
      world_.setDataFG(x, y, "liquidDirection", "0");
      if (blocked) {
        spreadInto(x - 1, y, id, 2, "-1");
        if (spreadInto(x + 1, y, id, 2, "1")) mark(x + 1, y);
      }
      if (level == 1 && at(x, y + 1) != id) {
        removeBlock(x, y);
        mark(x, y - 1);
      }
      return;
    }

    const std::string direction = data(x, y, "liquidDirection");
    const bool left = direction == "-1";
    const bool right = direction == "1";
    if ((left && !feeds(x + 1, y, id, "1", level)) || (right && !feeds(x - 1, y, id, "-1", level))) {
      removeBlock(x, y);
      mark(x + 1, y);
      return;
    }
    if (level < maxLevel && blocked) {
      if (left) spreadInto(x - 1, y, id, level + 1, "-1");
      if (right && spreadInto(x + 1, y, id, level + 1, "1")) mark(x + 1, y);
    }
  }

  Scene_Game& scene_;
  World& world_;
  const Ids& ids_;
  const double timeDelta_;
  std::vector<Task> work_;
  std::vector<Task> then_;
};

}  // namespace

void Scene_Game::checkBlock(std::int32_t x, std::int32_t y) { BlockRules(*this).run(x, y); }

}  // namespace scenes
