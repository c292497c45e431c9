#pragma once

// A game scene on a fresh world, driven in scripted frames without GL: the
// game root's input state is pinned through its own event handlers, the frame
// time is fixed, and the random source is pinned. Particles are switched off
// so that the only random numbers drawn are those of the code under test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GlobalSave.h"
#include "app/Main.h"
#include "content/Inventory.h"
#include "scenes/Scene_Game.h"
#include "src/app/GameState.h"
#include "src/world/WorldFixture.h"
#include "support/FakeWindow.h"

class InteractionSceneTest : public WorldTestBase {
 protected:
  static constexpr std::int32_t kLeftShift = 0x400000E1;
  static constexpr std::int32_t kLeftCtrl = 0x400000E0;

  void SetUp() override {
    WorldTestBase::SetUp();
    fixture::loadLanguage({{"HOVER_OVER_ENTITY", "use {1}"},
                           {"CHEST", "chest"},
                           {"CAMPFIRE", "campfire"},
                           {"OPEN_DOOR", "Open door"},
                           {"CLOSE_DOOR", "Close door"},
                           {"SLEEP", "Sleep"},
                           {"WAKE_UP", "Wake up"}});
    GlobalSave::particleQuality = 1;
    main.setWindow(&window);
    main.tick = 100;
    main.timeDelta = 1.0 / 60;
    main.performCount = 2;
    scene = std::make_shared<scenes::Scene_Game>("game", nullptr, world);
    player = world->mobs.get("char");
    player.set("x", 10.5);
    player.set("y", 200);
    // The ground the player stands on.
    for (int x = -30; x <= 50; ++x) world->setFG(x, 199, "stone", false);
  }
  void TearDown() override {
    main.setWindow(nullptr);
    scene.reset();
    WorldTestBase::TearDown();
  }

  // The cursor on a cell, as the frame's cursor mapping leaves it; in reach
  // unless the distance is set afterwards.
  void aim(int x, int y) {
    scene->mouseOverX = x;
    scene->mouseOverY = y;
    scene->distX = 0;
    scene->distY = 0;
    refreshCursor();
  }
  void refreshCursor() {
    scene->mouseFG = world->getFG(scene->mouseOverX, scene->mouseOverY).name();
    scene->mouseBG = world->getBG(scene->mouseOverX, scene->mouseOverY).name();
  }
  // One frame of the interaction step, then the engine's next tick.
  void frame() {
    refreshCursor();
    scene->interactWithBlocks();
    ++main.tick;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void pressLeft() { main.onMouseDown(0, 0, 0); }
  void releaseLeft() { main.onMouseUp(0, 0, 0); }
  void pressRight() { main.onMouseDown(0, 0, 2); }
  void releaseRight() { main.onMouseUp(0, 0, 2); }

  Item& hand() { return world->inventory[static_cast<std::size_t>(world->selectedInventoryItem)]; }
  void hold(const std::string& type, std::int32_t count = 1, orvane::Value data = {}) {
    hand() = Item(type, count, data);
  }
  std::string fg(int x, int y) { return world->getFG(x, y).name(); }
  std::string bg(int x, int y) { return world->getBG(x, y).name(); }
  // The world's objects, and its drops of one kind counted up.
  std::vector<orvane::Value> objects() {
    std::vector<orvane::Value> found;
    for (const auto& [key, record] : world->objects.asMap()) found.push_back(record);
    return found;
  }
  std::int32_t dropped(const std::string& type) {
    std::int32_t n = 0;
    for (const auto& [key, drop] : world->drops.asMap()) {
      if (drop.get("type").asString() == type) n += drop.get("count").toInt();
    }
    return n;
  }

  GameState state;
  Main main;
  orvane::test::FakeWindow window;
  std::shared_ptr<scenes::Scene_Game> scene;
  orvane::Value player;
};
