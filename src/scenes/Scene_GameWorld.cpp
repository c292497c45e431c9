// The world pass of the game scene: which chunks are drawn, their block
// layers and light, the entities listed in them with their fixed steps, the
// cursor frame and cracks, and the composition at the zoom.
//
// Everything that is walked here can change under the walk: a step or a
// relink moves entities between chunk lists, removes them or adds new ones
// (a broken object's drops), and a block rule changes the update cells. Each
// walk therefore goes over a snapshot of the keys and skips what is gone.
#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/FloorInt.h"
#include "app/Main.h"
#include "app/SW2Helpers.h"
#include "app/Textures.h"
#include "content/BlockInfo.h"
#include "content/Inventory.h"
#include "content/ObjectInfo.h"
#include "lighting/Lighting.h"
#include "orvane/Entity.h"
#include "orvane/Log.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Scene.h"
#include "scenes/LitQuads.h"
#include "scenes/Scene_Game.h"
#include "world/Region.h"
#include "world/World.h"
#include "world/WorldChunk.h"

namespace scenes {

using orvane::Value;

namespace {

double number(const Value& record, std::string_view field) { return record.get(field).toNumber(0); }

// A field as text: a string as it stands, a number in its shortest form.
std::string text(const Value& value) {
  if (value.isString()) return value.asString();
  return value.isNull() ? std::string() : value.toString();
}

std::int32_t stepsDue() { return Main::Instance ? Main::Instance->performCount : 0; }
double clockMilliseconds() { return Main::Instance ? Main::Instance->lastTime : 0; }
double screenWidth() { return Main::screenWidth; }
double screenHeight() { return Main::screenHeight; }

void unlist(WorldChunk* chunk, const std::string& id) {
  if (chunk && chunk->entities) chunk->entities->remove(id);
}

// Deletes an entity for good: from the chunk listing it, the world's map and
// the map of the region that saves it, so that it does not come back with
// the region's file.
void forget(World& world, std::string_view kind, const std::string& id, WorldChunk* chunk) {
  unlist(chunk, id);
  world.entityObject(kind).remove(id);
  if (!chunk) return;
  if (Region* region = chunk->region) {
    Value held = region->entityObject(kind);
    if (held.isMap() && held.remove(id)) region->needsSave = true;
  }
  world.appendSavingChunk(chunk);
}

// Below the world's floor: such entities have fallen out of it.
bool fellOut(const Value& record) {
  Value y = record.get("y");
  return y.isNumber() && y.toNumber() < -1;
}

// A drop's or object's record; null once one gone from the world has left
// the chunk's list, or one that fell out of the world has been deleted.
Value recordOrForget(World& world, std::string_view kind, const std::string& id, WorldChunk* chunk) {
  Value record = world.entityObject(kind).get(id);
  if (!record.isMap()) {
    unlist(chunk, id);
    return Value();
  }
  if (fellOut(record)) {
    forget(world, kind, id, chunk);
    return Value();
  }
  return record;
}

// Places a chunk's block image with the chunk's top-left corner at its
// place on screen.
void placeChunkImage(orvane::QuadPoolEntity& image, std::int32_t cx, std::int32_t cy, double camX, double camY) {
  image.transform.reset().translate(screenWidth() * 0.5 + std::floor(cx * 128.0 + camX * 16),
                                    screenHeight() * 0.5 - std::floor((cy * 8.0 + 8) * 16 + camY * 16));
}

}  // namespace

Scene_Game::ViewBounds Scene_Game::viewBounds() const {
  const double centreX = -std::ceil(camX);
  const double centreY = -std::floor(camY);
  ViewBounds view;
  view.halfWidth = screenWidth() * 0.0625 * 0.5 / screenZoom;
  view.halfHeight = screenHeight() * 0.0625 * 0.5 / screenZoom;
  view.left = floorInt(centreX - view.halfWidth) - 1;
  view.right = floorInt(std::ceil(centreX + view.halfWidth)) + 1;
  view.top = floorInt(std::ceil(centreY + view.halfHeight)) + 1;
  view.bottom = floorInt(centreY - view.halfHeight) - 1;
  return view;
}

void Scene_Game::renderWorld() {
  visitWorld();
  composeWorld();
}

void Scene_Game::visitWorld() {
  foregroundScene->clear();
  objectEntity->clearPool();
  rendered.clear();

  // Now and then some chunks are dropped from memory and read back from
  // their region when next in view.
  if (SW2Helpers::randomNumber(0, 200) == 0) {
    std::vector<std::shared_ptr<WorldChunk>> loaded;
    for (const auto& [key, chunk] : world->loadedChunks) loaded.push_back(chunk);
    for (const std::shared_ptr<WorldChunk>& chunk : loaded) {
      if (SW2Helpers::randomNumber(0, 10) == 0) world->unloadChunk(chunk->chunkX, chunk->chunkY);
    }
  }

  if (!isPaused(true)) screenZoom += (getMouseZoom() - screenZoom) / 3;
  const ViewBounds view = viewBounds();
  dontUpdate.clear();
  checkIfImportantChunksNeedToBeLoaded();

  if (Lighting::entity) {
    Lighting::entity->clearPool();
    Lighting::entity->transform.reset().translate(screenWidth() * 0.5 + std::floor(camX * 16),
                                                  screenHeight() * 0.5 - std::ceil(camY * 16));
  }
  const std::int32_t firstColumn = floorInt(view.left * 0.125);
  const std::int32_t lastColumn = floorInt(view.right * 0.125);
  const std::int32_t firstRow = floorInt(view.bottom * 0.125);
  const std::int32_t lastRow = floorInt(view.top * 0.125);
  for (std::int32_t cx = firstColumn; cx <= lastColumn; ++cx) {
    for (std::int32_t cy = firstRow; cy <= lastRow; ++cy) renderWorldChunk(cx, cy);
  }

  renderBlockSelector();
  renderParticles();
  // The player is never listed in a chunk: drawn and stepped last.
  renderMob("char", nullptr);
}

void Scene_Game::renderWorldChunk(std::int32_t cx, std::int32_t cy) {
  auto held = world->worldChunks.find(World::chunkKey(cx, cy));
  if (held == world->worldChunks.end()) {
    world->getRegion(cx * 8.0);
    if (!world->createChunk(cx, cy)) return;
    held = world->worldChunks.find(World::chunkKey(cx, cy));
    if (held == world->worldChunks.end()) return;
  }
  // Held for the visit: nothing below may take it out from under the walk.
  const std::shared_ptr<WorldChunk> chunk = held->second;

  if (!paused && !loadingImportantChunks) {
    for (const WorldChunk::UpdateBlock& cell : chunk->updateBlocks.snapshot()) {
      if (!chunk->updateBlocks.has(cell.x, cell.y)) continue;
      const std::int32_t x = cx * 8 + cell.x;
      const std::int32_t y = cy * 8 + cell.y;
      if (stepWatcher) stepWatcher("block", std::to_string(x) + "x" + std::to_string(y));
      checkBlock(x, y);
    }
  }

  if (!chunk->isRenderable) {
    if (loadingImportantChunks) return;
    chunk->render(*world, false);
  }
  Lighting::relightIfDue(*chunk, *world);

  if (chunk->imageDataBG) {
    placeChunkImage(*chunk->imageDataBG, cx, cy, camX, camY);
    foregroundScene->draw(chunk->imageDataBG);
  }

  if (chunk->entities) {
    for (const std::string& id : chunk->entities->keys()) {
      if (!chunk->entities) break;
      const WorldChunk::EntityRef* ref = chunk->entities->find(id);
      if (!ref || rendered.contains(id)) continue;
      rendered.insert(id);
      const std::string type = ref->type;
      (this->*entityRenderFunction(type))(id, chunk.get());
    }
  }

  Lighting::addChunkQuad(*chunk);

  if (chunk->imageDataFG) {
    placeChunkImage(*chunk->imageDataFG, cx, cy, camX, camY);
    foregroundScene->draw(chunk->imageDataFG);
  }
}

void Scene_Game::composeWorld() {
  const double width = screenWidth();
  const double height = screenHeight();
  if (Lighting::entity) {
    Lighting::entity->resetUnusedQuads();
    foregroundScene->draw(Lighting::entity);
  }
  foregroundScene->render();

  // A zoom below 1 would shrink the picture and show its edges.
  const double zoom = std::max(1.0, screenZoom);
  foregroundEntity->transform.reset().scale2D(zoom).translate(0.5, 0.5).scale(width, height);
  if (scene) scene->draw(foregroundEntity);
  objectEntity->resetUnusedQuads();
  objectEntity->transform.reset()
      .translate(-width * 0.5, -height * 0.5)
      .scale2D(zoom)
      .translate(width * 0.5, height * 0.5);
  if (scene) scene->draw(objectEntity);
}

void Scene_Game::renderBlockSelector() {
  if (loadingImportantChunks) return;
  const double cellX = screenWidth() * 0.5 + std::floor(mouseOverX * 16.0 + camX * 16);
  const double cellY = screenHeight() * 0.5 - std::floor(mouseOverY * 16.0 + camY * 16 + 16);

  std::int32_t layer = 0;
  double stage = 0;
  if (miningOrPlacing != MINING_OR_PLACING::NEITHER && (world->editLayer == 1 || world->editLayer == 2)) {
    BlockId id = world->editLayer == 1 ? world->getFG(mouseOverX, mouseOverY) : world->getBG(mouseOverX, mouseOverY);
    // A kind without a damage value gives no stage (not a number).
    const Value damageValue = BlockInfo::get(id).get("damageValue");
    stage = damageValue.isNumber() ? std::floor(blockDamage / damageValue.toNumber() * 8) : NAN;
    if (stage >= 1 && stage <= 7) layer = world->editLayer;
  }
  if (layer != 0) {
    const std::shared_ptr<orvane::QuadPoolEntity>& crack = layer == 1 ? blockSelectorEntity : blockSelectorEntityBG;
    if (const auto& texture = Textures::get("break" + std::to_string(static_cast<int>(stage)))) {
      orvane::QuadPoolEntity::Quad quad;
      quad.position = orvane::Vector3(0, 0, 0);
      quad.clipPosition = orvane::Point(texture->x, texture->y);
      quad.clipSize = orvane::Point(texture->get_width(), texture->get_height());
      crack->updateQuad(0, quad);
      crack->transform.reset().translate(cellX, cellY);
      foregroundScene->draw(crack);
    }
  }
  if (cinematic) return;

  const auto [playerColumn, playerRow] = playerCell();
  const double dx = mouseOverX - playerColumn;
  const double dy = mouseOverY - playerRow - 1;
  const auto& frame = Textures::get(dx * dx + dy * dy < 12 ? "blockSelector1" : "blockSelector3");
  if (!frame) return;
  blockSelectorMatrix.reset().translate(cellX, cellY);
  LitQuads::addSprite(*objectEntity, *frame, blockSelectorMatrix,
                      Lighting::getBlockLight(*world, mouseOverX, mouseOverY));
}

void Scene_Game::renderEntities() {
  renderParticles();
  renderMob("char", nullptr);
}

Scene_Game::EntityFunction Scene_Game::entityRenderFunction(const std::string& type) const {
  if (type == "drop") return &Scene_Game::renderDrop;
  if (type == "mob") return &Scene_Game::renderMob;
  if (type == "object") return &Scene_Game::renderObject;
  return &Scene_Game::nullFunction;
}

void Scene_Game::renderMob(const std::string& id, WorldChunk* chunk) {
  Value mob = world->mobs.get(id);
  if (!mob.isMap()) {
    unlist(chunk, id);
    return;
  }
  const bool player = id == "char";
  if (!player && fellOut(mob)) {
    unlist(chunk, id);
    return;
  }

  const double x = number(mob, "x");
  const double y = number(mob, "y");
  // In noclip the player is invisible.
  if (onScreen(x, y) && !(player && text(mob.get("collisionMode")) == "noclip")) {
    orvane::Matrix4 matrix;
    const bool mirrored = mob.get("textureDirection").toNumber(0) == -1;
    std::int32_t lightColumn = 0;
    if (text(mob.get("state")) == "sleeping") {
      if (mirrored) matrix.scale(-1).translate(32, 0);
      matrix.translate(8, 0);
      lightColumn = floorInt(x + 1);
    } else {
      if (mirrored) matrix.scale(-1, 1).translate(16, 0);
      lightColumn = floorInt(x);
    }
    const std::uint32_t light = Lighting::getBlockLight(*world, lightColumn, floorInt(y + 1.5));
    const std::string type = text(mob.get("type"));
    if (type == "char" || type == "zombie" || type == "player") {
      // The sprite's top-left corner 8 pixels left of the feet and 32 above.
      matrix.translate(std::floor(x * 16) + std::floor(camX * 16) + screenWidth() * 0.5 - 8,
                       std::floor(-y * 16) - std::floor(camY * 16) + screenHeight() * 0.5 - 32);
    }
    const std::string textureId = text(mob.get("graphicsType")) + text(mob.get("textureSet")) +
                                  std::to_string(static_cast<std::int64_t>(std::floor(number(mob, "textureFrame"))));
    if (const auto& texture = Textures::get(textureId)) {
      LitQuads::addSprite(*objectEntity, *texture, matrix, light);
    } else {
      ORVANE_LOG("Mob texture not found: " + textureId);
    }
  }
  if (!player && chunk) world->relinkEntityToChunk(id, "", chunk->chunkX, chunk->chunkY, x, y);

  if (isPaused()) return;
  // A region made anew as play starts (its file unreadable) is not there
  // until its generation ends: the player waits where it stands until the
  // cells around it are made and its place is checked, or it would fall
  // through the region first.
  if (player && !playerPlaceChecked) return;
  for (std::int32_t step = 0; step < stepsDue(); ++step) {
    // A respawn far away starts the loading of its regions: no more steps.
    if (loadingImportantChunks) break;
    if (stepWatcher) stepWatcher("mob", id);
    mobPhysics(mob, chunk);
  }
}

void Scene_Game::renderDrop(const std::string& id, WorldChunk* chunk) {
  Value drop = recordOrForget(*world, "drop", id, chunk);
  if (!drop.isMap()) return;

  const double x = number(drop, "x");
  const double y = number(drop, "y");
  // Off screen a drop is neither drawn nor stepped: it waits in the air.
  if (onScreen(x, y)) {
    const std::uint32_t light = Lighting::getBlockLight(*world, floorInt(x), floorInt(std::ceil(y)));
    // 0.4 radian a second, each drop with a phase of its own from its spin,
    // so that a heap of drops does not bob in step.
    const double bob = clockMilliseconds() / 1000 / 50 * 20 + 6 * number(drop, "r1");
    tempMatrix.reset().scale2D(0.5).translate(
        std::floor(x * 16 + camX * 16 + screenWidth() * 0.5 - 4),
        std::floor(-y * 16 - camY * 16 + screenHeight() * 0.5 - 4 - 2 * std::sin(bob) - 3));
    try {
      temporaryItem.fromObject(drop);
      // Drawn in the missing look; said once per kind.
      if (!Textures::hasTexture(itemTexture(temporaryItem)) &&
          reportedDrawFaults.insert("drop:" + temporaryItem.type).second) {
        ORVANE_LOG("(drop) Bad texture: " + temporaryItem.type);
      }
      renderItem(temporaryItem, tempMatrix, *objectEntity, light);
    } catch (const std::exception&) {
      ORVANE_LOG("(drop) Bad texture: " + text(drop.get("type")));
    }
    if (!isPaused()) {
      for (std::int32_t step = 0; step < stepsDue(); ++step) {
        if (stepWatcher) stepWatcher("drop", id);
        // A drop at rest would only repeat the step: a slow frame owes many
        // steps, and a heap of drops stepped that many times makes the next
        // frame slower still.
        if (!dropPhysics(id, chunk)) break;
      }
    }
  }
  drop = world->drops.get(id);
  if (drop.isMap() && chunk) {
    world->relinkEntityToChunk(id, "", chunk->chunkX, chunk->chunkY, number(drop, "x"), number(drop, "y"));
  }
}

void Scene_Game::renderObject(const std::string& id, WorldChunk* chunk) {
  Value object = recordOrForget(*world, "object", id, chunk);
  if (!object.isMap()) return;
  // Objects are stepped on screen or off.
  if (!isPaused()) {
    for (std::int32_t step = 0; step < stepsDue() && world->objects.has(id); ++step) {
      if (stepWatcher) stepWatcher("object", id);
      objectPhysics(id, chunk);
    }
    object = world->objects.get(id);
    if (!object.isMap()) return;
  }

  const double x = number(object, "x");
  const double y = number(object, "y");
  const std::string type = text(object.get("type"));
  // A kind this version does not know (a newer game's, read from a save)
  // has no shape to draw; it stays in the world and in the save as it is.
  const bool known = !type.empty() && ObjectInfo::objectData.isMap() && ObjectInfo::objectData.has(type);
  if (!known && unknownObjectKinds.insert(type).second) {
    ORVANE_LOG("Object kind unknown, not drawn: " + type);
  }
  if (known && onScreen(x, y)) {
    const ObjectDefinition info = ObjectInfo::get(type);
    const orvane::Rectangle box = info.textureBoundingBox();
    const orvane::Point origin = info.offsetFromOrigin();
    orvane::Matrix4 matrix;
    matrix.translate(box.x * 16, -(box.y + box.get_height()) * 16);

    const double t = clockMilliseconds() / 50;
    const double hit = number(object, "hitAnimation");
    const double column = std::trunc(x);
    const std::int32_t sway = info.get("sway").toInt(0);
    if (sway == 1) {
      matrix.translate(0, -12.8)
          .shear2D(hit * (std::sin((4 * column + t) * 0.125) + std::cos((4 * column + t * 0.5) / 9 + 1)) / 50)
          .translate(0, 12.8);
    } else if (sway == 2) {
      if (std::trunc(hit) != 0) matrix.shear2D(hit * std::sin((4 * column + t) * 0.125) / 50);
    } else if (std::trunc(hit) != 0) {
      // A hit object jitters by a whole pixel.
      matrix.translate(SW2Helpers::randomNumber(-1, 1), 0);
    }

    std::string textureId = type;
    if (type == "chest") {
      if (text(object.get("chestType")) == "battered") textureId += "_battered";
      if (currentInventory.id == id) textureId += "_open";
    } else if (type == "campfire") {
      Value timers = object.get("fuelTimers");
      for (std::size_t i = 0; i < Inventory::kCampfireSlots; ++i) {
        if (timers.isArray() && i < timers.size() && timers.at(i).toNumber(0) > 0) textureId = "campfire_lit";
      }
    } else if (type == "door_wood") {
      textureId = text(object.get("doorType"));
      if (object.get("isClosed").toBool()) {
        textureId += "_closed";
      } else if (object.get("direction").toNumber(0) == -1) {
        matrix.scale(-1).translate(-6, 0);
      } else {
        matrix.translate(6, 0);
      }
    } else if (type == "bed" && object.get("direction").toNumber(0) == -1) {
      matrix.scale(-1);
    }

    matrix.translate(std::floor(camX * 16 + x * 16 + screenWidth() * 0.5) + origin.x * 16,
                     std::ceil(-y * 16 - camY * 16 + screenHeight() * 0.5) - origin.y * 16);
    const std::uint32_t light = Lighting::getBlockLight(*world, floorInt(x + origin.x + box.x + box.get_width() / 2),
                                                        floorInt(y + origin.y + box.y + box.get_height() / 2));
    if (const auto& texture = Textures::get(textureId)) {
      LitQuads::addSprite(*objectEntity, *texture, matrix, light);
    } else {
      ORVANE_LOG("Object texture not found: " + textureId);
    }
  }
  if (chunk) world->relinkEntityToChunk(id, "", chunk->chunkX, chunk->chunkY, x, y);
}

void Scene_Game::nullFunction(const std::string&, WorldChunk*) {}

}  // namespace scenes
