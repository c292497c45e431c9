// The player's hand on the block under the cursor, once a frame: reach, the
// hover texts of placed objects, the choice between placing and mining by the
// mouse setting, placing on either layer and the items with placing rules of
// their own, using chests, campfires, doors and beds, hitting objects, mining
// with tool wear, and the creative pick.
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "app/FloorInt.h"
#include "app/GlobalSave.h"
#include "app/Language.h"
#include "app/Main.h"
#include "app/SW2Helpers.h"
#include "content/BlockInfo.h"
#include "content/Inventory.h"
#include "mobs/MobPhysicsChar.h"
#include "orvane/Rectangle.h"
#include "scenes/Scene_Game.h"
#include "world/Region.h"
#include "world/World.h"

namespace scenes {
namespace {

using orvane::Value;

constexpr std::int32_t kLeftShift = 0x400000E1;
constexpr std::int32_t kLeftCtrl = 0x400000E0;
// A left press held this many frames is a hold, not a tap.
constexpr std::int32_t kHoldFrames = 10;
// Squared distance, in blocks, from the player to the farthest cell in reach.
constexpr double kReachSquared = 12;
// Seconds between two placings or uses, and after a blow to an object.
constexpr double kPlaceDelay = 0.1;
constexpr double kHitDelay = 0.3;

std::string textOf(const Value& v) { return v.isString() ? v.asString() : v.toString(); }

const BlockDefinition& def(const std::string& id) { return BlockInfo::get(id); }

bool solid(BlockId id) { return BlockInfo::has(id, BlockInfo::Solid); }
bool treeTrunk(BlockId id) { return BlockInfo::has(id, BlockInfo::TreeTrunk); }

// What a block's debris looks like: its item texture, else the block itself.
std::string particleTexture(const std::string& id) {
  const BlockDefinition& kind = def(id);
  return kind.has("itemTexture") ? textOf(kind.get("itemTexture")) : id;
}

Value emptyItems(int n) {
  Value list = Value::array();
  for (int i = 0; i < n; ++i) list.push(Inventory::emptyItem().serialize());
  return list;
}

std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

// One frame of interaction with the cursor cell (x, y).
class Hand {
 public:
  explicit Hand(Scene_Game& scene)
      : scene_(scene),
        world_(*scene.world),
        main_(*Main::Instance),
        x_(scene.mouseOverX),
        y_(scene.mouseOverY),
        creative_(world_.gameMode == "creative"),
        player_(world_.mobs.get("char")) {
    const std::int32_t slot = world_.selectedInventoryItem;
    held_ = slot >= 0 && static_cast<std::size_t>(slot) < world_.inventory.size()
                ? &world_.inventory[static_cast<std::size_t>(slot)]
                : &nothing_;
    // A stack counted down to nothing is an empty slot, whatever kind it
    // still names: it must not place or mine as that kind.
    if (held_->count < 1 && (held_->type != "air" || held_->count != 0)) *held_ = Inventory::emptyItem();
  }

  void run() {
    if (creative_) scene_.blockDamage = std::numeric_limits<double>::infinity();
    scene_.placeDelay -= main_.timeDelta;
    if (!(scene_.distX * scene_.distX + scene_.distY * scene_.distY < kReachSquared)) {
      scene_.blockDamage = 0;
      return;
    }
    if (auto ref = world_.blockEntityCollision(x_, y_)) {
      Value found = world_.entityObject(ref->type).get(ref->id);
      if (found.isMap()) object_ = found;
    }
    if (object_.isMap()) hover();
    chooseAction();
  }

 private:
  // What mining with the held item does to a kind: its speed (1 is 1000
  // damage a second), the wear a finished block costs the tool, and whether
  // the block gives its drop.
  struct Blow {
    double speed = 1;
    std::int32_t wear = 0;
    bool drop = true;
  };

  Item& held() { return *held_; }
  double playerX() const { return player_.get("x").toNumber(0); }
  double playerY() const { return player_.get("y").toNumber(0); }
  BlockId fg(double x, double y) { return world_.getFG(x, y); }
  BlockId bg(double x, double y) { return world_.getBG(x, y); }

  void hover() {
    if (main_.mouseDown() != 0 && scene_.miningOrPlacing != MINING_OR_PLACING::PLACING) {
      scene_.miningOrPlacing = MINING_OR_PLACING::MINING;
    }
    const std::string type = textOf(object_.get("type"));
    auto use = [](const char* name) {
      return Scene_Game::capFirst(replaceAll(Language::get("HOVER_OVER_ENTITY"), "{1}", Language::get(name)));
    };
    if (type == "chest") {
      scene_.tooltip = use("CHEST");
    } else if (type == "campfire") {
      scene_.tooltip = use("CAMPFIRE");
    } else if (type == "door_wood") {
      scene_.tooltip = Language::get(object_.get("isClosed").toBool() ? "OPEN_DOOR" : "CLOSE_DOOR");
    } else if (type == "bed") {
      scene_.tooltip = Language::get(textOf(player_.get("state")) == "sleeping" ? "WAKE_UP" : "SLEEP");
    }
  }

  void chooseAction() {
    const std::int32_t mode = GlobalSave::mouseBlockBehavior;
    const bool mining = scene_.miningOrPlacing == MINING_OR_PLACING::MINING;
    if (mode == 1) {
      main_.rightMouseDown() != 0 ? place() : miningGate();
    } else if (mode == 2) {
      main_.mouseDown() != 0 && main_.keyDown(kLeftShift) != 0 ? place() : miningGate();
    } else if (mode == 3 && main_.mouseUp() == 1 && main_.lastMouseDownDuration < kHoldFrames) {
      mining ? miningGate() : place();
    } else if (mode == 3 && main_.mouseDown() >= kHoldFrames) {
      const bool overAir = (world_.editLayer == 1 && fg(x_, y_).isAir()) || (world_.editLayer == 2 && bg(x_, y_).isAir());
      if (overAir) {
        mining ? miningGate() : place();
      } else {
        scene_.miningOrPlacing == MINING_OR_PLACING::PLACING ? place() : miningGate();
      }
    } else {
      miningGate();
    }
  }

  // ---- placing and using ----

  void place() {
    scene_.miningOrPlacing = MINING_OR_PLACING::PLACING;
    if (scene_.placeDelay > 0 || main_.waitingForMouseUp) return;
    if (world_.editLayer == 1) {
      std::optional<std::string> placeId;
      const BlockDefinition& kind = def(held().type);
      if (kind.has("placeSpecial")) {
        if (placeSpecial()) {
          main_.waitingForMouseUp = true;
          scene_.placeDelay = kPlaceDelay;
        }
      } else if (kind.has("placeable")) {
        placeId = placedAs(kind);
      }
      if (object_.isMap()) {
        useObject();
        return;
      }
      if (scene_.placeDelay <= 0 && placeId) placeForeground(*placeId);
      scene_.blockDamage = 0;
    } else if (world_.editLayer == 2) {
      placeBackground();
      scene_.blockDamage = 0;
    }
  }

  std::string placedAs(const BlockDefinition& kind) {
    return kind.has("placeDifferent") ? textOf(kind.get("placeDifferent")) : held().type;
  }

  // A solid block may not fill the cells of the player's feet or head.
  bool overlapsPlayer() const {
    auto round = [](double v) { return floorInt(v + 0.5); };
    const double px = playerX();
    const double py = playerY();
    const bool column = x_ == floorInt(px - 0.15) || x_ == floorInt(px + 0.15);
    const bool row = y_ == round(py - 0.45) || y_ == round(py + 0.55);
    return column && row;
  }

  void placeForeground(const std::string& placeId) {
    if (!world_.blockNextToFG(x_, y_) && bg(x_, y_).isAir()) return;
    if (!def(scene_.mouseFG).isTrue("replace") || placeId == scene_.mouseFG) return;
    if (def(placeId).isTrue("solid") && overlapsPlayer()) return;
    scene_.addParticles("block", x_ + 0.5, y_ + 0.5, 4, particleTexture(placeId));
    const bool ok = world_.setFG(x_, y_, placeId);
    if (ok && placeId == "wool") colourWool(true);
    if (ok && !creative_) {
      scene_.placeDelay = kPlaceDelay;
      useUpOne();
    }
  }

  void placeBackground() {
    const BlockDefinition& kind = def(held().type);
    if (!kind.isTrue("placeableBG")) return;
    const std::string placeId = placedAs(kind);
    if (!world_.blockNextToBG(x_, y_)) return;
    if (!def(scene_.mouseBG).isTrue("replace") || placeId == scene_.mouseBG) return;
    scene_.addParticles("block", x_ + 0.5, y_ + 0.5, 4, particleTexture(placeId));
    const bool ok = world_.setBG(x_, y_, placeId);
    // Marks the block as the player's, so that it can be taken back even
    // when walled in.
    world_.setDataBG(x_, y_, "player", "true");
    if (ok && placeId == "wool") colourWool(false);
    if (ok && !creative_) {
      scene_.placeDelay = kPlaceDelay;
      useUpOne();
    }
  }

  // Wool keeps the colour of the stack it was placed from.
  void colourWool(bool foreground) {
    const Value colour = held().data.get("type");
    if (colour.isNull()) return;
    foreground ? world_.setDataFG(x_, y_, "type", textOf(colour)) : world_.setDataBG(x_, y_, "type", textOf(colour));
  }

  void useUpOne() {
    if (creative_) return;
    held().count -= 1;
    if (held().count < 1) held() = Inventory::emptyItem();
  }

  // The items placed by rules of their own. True when the attempt counts as
  // done (an object was asked for, or a bucket filled or poured), false when
  // its conditions failed.
  bool placeSpecial() {
    const std::string type = held().type;
    if (type == "chest" || type == "chest_battered") {
      if (!world_.blockNextToFG(x_, y_) || !fg(x_, y_).isAir()) return false;
      Value data = Value::map({{"items", Value::array()}});
      if (type == "chest_battered") data.set("chestType", "battered");
      if (world_.addObject("chest", x_, y_, data).isMap()) useUpOne();
      return true;
    }
    if (type == "bucket_empty") return fillBucket();
    if (type == "bucket_water" || type == "bucket_lava") return pourBucket(type == "bucket_water" ? "water" : "lava");
    if (type == "campfire") return placeCampfire();
    if (BlockInfo::inBlockGroup("door_wood", type)) return placeDoor();
    if (type == "bed") return placeBed();
    return false;
  }

  bool fillBucket() {
    const BlockId liquid = fg(x_, y_);
    const char* filled = liquid == BlockId("water") ? "bucket_water" : liquid == BlockId("lava") ? "bucket_lava" : nullptr;
    // Only a source cell fills a bucket; flowing liquid does not.
    if (!filled || textOf(world_.getDataFG(x_, y_, "liquidLevel")) != "0" ||
        textOf(world_.getDataFG(x_, y_, "liquidDirection")) != "0") {
      return false;
    }
    world_.mineFG(x_, y_);
    exchangeBucket(filled);
    return true;
  }

  bool pourBucket(const char* liquid) {
    if (!world_.blockNextToFG(x_, y_) && bg(x_, y_).isAir()) return false;
    const BlockDefinition& target = def(scene_.mouseFG);
    if (!target.isTrue("replace") || target.isTrue("liquid")) return false;
    // A refused cell keeps the liquid in the bucket.
    if (world_.setFG(x_, y_, liquid) && !creative_) exchangeBucket("bucket_empty");
    return true;
  }

  // One held bucket becomes the other kind: into the emptied slot when it was
  // the last, else wherever it fits; what fits nowhere falls at the player's
  // feet rather than vanishing with the liquid.
  void exchangeBucket(const char* giving) {
    if (!creative_) held().count -= 1;
    const Value stack = Value::map({{"type", giving}, {"count", 1}});
    std::int32_t left = 0;
    if (held().count >= 1) {
      left = scene_.addToInventory(stack);
    } else {
      held() = Inventory::emptyItem();
      left = scene_.addToInventory(stack, world_.selectedInventoryItem);
    }
    if (left > 0) world_.addDrop(false, giving, playerX(), playerY(), left);
  }

  bool placeCampfire() {
    for (std::int32_t dx = -1; dx <= 1; ++dx) {
      if (!fg(x_ + dx, y_).isAir() || !fg(x_ + dx, y_ + 1).isAir() || !solid(fg(x_ + dx, y_ - 1))) return false;
    }
    Value data = Value::map({{"fuel", emptyItems(3)},
                             {"currentFuel", emptyItems(3)},
                             {"input", emptyItems(3)},
                             {"output", emptyItems(3)},
                             {"fuelTimers", Value::array({0, 0, 0})},
                             {"itemTimers", Value::array({0, 0, 0})}});
    if (world_.addObject("campfire", x_ - 1, y_, data).isMap()) useUpOne();
    return true;
  }

  bool placeDoor() {
    if (!fg(x_, y_).isAir() || !fg(x_, y_ + 1).isAir() || !solid(fg(x_, y_ - 1))) return false;
    const bool right = playerX() > x_ + 0.5;
    Value data = Value::map(
        {{"isClosed", true}, {"direction", right ? 1 : -1}, {"doorType", held().type}, {"swing", 0}});
    if (world_.addObject("door_wood", right ? x_ - 0.375 : x_ + 0.375, y_, data).isMap()) useUpOne();
    return true;
  }

  bool placeBed() {
    const std::int32_t direction = playerX() > x_ + 0.5 ? 1 : -1;
    const std::int32_t other = x_ + direction;
    for (std::int32_t column : {x_, other}) {
      if (!fg(column, y_).isAir() || !solid(fg(column, y_ - 1))) return false;
    }
    Value data = Value::map({{"direction", direction}});
    if (world_.addObject("bed", direction == 1 ? x_ : x_ - 1, y_, data).isMap()) useUpOne();
    return true;
  }

  void useObject() {
    const std::string type = textOf(object_.get("type"));
    const std::string id = textOf(object_.get("id"));
    if (type == "chest" || type == "campfire") {
      scene_.showInventory(type == "chest" ? INVENTORY_TYPE::CHEST : INVENTORY_TYPE::CAMPFIRE, id);
    } else if (type == "door_wood" || type == "bed") {
      type == "door_wood" ? useDoor(id) : useBed();
      main_.waitingForMouseUp = true;
      scene_.placeDelay = kPlaceDelay;
    }
    scene_.blockDamage = 0;
  }

  // An opening door swings away from the player, or toward them when
  // something stands on that side.
  void useDoor(const std::string& id) {
    const double doorX = object_.get("x").toNumber(0);
    if (object_.get("isClosed").toBool()) {
      scene_.updateEntity("object", id, "isClosed", false);
      const std::int32_t side = playerX() > x_ + 0.5 ? 1 : -1;
      const double column = std::floor(doorX + 0.5 + 0.5) - (side == -1 ? 1 : 0);
      const orvane::Rectangle swing(column, object_.get("y").toNumber(0), 1, 2);
      object_.set("direction", world_.collision(swing) ? -side : side);
    } else {
      scene_.updateEntity("object", id, "isClosed", true);
    }
    if (Region* region = world_.getRegion(std::floor(doorX / 8) * 8)) region->needsSave = true;
  }

  void useBed() {
    if (!player_.isMap()) return;
    if (textOf(player_.get("state")) == "sleeping") {
      mobs::MobPhysicsChar::exitBed(player_, scene_);
      return;
    }
    const Value bedX = object_.get("x");
    const Value bedY = object_.get("y");
    player_.set("x", bedX);
    player_.set("y", bedY);
    player_.set("state", "sleeping");
    mobs::MobPhysicsChar::sleepProgression = 0;
    mobs::MobPhysicsChar::sleepProgressionSpeed = 0;
    player_.set("spawnX", bedX);
    player_.set("spawnY", bedY);
    findOpenSky(bedX.toNumber(0), bedY.toNumber(0));
  }

  // Where the view pans while the night passes: the mean offset of the open
  // cells a few rows above the bed, or farther up when those are all closed.
  // Without any, the night cannot be slept through.
  void findOpenSky(double px, double py) {
    for (std::int32_t firstRow : {4, 10}) {
      double sumX = 0;
      double sumY = 0;
      std::int32_t n = 0;
      for (std::int32_t dx = -20; dx <= 19; ++dx) {
        for (std::int32_t dy = firstRow; dy <= firstRow + 4; ++dy) {
          if (!bg(px + dx, py + dy).isAir() || solid(fg(px + dx, py + dy))) continue;
          sumX += dx;
          sumY += dy;
          ++n;
        }
      }
      if (n > 0) {
        mobs::MobPhysicsChar::canSleep = true;
        mobs::MobPhysicsChar::skyCamera = orvane::Point(sumX / n, sumY / n);
        return;
      }
    }
    mobs::MobPhysicsChar::canSleep = false;
  }

  // ---- mining ----

  void miningGate() {
    const std::int32_t mode = GlobalSave::mouseBlockBehavior;
    const std::int32_t left = main_.mouseDown();
    if ((mode == 1 || mode == 2) && left != 0) {
      mine();
    } else if (left >= kHoldFrames && !main_.waitingForMouseUp &&
               scene_.miningOrPlacing != MINING_OR_PLACING::PLACING) {
      mine();
    } else {
      scene_.miningOrPlacing = MINING_OR_PLACING::NEITHER;
      scene_.placeDelay = 0;
      scene_.blockDamage = 0;
    }
  }

  void mine() {
    scene_.miningOrPlacing = MINING_OR_PLACING::MINING;
    if (scene_.placeDelay > 0) return;
    if (main_.keyDown(kLeftCtrl) != 0) {
      if (creative_) creativePick();
      scene_.blockDamage = 0;
      return;
    }
    if (scene_.blockHitting != std::array<std::int32_t, 2>{x_, y_}) {
      scene_.blockHitting = {x_, y_};
      // Creative mining finishes any block in the frame it is first touched.
      scene_.blockDamage = creative_ ? std::numeric_limits<double>::infinity() : 0;
    }
    const std::string& mined = world_.editLayer == 1 ? scene_.mouseFG : scene_.mouseBG;
    Blow blow = strike(mined);
    if (world_.editLayer == 1) {
      mineForeground(blow);
    } else if (world_.editLayer == 2) {
      mineBackground(blow);
    }
  }

  // How fast the held item mines a kind, how much it wears, and whether the
  // block gives its drop to it.
  Blow strike(const std::string& mined) {
    Blow blow;
    const BlockDefinition& tool = def(held().type);
    const BlockDefinition& kind = def(mined);
    const Value factors = kind.get("affectedBy");
    if (tool.has("tool") && factors.isMap()) {
      const Value factor = factors.get(textOf(tool.get("toolType")));
      if (!factor.isNull()) {
        blow.speed = factor.toNumber(0) * tool.number("strength") + 1;
        blow.wear = 1;
      }
    }
    const Value obtainers = kind.get("dropInclusion");
    if (kind.has("dropInclusion") && !obtainers.has(held().type)) {
      blow.speed /= 3;
      blow.drop = false;
      blow.wear = 0;
    }
    return blow;
  }

  void dust(const std::string& id) {
    if (SW2Helpers::randomNumber(0, 2) == 0) scene_.addParticles("block", x_ + 0.5, y_ + 0.5, 1, particleTexture(id));
  }

  // Whether the damage done so far breaks a block of the kind; a kind without
  // a damage value never breaks.
  bool finished(const std::string& id) const {
    const Value limit = def(id).get("damageValue");
    return limit.isNumber() && scene_.blockDamage >= limit.toNumber(0);
  }

  void mineForeground(Blow blow) {
    if (object_.isMap()) {
      if (object_.has("health")) {
        object_.set("health", std::trunc(object_.get("health").toNumber(0)) - 5);
        object_.set("hitAnimation", 40);
        scene_.placeDelay = kHitDelay;
      }
      return;
    }
    const std::string& id = scene_.mouseFG;
    const BlockDefinition& kind = def(id);
    if (!kind.isTrue("mineable")) return;
    const bool trunk = kind.isTrue("isTreeTrunk");
    const double dt = main_.timeDelta;
    if (trunk) {
      // The more trunk stands above, the longer the cut: all of it falls.
      std::int32_t above = 0;
      while (treeTrunk(fg(x_, y_ + above + 1))) ++above;
      scene_.blockDamage += blow.speed * dt / (above * 0.5 + 1) * 1000;
      blow.wear *= static_cast<std::int32_t>(std::floor(above * 0.5 + 1));
    } else {
      scene_.blockDamage += blow.speed * dt * 1000;
    }
    dust(id);
    if (!finished(id)) return;
    held().damage(blow.wear);
    if (trunk) {
      for (std::int32_t k = 1; treeTrunk(fg(x_, y_ + k)); ++k) world_.mineFG(x_, y_ + k, blow.drop);
    }
    world_.mineFG(x_, y_, blow.drop);
    scene_.addParticles("block", x_ + 0.5, y_ + 0.5, 5, particleTexture(id));
    scene_.blockDamage = 0;
  }

  void mineBackground(Blow blow) {
    const std::string& id = scene_.mouseBG;
    if (!def(id).has("mineable")) return;
    // A walled-in background block stays unless the player put it there.
    const bool exposed = !solid(bg(x_ - 1, y_)) || !solid(bg(x_ + 1, y_)) || !solid(bg(x_, y_ - 1)) ||
                         textOf(world_.getDataBG(x_, y_, "player")) == "true";
    if (!exposed) return;
    scene_.blockDamage += blow.speed * main_.timeDelta * 1000;
    dust(id);
    if (!finished(id)) return;
    held().damage(blow.wear);
    world_.mineBG(x_, y_, blow.drop);
    scene_.addParticles("block", x_ + 0.5, y_ + 0.5, 5, particleTexture(id));
    scene_.blockDamage = 0;
  }

  // Creative only: the held stack becomes one of the block under the cursor.
  void creativePick() {
    if (world_.editLayer == 1 && def(scene_.mouseFG).isTrue("placeable")) {
      pick(scene_.mouseFG, world_.getDataFG(x_, y_, "type"));
    } else if (world_.editLayer == 2 && def(scene_.mouseBG).isTrue("placeable")) {
      pick(scene_.mouseBG, world_.getDataBG(x_, y_, "type"));
    }
  }

  void pick(const std::string& id, const Value& colour) {
    held().type = id;
    if (id == "wool" && !colour.isNull()) held().data = Value::map({{"type", colour}});
    held().count = 1;
  }

  Scene_Game& scene_;
  World& world_;
  Main& main_;
  const std::int32_t x_;
  const std::int32_t y_;
  const bool creative_;
  Value player_;
  Value object_;
  Item nothing_;
  Item* held_ = nullptr;
};

}  // namespace

void Scene_Game::interactWithBlocks() {
  if (!world || !Main::Instance) return;
  Hand(*this).run();
}

}  // namespace scenes
