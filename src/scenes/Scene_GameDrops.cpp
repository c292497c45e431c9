// Dropped items: their fixed physics step, the player's intake of a stack
// into the inventory, and the scene's small services on entity records.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/Main.h"
#include "content/BlockInfo.h"
#include "orvane/Log.h"
#include "orvane/Random.h"
#include "orvane/Utf8.h"
#include "scenes/Scene_Game.h"
#include "world/Region.h"
#include "world/World.h"
#include "world/WorldChunk.h"

using orvane::Value;

namespace scenes {
namespace {

bool solidAt(World& world, double x, double y) { return BlockInfo::has(world.getFG(x, y), BlockInfo::Solid); }

// The chunk an entity record says it is listed in, made when missing; null
// when the record names none or its region is not loaded.
WorldChunk* listingChunk(World& world, const Value& record) {
  Value at = record.get("lastInChunk");
  if (!at.isMap()) return nullptr;
  return world.createChunk(World::floorToInt(at.get("x").toNumber()), World::floorToInt(at.get("y").toNumber()));
}

}  // namespace

bool Scene_Game::dropPhysics(const std::string& id, WorldChunk* /*chunk*/) {
  Value drop = world->drops.get(id);
  if (!drop.isMap()) return false;
  World& w = *world;
  double x = drop.get("x").toNumber(), y = drop.get("y").toNumber();
  double xSpeed = drop.get("xSpeed").toNumber(), ySpeed = drop.get("ySpeed").toNumber();
  const double x0 = x, y0 = y, ySpeed0 = ySpeed;
  // Speeds are in blocks per 16 steps.
  x += xSpeed * 0.0625;
  y += ySpeed * 0.0625;

  if (!solidAt(w, x, y - 0.2)) {
    ySpeed -= 0.035;
    ySpeed *= 0.98;
    xSpeed *= 0.98;
  } else {
    ySpeed = 0;
  }

  auto flame = [&] {
    double fx = x + orvane::Random::next() * 0.5 - 0.25;
    double fy = y + orvane::Random::next() * 0.5 - 0.25;
    addParticles("fire", fx, fy, 1, "stone", false);
  };
  const std::string& liquid = w.getFG(x, y).name();
  if (liquid == "water") {
    ySpeed += 0.04;
  } else if (liquid == "lava" && drop.get("burnTimer").isNull()) {
    drop.set("burnTimer", 1);
    ySpeed = 1;
    xSpeed += orvane::Random::next() * 0.5 - 0.25;
    for (int i = 0; i < 10; ++i) flame();
  }

  if (!drop.get("burnTimer").isNull()) {
    // Once lit it burns on, in the lava or out of it.
    double burnTimer = drop.get("burnTimer").toNumber() - Main::Instance->timeDelta;
    drop.set("burnTimer", burnTimer);
    if (orvane::Random::next() < 0.1) flame();
    if (burnTimer < 0) {
      removeEntity("drop", id);
      return false;
    }
  }

  if (solidAt(w, x - 0.2, y) && solidAt(w, x + 0.2, y)) {
    xSpeed = 0;
  } else {
    xSpeed *= 0.95;
  }
  drop.set("x", x);
  drop.set("y", y);
  drop.set("xSpeed", xSpeed);
  drop.set("ySpeed", ySpeed);

  Value player = w.mobs.get("char");
  double cx = std::trunc(player.get("x").toNumber()), cy = std::trunc(player.get("y").toNumber() + 1);
  if (std::fabs(std::trunc(x) - cx) < 1.5 && std::fabs(std::trunc(y) - cy) < 2) {
    const Value count = drop.get("count");
    std::int32_t rest = addToInventory(Value::map({{"type", drop.get("type")}, {"count", count}, {"data", drop.get("data")}}));
    if (rest < 1) {
      removeEntity("drop", id);
      return false;
    }
    // A full inventory takes nothing: the record and its chunk stay as
    // they are, not queued for a save at every step.
    if (!count.isNumber() || rest != count.toNumber()) {
      updateEntity("drop", id, "count", rest);
      return true;
    }
  }
  // Its speed across only ever shrinks, unless it burns: once it no longer
  // moves the drop, neither will a later step's. A burning drop steps on.
  return x != x0 || y != y0 || ySpeed != ySpeed0 || !drop.get("burnTimer").isNull();
}

std::int32_t Scene_Game::addToInventory(const Value& offered, std::int32_t slot) {
  Item item;
  item.fromObject(offered);
  // Air is nothing to hold, whatever count it claims.
  if (item.type == "air" || item.count < 1) return 0;
  const std::int32_t limit = getStackSize(item.type);
  std::vector<Item>& inventory = world->inventory;

  // Each slot gets a copy of the data, so that no two stacks share one map
  // (wearing one tool must not wear another).
  auto fill = [&](Item& target) {
    if (target.type == "air" || target.count <= 0) {
      target = Item(item.type, 0, item.data.isMap() ? item.data.clone() : Value());
    } else if (!sameItems(target, item)) {
      return;
    }
    std::int32_t moved = std::clamp(limit - target.count, 0, item.count);
    target.count += moved;
    item.count -= moved;
  };

  if (slot >= 0) {
    // Only that slot; what it cannot take is answered, not lost.
    if (static_cast<std::size_t>(slot) < inventory.size()) fill(inventory[static_cast<std::size_t>(slot)]);
    return item.count;
  }
  // Topping up the stacks already held comes before taking a new slot.
  for (Item& target : inventory) {
    if (item.count == 0) return 0;
    if (target.type == "air" || target.count <= 0 || !sameItems(target, item)) continue;
    fill(target);
  }
  for (Item& target : inventory) {
    if (item.count == 0) return 0;
    fill(target);
  }
  return item.count;
}

void Scene_Game::removeEntity(const std::string& type, const std::string& id) {
  Value records = world->entityObject(type);
  Value record = records.get(id);
  if (record.isMap()) {
    if (WorldChunk* chunk = listingChunk(*world, record)) {
      if (chunk->entities) chunk->entities->remove(id);
      world->appendSavingChunk(chunk);
      if (!chunk->region) {
        ORVANE_LOG("Warning: region at block " + record.get("lastInChunk").get("x").toString() +
                   " doesn't exist when removing " + type + " " + id);
      } else {
        chunk->region->entityObject(type).remove(id);
      }
    }
  }
  records.remove(id);
}

void Scene_Game::updateEntity(const std::string& type, const std::string& id, const std::string& key,
                              const Value& value) {
  Value record = world->entityObject(type).get(id);
  if (!record.isMap()) return;
  // The region lists the same record, so this one write serves both.
  record.set(key, value);
  if (record.has("lastInChunk")) world->appendSavingChunk(listingChunk(*world, record));
}

std::string Scene_Game::capFirst(std::string_view text) {
  if (text.empty()) return {};
  auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) {
    std::string result(text);
    result[0] = static_cast<char>(std::toupper(lead));
    return result;
  }
  // Names in the game's other languages may begin with an accented letter
  // ("água").
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  std::u32string first = orvane::Utf8::decode(text.substr(0, length));
  if (first.size() != 1 || first[0] == orvane::Utf8::kReplacement) return std::string(text);
  char32_t c = first[0];
  // The small letters of Latin-1 sit 0x20 above their capitals (÷ between).
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) c -= 0x20;
  return orvane::Utf8::encode(c) + std::string(text.substr(std::min(length, text.size())));
}

}  // namespace scenes
