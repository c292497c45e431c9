#pragma once

// The player in a world in memory, stepped by a game scene that was never
// initialised (nothing drawn), with a running game root whose keys, pointer
// and screen size the test holds: a stone floor under row 200 from column 0
// to 59 and the player standing at (30.5, 200).

#include <memory>

#include "app/Main.h"
#include "scenes/Scene_Game.h"
#include "src/world/WorldFixture.h"

class PlayerTestBase : public WorldTestBase {
 protected:
  static constexpr int kA = 0x61;
  static constexpr int kD = 0x64;
  static constexpr int kS = 0x73;
  static constexpr int kW = 0x77;

  void SetUp() override {
    WorldTestBase::SetUp();
    savedWidth_ = Main::screenWidth;
    savedHeight_ = Main::screenHeight;
    Main::screenWidth = 900;
    Main::screenHeight = 360;
    main.mouse.set(450, 180);
    scene = std::make_shared<scenes::Scene_Game>("game", nullptr, world);
    scene->loadingImportantChunks = false;
    player = world->mobs.get("char");
    fill(0, 59, 199);
    place(30.5, 200);
  }
  void TearDown() override {
    scene.reset();
    Main::screenWidth = savedWidth_;
    Main::screenHeight = savedHeight_;
    WorldTestBase::TearDown();
  }

  // Foreground blocks on one row, columns x0 to x1.
  void fill(int x0, int x1, int y, const char* id = "stone") {
    for (int x = x0; x <= x1; ++x) world->setFG(x, y, id, false);
  }
  void place(double x, double y, const char* mode = "walking") {
    player.set("x", x);
    player.set("y", y);
    player.set("xSpeed", 0);
    player.set("ySpeed", 0);
    player.set("collisionMode", mode);
  }
  // Steps that let a placed player come to rest on the floor.
  void settle() { step(30); }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) scene->mobPhysics(player, nullptr);
  }
  void hold(int key) { main.onKeyDown(key, 0); }
  void release(int key) { main.onKeyUp(key, 0); }
  double num(const char* field) const { return player.get(field).toNumber(); }

  Main main;
  std::shared_ptr<scenes::Scene_Game> scene;
  orvane::Value player;

 private:
  int savedWidth_ = 0;
  int savedHeight_ = 0;
};
