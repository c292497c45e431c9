#pragma once

#include <cstdint>
#include <optional>

#include "orvane/Point.h"
#include "orvane/Value.h"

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
class MobPhysicsChar {
 public:
  MobPhysicsChar() = delete;

  static void run(orvane::Value mob, scenes::Scene_Game& scene);
  static void runStateDefault(orvane::Value mob, scenes::Scene_Game& scene);
  static void runStateSleeping(orvane::Value mob, scenes::Scene_Game& scene);
  static void exitBed(orvane::Value mob, scenes::Scene_Game& scene);
  // The bed object the player lies in, or null.
  static orvane::Value getBedEntity(const orvane::Value& mob, scenes::Scene_Game& scene);

  static double getX(const orvane::Value& mob);
  static double getY(const orvane::Value& mob);
  static double getXSpeed(const orvane::Value& mob);
  static double getYSpeed(const orvane::Value& mob);
  static double getSpawnX(const orvane::Value& mob);
  static double getSpawnY(const orvane::Value& mob);

  static void resetForNewPlay();

  static inline double camXTmp = 0;
  static inline double camYTmp = 0;
  static inline bool canSleep = false;
  static inline orvane::Point skyCamera{};
  static inline std::optional<std::uint32_t> lastSleepFrame;
  static inline double sleepProgression = 0;
  static inline double sleepProgressionSpeed = 0;
};

}  // namespace mobs
