#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/Item.h"

// The shapeless crafting recipes, built once at start. A recipe is a list of
// input slots, each met by one stack of a suitable kind and size, and the
// stack one crafting makes. Recipes with the same inputs are all kept.
class CraftingRecipes {
 public:
  struct Alternative {
    // A block or item id, or "~" and a block group name.
    std::string type;
    std::int32_t count = 0;

    // The stack is of a kind this alternative names (the id itself, or any
    // member of the group).
    bool accepts(const Item& stack) const;
    // ... and holds at least `count` units.
    bool metBy(const Item& stack) const { return accepts(stack) && stack.count >= count; }
  };
  // One input slot: any of its alternatives meets it.
  using Slot = std::vector<Alternative>;

  struct Recipe {
    std::vector<Slot> input;
    Item output;
  };

  static std::vector<Recipe> recipes;

  static void initRecipes();
};
