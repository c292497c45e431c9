#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/Item.h"
#include "orvane/Point.h"
#include "orvane/Value.h"
#include "world/SaveReader.h"

class World;

// The records of a world's files read as the game could have written them:
// stacks, the player and the other mobs, placed objects and their contents,
// drops and timers. Each function puts right, in place and with a warning
// each (SaveReader), what an edit left unsound, and keeps a sound record
// exactly as stored. The bounds are those of the game's own arithmetic and
// physics, not merely of the types.
class SavedRecords {
 public:
  SavedRecords() = delete;

  // How far from the origin a place may lie: the game reckons columns and
  // rows as 32-bit integers, and looks some way around a place (the search
  // for a place that fits, the view, the regions beside it) without reaching
  // the edge of that range.
  static constexpr double kPlaceLimit = 2147483648.0 - 65536;
  // Blocks per 16 fixed steps a body may move at most: a quarter of a block a
  // step, which the collision probes still follow. The physics itself never
  // makes more than a fall's terminal speed (about 3.4).
  static constexpr double kSpeedLimit = 4;
  // The longest frame the game's clock tells, in seconds: its milliseconds
  // are counted in 32 bits, and a frame's time is taken as it comes, however
  // long (Main::calculateDeltaTime).
  static constexpr double kLongestFrame = 2147483647 / 1000.0;

  // The keys of the pair under xKey and yKey that are no place: real numbers
  // within the limit, and y not below lowestY.
  static std::vector<const char*> unsoundPlace(const orvane::Value& record, const char* xKey, const char* yKey,
                                               double lowestY = 0);

  // The list of `slots` slots kept in the record under key. A record
  // without one gets an empty list; one of another shape the list of what
  // it holds, never fewer stacks, put in the record: a map of entries by
  // slot, as an edit may leave it, gives each entry at the slot its key
  // names, and those of other keys in the empty slots in turn, or past the
  // last slot when none is left; anything else holds nothing. The panels
  // and the rules read a container's lists so.
  static orvane::Value listIn(const orvane::Value& record, const char* key, std::size_t slots);
  // The same as a file is read: a list of another shape is said, with one
  // warning. whose and key name the list ("world's", "inventory"); each
  // names what its entries are ("stack").
  static orvane::Value readListIn(SaveReader& reader, const orvane::Value& record, const char* key,
                                  std::size_t slots, const std::string& whose, const char* each);

  // What a list of slots holds, read (readSlots).
  struct Slots {
    // One per slot.
    std::vector<Item> stacks;
    // What found no empty slot, to be dropped beside the list's holder.
    std::vector<Item> spilled;
    // Whether a stack moved into another slot: the list as stored is not
    // the list as read.
    bool moved = false;
  };
  // The stacks of a list of slots (the inventory's, a container's), each
  // put right in place (mendStack), as `slots` slots. A stack over its
  // kind's stack size keeps a full stack in its slot, the rest going as
  // full stacks and a last part into the first empty slots, as do stacks
  // past the last slot, with a warning that says so; what finds none is
  // spilled, and beside names where it is dropped ("the player"). A list
  // whose stacks are pictures of others (a campfire's burning fuel) holds
  // none of its own: with beside null, a stack over reads as a full one,
  // and what finds no slot is left out. In a container, entries that are no
  // stack read as empty slots without a word, as its panel and rules read
  // them. whose and key name the list ("world's", "inventory").
  static Slots readSlots(SaveReader& reader, const orvane::Value& list, std::size_t slots, const std::string& whose,
                         const std::string& key, bool container, const char* beside);

  // Where a list keeps what a stack holds over a full one: as stacks of
  // their own, up to what its slots hold when every one is full.
  struct Overflow {
    std::size_t slots = 1;
    std::vector<Item> stacks;
    // What holds the slots, as the warning names it.
    const char* holder = "the whole list";
  };
  // The stored stack list[index] (an inventory slot, a container's slot),
  // put right in place; the item as read. A null entry is a hole, an empty
  // slot, where holes are allowed (containers); elsewhere it is no stack. A
  // count over the kind's stack size reads as a full stack, and with over
  // given what it held beyond goes there. whose names the list ("world's
  // inventory").
  static Item mendStack(SaveReader& reader, const orvane::Value& list, std::size_t index, const std::string& whose,
                        bool holesAllowed, Overflow* over = nullptr);
  // Drops the stacks a reading spilled (SaveReader::spill) where they were
  // held, in any mode: what a file held is never lost by reading it.
  static void dropSpilled(World& world, std::vector<SaveReader::Spilled> spilled);

  // The keys of the player's place that are no place: a pair of real numbers
  // within the limit. Below the world's floor only in creative play, which
  // goes there in noclip, or falls on down through a hole in it without end
  // (MobPhysicsChar::runStateDefault); a survival player there is on its way
  // to dying in the void, and taking it out loses nothing.
  static std::vector<const char*> unsoundPlayerPlace(const orvane::Value& player, bool creative) {
    return unsoundPlace(player, "x", "y", creative ? -kPlaceLimit : 0);
  }

  // The player's record, after the world's spawn spot is read: spawnPlace is
  // where a player whose own place is no place starts; none for a player
  // still to be placed, whose place is not read. Only a creative player
  // flies or passes through rock.
  static void mendPlayer(SaveReader& reader, const orvane::Value& player,
                         const std::optional<orvane::Point>& spawnPlace, bool creative);

  // A region's records, each under its key in the region's map of its kind.
  // False: it is no record the game can use (no kind, no place), and it is
  // left out, with a warning.
  static bool mendObject(SaveReader& reader, const std::string& key, const orvane::Value& record, std::int32_t regionX);
  static bool mendDrop(SaveReader& reader, const std::string& key, const orvane::Value& record, std::int32_t regionX);
  static bool mendMob(SaveReader& reader, const std::string& key, const orvane::Value& record, std::int32_t regionX);
  static bool mendTimer(SaveReader& reader, const std::string& key, const orvane::Value& record, std::int32_t regionX);
  // A chunk's light record, put right in place: a size and a colour within
  // those the game gives its lights. False: it is not of the one type the
  // game places, and it is left out, with a warning.
  static bool mendLight(SaveReader& reader, const std::string& whose, const orvane::Value& record);
};
