/*
 * Turns the game scene's state each frame into short texts and logs each text only when it differs
 * from the one kept for the same subject in a member. `frame` builds the texts for the player's
 * cell, the view, the slots, the hand, the selected slot, the layer, the open screen, crafting,
 * chest slots, nearby objects and the pause page, and hands them to `tell` or `tellList`. Cell
 * changes come another way: `watchCells` installs a world callback that logs each change as it
 * happens. Nothing runs unless frames are reported and the world's first load is over.
 */
#include "scenes/PlayReport.h"

#include <cmath>
#include <memory>

#include "app/FloorInt.h"
#include "app/Main.h"
#include "content/CraftingRecipes.h"
#include "content/Item.h"
#include "mobs/MobPhysicsChar.h"
#include "orvane/Log.h"
#include "scenes/Scene_Game.h"
#include "scenes/Scene_MainMenu.h"
#include "world/World.h"

namespace scenes {
namespace {

using orvane::Value;

// An "air" type and a count of zero or less both read as "empty", so a slot emptied either way
// gives the same text and no new line: {"air", 5} gives "empty", {"stone", 3} gives "stone x3".
std::string stackText(const Item& item) {
  if (item.type == "air" || item.count <= 0) return "empty";
  return item.type + " x" + std::to_string(item.count);
}

std::string cellText(std::int32_t x, std::int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

const char* screenName(INVENTORY_TYPE type) {
  switch (type) {
    case INVENTORY_TYPE::MAIN: return "inventory";
    case INVENTORY_TYPE::CHEST: return "chest";
    case INVENTORY_TYPE::CAMPFIRE: return "campfire";
    case INVENTORY_TYPE::CLOSED: break;
  }
  return "closed";
}

}  // namespace

// An empty text still replaces `last`, so after a clear the next non-empty text is logged even if
// it equals the one before the clear.
void PlayReport::tell(std::string& last, const std::string& now) {
  if (now == last) return;
  last = now;
  if (!now.empty()) ORVANE_LOG(now);
}

void PlayReport::tellList(std::vector<std::string>& last, const std::vector<std::string>& now, const char* what) {
  // New entries are padded with "empty", so a list that grows logs only its non-empty new entries.
  // With `last` empty and `now` ["empty", "stone x3"], only "Slot 1: stone x3" is written. Entries
  // dropped by shrinking go without a line.
  last.resize(now.size(), "empty");
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (now[i] == last[i]) continue;
    last[i] = now[i];
    ORVANE_LOG(std::string(what) + " " + std::to_string(i) + ": " + now[i]);
  }
}

void PlayReport::watchCells(Scene_Game& game) {
  World& world = *game.world;
  // The world's address is kept so the callback is installed once per World object; a new world
  // gets its own.
  if (watchedWorld_ == &world) return;
  watchedWorld_ = &world;
  world.cellWatcher = [](std::int32_t x, std::int32_t y, bool foreground, BlockId now) {
    ORVANE_LOG("Cell " + cellText(x, y) + (foreground ? " on the foreground: " : " on the background: ") +
               now.name());
  };
}

void PlayReport::tellObjects(const Scene_Game& game) {
  std::map<std::string, std::string> now;
  for (const auto& [id, record] : game.world->objects.asMap()) {
    // Those near the view: the regions generated far off hold many more.
    if (!game.onScreen(record.get("x").toNumber(0), record.get("y").toNumber(0))) continue;
    now[id] = record.get("type").asString() + " at " + record.get("x").toString() + "," + record.get("y").toString();
  }
  // Objects gone from the view are logged before those that came into view.
  for (const auto& [id, what] : objects_) {
    if (!now.contains(id)) ORVANE_LOG("Object out of view: " + what);
  }
  for (const auto& [id, what] : now) {
    auto was = objects_.find(id);
    // An object whose type or place changed under the same id logs an "in view" line with its new
    // text.
    if (was == objects_.end() || was->second != what) ORVANE_LOG("Object in view: " + what);
  }
  objects_ = std::move(now);
}

// Pause, loading and an open screen take precedence over motion. While the view is moving the
// pointer's cell is left out, so cell lines appear only once the view has settled.
std::string PlayReport::view(Scene_Game& game) const {
  if (game.paused) return "View held by the pause menu";
  if (game.loadingImportantChunks) return "View waiting for the world around it";
  if (game.currentInventory.type != INVENTORY_TYPE::CLOSED) return "View held by a screen";
  const Value player = game.world->mobs.get("char");
  const double x = player.get("x").toNumber(0), y = player.get("y").toNumber(0);
  const orvane::Point target = mobs::MobPhysicsChar::cameraTarget(x, y, game.screenZoom, Main::Instance->mouse);
  // The camera stops within a sixteenth of its target; the player's speed
  // dies away by a share each step, and below a tenth what is left of the
  // slide is under a sixty-fourth of a block.
  const bool still = std::abs(target.x - game.camX) * 16 < 1 && std::abs(target.y - game.camY) * 16 < 1 &&
                     std::abs(game.getMouseZoom() - game.screenZoom) < 1e-3 &&
                     std::abs(player.get("xSpeed").toNumber(0)) < 0.1 &&
                     std::abs(player.get("ySpeed").toNumber(0)) < 0.1 && player.get("state").asString() != "sleeping";
  if (!still) return "View moving";
  const auto [column, row] = game.cellUnderPointer();
  return "View at rest, the pointer over " + cellText(column, row);
}

void PlayReport::frame(Scene_Game& game) {
  // Frames are skipped until the world exists and its first load has finished.
  if (!orvane::Log::framesReported() || !game.world || game.initialLoadingWorld) return;
  World& world = *game.world;
  watchCells(game);

  const Value player = world.mobs.get("char");
  const auto [column, row] = game.playerCell();
  tell(player_, "Player at " + cellText(column, row) + ", " + player.get("collisionMode").asString());
  tell(view_, view(game));

  std::vector<std::string> slots;
  for (const Item& item : world.inventory) slots.push_back(stackText(item));
  tellList(slots_, slots, "Slot");
  tell(hand_, "Hand: " + stackText(game.draggingItem.item));
  tell(selected_, "Selected slot: " + std::to_string(world.selectedInventoryItem));
  // An edit layer of 2 reads as background and any other value as foreground.
  tell(layer_, world.editLayer == 2 ? "Editing the background" : "Editing the foreground");

  const INVENTORY_TYPE open = game.currentInventory.type;
  std::string screen = std::string("Screen: ") + screenName(open);
  // A negative animation value reads as sliding in; zero or more reads as in place.
  if (open != INVENTORY_TYPE::CLOSED) screen += game.inventoryAnimation < 0 ? ", sliding in" : ", in place";
  tell(screen_, screen);

  // Only the main inventory screen reports crafting.
  if (open == INVENTORY_TYPE::MAIN) {
    std::string area;
    for (const Item& stack : game.inCrafting) {
      // Empty stacks are skipped, so the text lists only held stacks, separated by commas.
      if (stackText(stack) != "empty") area += (area.empty() ? "" : ", ") + stackText(stack);
    }
    tell(crafting_, "Crafting area: " + (area.empty() ? std::string("empty") : area));
    std::string offers;
    for (const Scene_Game::CraftableRecipe& craftable : game.craftableRecipes()) {
      offers += (offers.empty() ? "" : ", ") + stackText(CraftingRecipes::recipes.at(craftable.recipe).output);
    }
    tell(recipes_, "Crafting offers: " + (offers.empty() ? std::string("nothing") : offers));
  } else {
    // Cleared here so that reopening the inventory logs its crafting lines again.
    crafting_.clear();
    recipes_.clear();
  }

  // Only with a chest open is the object looked up by the screen's id.
  const Value chest = open == INVENTORY_TYPE::CHEST ? world.objects.get(game.currentInventory.id) : Value();
  if (chest.isMap() && chest.get("items").isArray()) {
    std::vector<std::string> stacks;
    for (const Value& stored : chest.get("items").asArray()) {
      // An entry that is not a map counts as an empty slot.
      stacks.push_back(stored.isMap() ? stackText(Item::deserialize(stored)) : "empty");
    }
    tellList(chest_, stacks, "Chest slot");
  } else {
    // A chest opened again tells all its stacks again.
    chest_.clear();
  }

  tellObjects(game);
  // `pause_` starts as "Pause menu closed", so an unpaused first frame logs nothing about the
  // pause.
  tell(pause_, game.paused ? "Pause page: " + Scene_MainMenu::menuFrame : "Pause menu closed");
}

}  // namespace scenes
