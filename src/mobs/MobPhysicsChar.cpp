#include "mobs/MobPhysicsChar.h"

namespace mobs {

void MobPhysicsChar::run(orvane::Value, scenes::Scene_Game&) {}
void MobPhysicsChar::runStateDefault(orvane::Value, scenes::Scene_Game&) {}
void MobPhysicsChar::runStateSleeping(orvane::Value, scenes::Scene_Game&) {}
void MobPhysicsChar::exitBed(orvane::Value, scenes::Scene_Game&) {}
orvane::Value MobPhysicsChar::getBedEntity(const orvane::Value&, scenes::Scene_Game&) { return {}; }
double MobPhysicsChar::getX(const orvane::Value&) { return 0; }
double MobPhysicsChar::getY(const orvane::Value&) { return 0; }
double MobPhysicsChar::getXSpeed(const orvane::Value&) { return 0; }
double MobPhysicsChar::getYSpeed(const orvane::Value&) { return 0; }
double MobPhysicsChar::getSpawnX(const orvane::Value&) { return 0; }
double MobPhysicsChar::getSpawnY(const orvane::Value&) { return 0; }

void MobPhysicsChar::resetForNewPlay() {
  camXTmp = 0;
  camYTmp = 0;
  canSleep = false;
  skyCamera = orvane::Point();
  lastSleepFrame.reset();
  sleepProgression = 0;
  sleepProgressionSpeed = 0;
}

}  // namespace mobs
