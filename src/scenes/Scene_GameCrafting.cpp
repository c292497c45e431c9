// The panels below the inventory: which one each screen shows, the crafting
// area with its outputs, and in creative mode the list of every item and the
// trash. The chest and campfire panels are in Scene_GameContainers.cpp.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Language.h"
#include "app/Main.h"
#include "app/Textures.h"
#include "content/BlockInfo.h"
#include "content/CraftingRecipes.h"
#include "content/Inventory.h"
#include "scenes/Scene_Game.h"
#include "world/World.h"

namespace scenes {
namespace {

constexpr std::int32_t kLeftShift = 0x400000E1;
constexpr std::size_t kCraftingSlots = 5;
constexpr std::int64_t kCreativePage = 30;

bool holdsSomething(const Item& item) { return item.type != "air" && item.count > 0; }

// The first pair of alternative and stack, in that order, that meets the
// entry; a stack may meet several entries.
std::optional<Scene_Game::CraftingUse> meetEntry(const CraftingRecipes::Slot& entry, const std::vector<Item>& stacks) {
  for (const CraftingRecipes::Alternative& alternative : entry) {
    for (std::size_t i = 0; i < stacks.size(); ++i) {
      if (holdsSomething(stacks[i]) && alternative.metBy(stacks[i])) return Scene_Game::CraftingUse{i, alternative.count};
    }
  }
  return std::nullopt;
}

// A click on a stack of the creative list: an empty hand or one of the same
// stack gains one (a full stack with `more`); any other hand is thrown away
// (loses one with `more`).
void takeFromCreativeList(Item& hand, const Item& offered, bool more) {
  if (hand.count > 0 && !Scene_Game::sameItems(hand, offered)) {
    hand.count = more ? hand.count - 1 : 0;
    // Gone at once: the held stack is drawn after the panels.
    Scene_Game::normalizeStack(hand);
    return;
  }
  const std::int32_t limit = Scene_Game::getStackSize(offered.type);
  if (!more) {
    if (limit < hand.count + 1) return;
    if (offered.type != hand.type) {
      hand = offered.clone();
    } else {
      hand.count += 1;
    }
    return;
  }
  if (offered.type != hand.type) hand = offered.clone();
  hand.count = limit;
}

}  // namespace

void Scene_Game::renderInventoryPanels() {
  const bool creative = world->gameMode == "creative";
  if (creative) renderTrash();
  switch (currentInventory.type) {
    case INVENTORY_TYPE::MAIN:
      renderCraftingPanel();
      if (creative) renderCreativeList();
      break;
    case INVENTORY_TYPE::CHEST: renderChestPanel(); break;
    case INVENTORY_TYPE::CAMPFIRE: renderCampfirePanel(); break;
    case INVENTORY_TYPE::CLOSED: break;
  }
}

void Scene_Game::drawPanelTitle(const std::string& key, double x, double y) {
  drawString(capFirst(Language::get(key)), x, y, 20, *scene, 1, 0xFFFFFF, 0, std::nullopt, 0, 300, true, "", 23);
}

void Scene_Game::renderTrash() {
  Main& main = *Main::Instance;
  const double W = Main::screenWidth;
  const orvane::Point& mouse = main.mouse;
  const bool open = draggingItem.item.type != "air" && W * 0.5 + 181 < mouse.x && mouse.x < W * 0.5 + 205 &&
                    100 < mouse.y && mouse.y < 124;
  if (!open) {
    drawUI("trashClosed", W * 0.5 + 165 + 16, 100);
    return;
  }
  drawUI("trashOpen", W * 0.5 + 165 + 16, 98);
  if (main.mouseDown() == 1) draggingItem.item = Inventory::emptyItem();
}

std::vector<Scene_Game::CraftableRecipe> Scene_Game::craftableRecipes() const {
  std::vector<CraftableRecipe> shown;
  const auto stacks = static_cast<std::size_t>(std::count_if(inCrafting.begin(), inCrafting.end(), holdsSomething));
  if (stacks == 0) return shown;
  const auto& recipes = CraftingRecipes::recipes;
  for (std::size_t r = 0; r < recipes.size(); ++r) {
    const auto& input = recipes[r].input;
    // Every entry must be met, and every stack in the area is counted, so a
    // stack that no entry needs keeps the recipe from showing.
    if (input.size() != stacks) continue;
    CraftableRecipe craftable{r, {}};
    for (const CraftingRecipes::Slot& entry : input) {
      std::optional<CraftingUse> use = meetEntry(entry, inCrafting);
      if (!use) break;
      craftable.uses.push_back(*use);
    }
    if (craftable.uses.size() == input.size()) shown.push_back(std::move(craftable));
  }
  return shown;
}

bool Scene_Game::takeCraftingOutput(const CraftableRecipe& craftable) {
  const Item& output = CraftingRecipes::recipes.at(craftable.recipe).output;
  Item& hand = draggingItem.item;
  if (sameItems(hand, output)) {
    if (hand.count > getStackSize(output.type) - output.count) return false;
    hand.count += output.count;
  } else if (hand.count <= 0) {
    hand = output.clone();
  } else {
    return false;
  }
  if (world->gameMode == "creative") return true;
  // Only the stack that met each entry pays for it, and never more than it
  // holds; a stack used up is empty at once and leaves the area next frame.
  for (const CraftingUse& use : craftable.uses) {
    if (use.stack >= inCrafting.size()) continue;
    Item& stack = inCrafting[use.stack];
    stack.count = std::max(0, stack.count - use.count);
    normalizeStack(stack);
  }
  return true;
}

void Scene_Game::renderCraftingPanel() {
  Main& main = *Main::Instance;
  const double W = Main::screenWidth;
  const orvane::Point& mouse = main.mouse;
  const double CX = std::floor(W * 0.5 - 128);
  drawUI("craftingBG", CX, 150);
  drawPanelTitle("CRAFTING", CX, 130);

  // Stacks used up or taken away leave the area, and those after them close
  // up to the left.
  std::erase_if(inCrafting, [](const Item& stack) { return !holdsSomething(stack); });
  // One empty slot follows the stacks until the area is full.
  const std::size_t slots = std::min(inCrafting.size(), kCraftingSlots - 1) + 1;
  for (std::size_t k = 0; k < slots; ++k) {
    auto sx = static_cast<std::int32_t>(std::floor(CX + 4 + 37.0 * static_cast<double>(k)));
    drawUI("inventoryBox1", sx, 154);
    if (k < inCrafting.size()) {
      renderInventorySlot(inCrafting[k], sx, 154, "crafting" + std::to_string(k));
    } else if (pointerInSlot(sx, 154)) {
      tooltip = Language::get("CRAFT_SLOT");
    }
    if (!main.waitingForMouseUp) handleInventoryMouse(sx, 154, inCrafting, static_cast<std::int32_t>(k));
    normalizeStack(draggingItem.item);
    if (k < inCrafting.size()) normalizeStack(inCrafting[k]);
  }

  const std::vector<CraftableRecipe> shown = craftableRecipes();
  for (std::size_t j = 0; j < shown.size(); ++j) {
    const Item& output = CraftingRecipes::recipes[shown[j].recipe].output;
    auto ox = static_cast<std::int32_t>(std::floor(CX + 4 + 37.0 * static_cast<double>(j)));
    drawUI("inventoryBox1", ox, 194);
    renderInventorySlot(output, ox, 194, "craftingOutput" + std::to_string(j));
    if (ox < mouse.x && mouse.x < ox + 32 && 194 <= mouse.y && mouse.y <= 226) {
      tooltip = capFirst(BlockInfo::get(output.type).name());
      if (main.mouseDown() == 1) takeCraftingOutput(shown[j]);
    }
  }
  if (shown.empty() && std::any_of(inCrafting.begin(), inCrafting.end(), holdsSomething)) {
    drawString(Language::get("NO_RECIPES"), CX + 4, 198, 15, *scene, 1, 0xFFFFFF, 0, std::nullopt, 0, 300, true, "",
               23);
  }
}

void Scene_Game::renderCreativeList() {
  Main& main = *Main::Instance;
  const double W = Main::screenWidth;
  const orvane::Point& mouse = main.mouse;
  const double left = (W - 330) * 0.5;
  drawUI("creativeInventory", left, 240);
  // The arrows and the page number sit under the list, however tall a
  // texture pack makes it.
  const auto& background = Textures::get("creativeInventory");
  const double below = 240 + (background ? background->get_height() : 0);
  const bool click = main.mouseDown() == 1;
  const bool more = main.keyDown(kLeftShift) != 0 || main.rightMouseDown() == 1;

  const std::vector<Item>& offered = BlockInfo::creativeInventory;
  const auto count = static_cast<std::int64_t>(offered.size());
  for (std::int64_t i = 0; i < kCreativePage; ++i) {
    const std::int64_t idx = creativeInventoryPage * kCreativePage + i;
    if (idx < 0 || idx >= count) break;
    auto x = static_cast<std::int32_t>(std::floor(left + 4 + static_cast<double>(i % 10) * 32));
    auto y = static_cast<std::int32_t>(244 + (i / 10) * 32);
    const Item& stack = offered[static_cast<std::size_t>(idx)];
    drawUI("inventoryBox1", x, y);
    renderInventorySlot(stack, x, y, "creative" + std::to_string(idx));
    if (stack.type == "air" || !(x < mouse.x && mouse.x < x + 32 && y <= mouse.y && mouse.y <= y + 32)) continue;
    tooltip = capFirst(BlockInfo::get(stack.type).name());
    if (click) takeFromCreativeList(draggingItem.item, stack, more);
  }

  auto hovered = [&](double from) {
    return W * 0.5 + from <= mouse.x && mouse.x <= W * 0.5 + from + 32 && below <= mouse.y && mouse.y <= below + 32;
  };
  if (creativeInventoryPage > 0) {
    const bool over = hovered(69);
    drawUI("arrowLeftLong", W * 0.5 + 165 - 96, below + (over ? 2 : 0));
    if (over && click) --creativeInventoryPage;
  }
  drawString(std::to_string(creativeInventoryPage + 1), W * 0.5 + 165 - 64, below - 3, 16, *scene, 1, 0xFFFFFF, 0,
             std::nullopt, 1, 32, true, "", 23);
  if (creativeInventoryPage < count / kCreativePage) {
    const bool over = hovered(133);
    drawUI("arrowRightLong", W * 0.5 + 165 - 32, below + (over ? 2 : 0));
    if (over && click) ++creativeInventoryPage;
  }
}

}  // namespace scenes
