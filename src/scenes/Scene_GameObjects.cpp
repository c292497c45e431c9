// Placed objects, one fixed step at a time: the hit animation fading after a
// blow, slow healing, the ground or wall holding them, a campfire's flames
// and light, and breaking into drops. Also the two services on entity
// records that objects, drops and interaction share.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "app/FloorInt.h"
#include "app/SW2Helpers.h"
#include "content/BlockInfo.h"
#include "content/Inventory.h"
#include "content/Item.h"
#include "content/ObjectInfo.h"
#include "generation/WorldGenerator.h"
#include "orvane/Log.h"
#include "orvane/Random.h"
#include "scenes/Scene_Game.h"
#include "world/Region.h"
#include "world/World.h"
#include "world/WorldChunk.h"

namespace scenes {
namespace {

using orvane::Value;

// A burning campfire's light.
constexpr std::int32_t kCampfireLightSize = 4;
static_assert(kCampfireLightSize <= Light::kTorchSize, "a saved light is read up to a torch's size");
constexpr std::int32_t kCampfireLightColor = 0xFF9933;

std::string textOf(const Value& v) { return v.isString() ? v.asString() : v.toString(); }

bool isOneOf(const std::string& type, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* name) { return type == name; });
}

bool isCobweb(const std::string& type) { return isOneOf(type, {"cobweb1", "cobweb2", "cobweb3", "cobweb4"}); }
bool isPlant(const std::string& type) {
  return isOneOf(type, {"cotton_large", "cotton_small", "flower_red_monocot", "grass_double", "mushroom_tall"});
}
bool isKnown(const std::string& type) {
  return isCobweb(type) || isPlant(type) || isOneOf(type, {"bed", "boulder", "campfire", "chest", "door_wood"});
}

// One placed object's step, with the fields it reads.
class ObjectStep {
 public:
  ObjectStep(Scene_Game& scene, const std::string& id, WorldChunk* chunk, Value record)
      : scene_(scene),
        world_(*scene.world),
        id_(id),
        chunk_(chunk),
        record_(std::move(record)),
        type_(textOf(record_.get("type"))),
        kind_(ObjectInfo::get(type_)),
        offset_(kind_.offsetFromOrigin()),
        x_(record_.get("x").toNumber(0)),
        y_(record_.get("y").toNumber(0)) {}

  void run() {
    if (!isKnown(type_)) return;
    const bool burning = type_ == "campfire" && burns();
    if (burning) flames();
    fadeHitAnimation();
    heal();
    if (!supported()) record_.set("health", 0);
    if (type_ == "campfire") followLight(burning);
    if (record_.get("health").toNumber(0) <= 0) breakApart();
  }

 private:
  bool solidAt(double x, double y) { return BlockInfo::has(world_.getFG(x, y), BlockInfo::Solid); }
  bool soilAt(double x, double y) {
    const BlockId id = world_.getFG(x, y);
    return id == BlockId("dirt_grass") || id == BlockId("dirt");
  }
  bool cobwebHoldAt(double x, double y) { return WorldGenerator::cobwebBlocks.contains(world_.getFG(x, y)); }

  bool burns() {
    const Value timers = record_.get("fuelTimers");
    for (std::size_t i = 0; i < Inventory::kCampfireSlots; ++i) {
      if (timers.isArray() && timers.at(i).toNumber(0) > 0) return true;
    }
    return false;
  }

  void flames() {
    for (double side : {-0.3125, 0.3125}) {
      if (orvane::Random::next() < 0.5) {
        scene_.addParticles("fire2", x_ + offset_.x + side, y_ + offset_.y + 1, 1, "stone", true);
      }
    }
  }

  void fadeHitAnimation() {
    const double hit = record_.get("hitAnimation").toNumber(0);
    if (type_ == "bed" || isCobweb(type_)) {
      record_.set("hitAnimation", std::max(0.0, std::trunc(hit) - 5));
    } else if (isPlant(type_)) {
      // Plants keep swaying a little.
      record_.set("hitAnimation", std::max(2.0, hit - 0.5));
    } else {
      record_.set("hitAnimation", std::max(0.0, std::trunc(hit) - 3));
    }
  }

  void heal() {
    const double maxHealth = kind_.get("maxHealth").toNumber(0);
    const bool battered = type_ == "chest" && textOf(record_.get("chestType")) == "battered";
    // A battered chest never mends past a quarter.
    const double limit = battered ? maxHealth / 4 : maxHealth;
    // Without any health there is nothing to mend: it breaks.
    if (!record_.get("health").isNumber()) return;
    double health = record_.get("health").toNumber(0);
    if (health < maxHealth) health += 0.01;
    if (battered && health > limit) health = limit;
    record_.set("health", health);
  }

  // Whether the blocks the object stands on or hangs from are still there.
  bool supported() {
    const std::int32_t bx = floorInt(x_);
    const std::int32_t by = floorInt(std::ceil(y_)) - 1;
    if (type_ == "bed") return solidAt(bx, by) && solidAt(bx + 1, by);
    if (type_ == "boulder") return solidAt(bx, by) || solidAt(bx + 1, by) || solidAt(bx + 2, by);
    if (type_ == "campfire") return solidAt(bx, by) && solidAt(bx + 1, by) && solidAt(bx + 2, by);
    if (type_ == "cotton_large") return soilAt(floorInt(x_ + 0.5), by);
    if (isPlant(type_)) return soilAt(bx, by);
    if (type_ == "door_wood") return solidAt(floorInt(x_ + 0.5), std::trunc(y_) - 1);
    if (isCobweb(type_)) return cobwebHeld(bx, floorInt(std::ceil(y_)));
    return true;
  }

  // A cobweb spans a corner: the block above or below it and two beside it.
  bool cobwebHeld(std::int32_t bx, std::int32_t cy) {
    switch (record_.get("orientation").toInt(0)) {
      case 1: return cobwebHoldAt(bx, cy - 1) && cobwebHoldAt(bx - 1, cy) && cobwebHoldAt(bx - 1, cy + 1);
      case 2: return cobwebHoldAt(bx, cy - 1) && cobwebHoldAt(bx + 1, cy) && cobwebHoldAt(bx + 1, cy + 1);
      case 3: return cobwebHoldAt(bx, cy + 2) && cobwebHoldAt(bx - 1, cy + 1) && cobwebHoldAt(bx - 1, cy);
      case 4: return cobwebHoldAt(bx, cy + 2) && cobwebHoldAt(bx + 1, cy + 1) && cobwebHoldAt(bx + 1, cy);
      default: return true;
    }
  }

  // The light is set or taken away only when it disagrees with the fire.
  void followLight(bool burning) {
    const std::int32_t lx = floorInt(x_ + offset_.x);
    const std::int32_t ly = floorInt(y_ + 1);
    WorldChunk* lightChunk = world_.createChunk(floorInt(lx / 8.0), floorInt(ly / 8.0));
    if (!lightChunk) return;
    const std::string& key = WorldChunk::cellKey(lx & 7, ly & 7);
    const bool lit = lightChunk->lights && lightChunk->lights->has(key);
    if (burning == lit) return;
    if (burning) {
      world_.setLight(lx, ly, "radial", kCampfireLightSize, kCampfireLightColor, Light::Origin{"object", 1.0 * lx, 1.0 * ly, id_});
    } else {
      lightChunk->lights->remove(key);
      world_.appendSavingChunk(lightChunk);
    }
    world_.reloadLightingAround(chunk_ ? chunk_ : lightChunk, 2);
  }

  void drop(const std::string& type, std::int32_t count = 1, const Value& data = {}) {
    world_.addDrop(false, type, x_ + offset_.x, y_ + offset_.y, count, data);
  }

  // Every stack of a container list, with its data: a dyed wool keeps its
  // colour and a tool its wear. Holes, empty slots and entries that are no
  // stack drop nothing; a short or missing list just has fewer slots.
  void dropContents(const char* list) {
    const Value items = record_.get(list);
    if (!items.isArray()) return;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Value entry = items.at(i);
      if (!entry.isMap()) continue;
      const Item stack = Item::deserialize(entry);
      if (stack.type != "air" && stack.count > 0) drop(stack.type, stack.count, stack.data);
    }
  }

  void breakApart() {
    if (type_ == "bed") {
      drop("bed");
    } else if (type_ == "boulder") {
      drop("rock", SW2Helpers::randomNumber(5, 10));
    } else if (type_ == "campfire") {
      for (const char* list : {"input", "output", "fuel"}) dropContents(list);
      drop("campfire");
    } else if (type_ == "chest") {
      dropContents("items");
      const Value chestType = record_.get("chestType");
      if (chestType.isNull()) {
        drop("chest");
      } else if (textOf(chestType) == "battered") {
        drop("chest_battered");
      }
    } else if (type_ == "cotton_large") {
      drop("cotton", SW2Helpers::randomNumber(5, 8));
    } else if (type_ == "cotton_small") {
      drop("cotton", SW2Helpers::randomNumber(2, 3));
    } else if (type_ == "door_wood") {
      const Value doorType = record_.get("doorType");
      if (!doorType.isNull()) drop(textOf(doorType));
    } else if (isCobweb(type_)) {
      drop("string", SW2Helpers::randomNumber(1, 5));
    }
    scene_.removeEntity("object", id_);
  }

  Scene_Game& scene_;
  World& world_;
  const std::string& id_;
  WorldChunk* chunk_;
  Value record_;
  const std::string type_;
  const ObjectDefinition kind_;
  const orvane::Point offset_;
  const double x_;
  const double y_;
};

}  // namespace

void Scene_Game::objectPhysics(const std::string& id, WorldChunk* chunk) {
  if (!world) return;
  Value record = world->objects.get(id);
  if (!record.isMap()) {
    if (chunk && chunk->entities) chunk->entities->remove(id);
    return;
  }
  ObjectStep(*this, id, chunk, record).run();
}

}  // namespace scenes
