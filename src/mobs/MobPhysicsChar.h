#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "content/BlockId.h"
#include "orvane/Point.h"
#include "orvane/Rectangle.h"
#include "orvane/Value.h"

class World;
namespace scenes {
class Scene_Game;
}

namespace mobs {

// The player's body, one fixed 1/120-second step per call: walking, flying
// and noclip movement with collisions, jumping, climbing, breath, fall and
// block damage, death and respawn, healing, sleeping in a bed, and the
// camera target. Everything lives in the player's record except the camera
// target and the sleep fade, which belong to one play: `resetForNewPlay`
// starts them afresh whenever a world is entered.
//
// Units: positions in blocks (y upward, x and y the middle of the feet),
// speeds in sixteenths of a block per step.
class MobPhysicsChar {
 public:
  MobPhysicsChar() = delete;

  static void run(orvane::Value mob, scenes::Scene_Game& scene);
  static void runStateDefault(orvane::Value mob, scenes::Scene_Game& scene);
  static void runStateSleeping(orvane::Value mob, scenes::Scene_Game& scene);
  // Also what clicking the bed again does.
  static void exitBed(orvane::Value mob, scenes::Scene_Game& scene);
  // The bed object the player lies in, or null.
  static orvane::Value getBedEntity(const orvane::Value& mob, scenes::Scene_Game& scene);

  static double getX(const orvane::Value& mob);
  static double getY(const orvane::Value& mob);
  static double getXSpeed(const orvane::Value& mob);
  static double getYSpeed(const orvane::Value& mob);
  static double getSpawnX(const orvane::Value& mob);
  static double getSpawnY(const orvane::Value& mob);

  // The block whose dust a landing with the feet at (x, y) raises: the one
  // under the feet, when it is solid. Standing on an object or on the edge of
  // a neighbouring column raises none.
  static std::optional<BlockId> landingDust(World& world, double x, double y);
  // How many extra clock ticks a frame of sleep runs, from the current fade:
  // up to 99 while the night is being skipped, at least 4 otherwise.
  static std::int32_t timeSkipsPerFrame(bool skippingNight);

  static void resetForNewPlay();
  // Before the first step of a play: a player whose feet are on the ground
  // has ended its fall, whatever speed and falling flag its record kept (a
  // save between the step that brought the feet down and the landing, or an
  // edit). In noclip there is no ground.
  static void endFallOnGround(orvane::Value mob, World& world);

  // The body with the feet at (x, y), above the quarter block at the bottom
  // where the feet meet the ground: they sink into it while standing, landing
  // or pressing down in flight, so only the part above may not overlap;
  // and only as wide as the feet, as walls may be brushed at its sides.
  static orvane::Rectangle bodyBox(double x, double y);
  // How far placeToFit looks, in blocks from the body's cell.
  static constexpr std::int32_t kPlaceSearchRadius = 32;
  // Whether every cell placeToFit may look at is known: the regions of the
  // columns within its reach are loaded and generated.
  static bool cellsKnownAround(const World& world, double x);
  // Where to set down a player with the feet at (x, y): (x, y) itself unless
  // the body is stuck there, overlapping something solid with a wall at both
  // sides, so that no walk leads out. Else the middle of a column and the
  // resting height above a row, the nearest cell first and, of equally near
  // ones, the same column and then upward first. A place where the body
  // stands (ground under the feet, or shallow water lying on ground) with
  // the body and the head out of any liquid comes first (on water the body
  // sinks in), then one where it stands in a liquid, then one in the
  // air, which a fall from may kill; and of each, a place with room to walk
  // (the body fits one column aside too) before a sealed pocket. Last of all
  // comes a place where something hurts under the feet, in or beside the
  // body, or right above the head. Nothing when no place within
  // kPlaceSearchRadius fits. A place in a column whose region is not
  // generated, or with the body below row 0, does not fit.
  static std::optional<orvane::Point> placeToFit(World& world, double x, double y);

  // Where the camera goes while the player stands or walks with the feet at
  // (x, y): their place cut to sixteenths, leaning toward the pointer.
  static orvane::Point cameraTarget(double x, double y, double zoom, const orvane::Point& pointer);

  // The camera target, in the scene's camera units (the negated centre).
  static inline double camXTmp = 0;
  static inline double camYTmp = 0;
  static inline bool canSleep = false;
  // Blocks from the bed toward open sky, where the view pans while asleep.
  static inline orvane::Point skyCamera{};
  // The engine tick of the last time skip: the skip runs once a frame, not
  // once a step.
  static inline std::optional<std::uint32_t> lastSleepFrame;
  // The eased fade and the linear one it follows, 0..1.
  static inline double sleepProgression = 0;
  static inline double sleepProgressionSpeed = 0;

 private:
  static constexpr std::int32_t kKeyA = 0x61;
  static constexpr std::int32_t kKeyD = 0x64;
  static constexpr std::int32_t kKeyS = 0x73;
  static constexpr std::int32_t kKeyW = 0x77;

  static bool keyHeld(std::int32_t code);
  // A numeric field of the record; 0 when absent.
  static double numberOf(const orvane::Value& mob, std::string_view field);
  // The kind of the foreground block at (c, r) is solid.
  static bool solidAt(World& world, std::int32_t c, std::int32_t r);
  // Something of the group (or any placed object) overlaps the rectangle
  // from (x, y) up and to the right.
  static bool blocked(World& world, double x, double y, double width, double height,
                      std::string_view group = "solid");
  // What the walk feels for: the strip under the feet, and the body's rows
  // a little way out at one side (side -1 the left, 1 the right).
  static orvane::Rectangle feetBox(double x, double y);
  static bool onGround(World& world, double x, double y);
  static bool wallAt(World& world, double x, double y, int side);
  // The hurt of the row under the feet at (bx, by + 1) and the two body rows
  // above it: the strongest, in whole points.
  static double blockHurt(World& world, std::int32_t bx, std::int32_t by);
  // Ground under the feet at (x, y), or a pool there on ground that does not
  // hurt, at most three rows deep with the water the body stands in, which
  // breaks a fall.
  static bool standsAt(World& world, double x, double y);
  static void breathe(const orvane::Value& mob, scenes::Scene_Game& scene);
  // Respawns a dead player or heals a living one; whether it respawned.
  static bool respawnOrHeal(const orvane::Value& mob, scenes::Scene_Game& scene);
  static void easeCamera(scenes::Scene_Game& scene);
};

}  // namespace mobs
