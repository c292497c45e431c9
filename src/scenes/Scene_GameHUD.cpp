// The HUD over the world: life bars, the layer indicator, the inventory
// button and the hand-over to the open screen, the hotbar, the stack in hand,
// the tooltip, and the debug overlay with its two graphs.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/Main.h"
#include "app/Textures.h"
#include "content/Inventory.h"
#include "generation/WorldGenerator.h"
#include "lighting/Lighting.h"
#include "orvane/BitmapFontEntity.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Scene.h"
#include "scenes/Scene_Game.h"
#include "world/Region.h"
#include "world/World.h"
#include "world/WorldChunk.h"

using orvane::Value;

namespace scenes {
namespace {

// The frame records kept for the graph. Each record sums five frames (see statsCounter below), so
// 250 records cover 1250 frames, one pixel column each.
constexpr std::size_t kMaxFrameStats = 250;

// A number as the overlay shows it: no decimal point when whole.
std::string numberText(double value) { return Value(value).toString(); }

// Rounds to the nearest tenth with halves going up. For example, 3.16 becomes floor(32.1) / 10 =
// 3.2.
double tenths(double value) { return std::floor(value * 10 + 0.5) / 10; }

// One solid box of a graph pool: zero colour, the given offset.
void graphBox(orvane::QuadPoolEntity& pool, std::int32_t quad, double x, double y, double width, double height,
              const std::array<double, 4>& offset) {
  // Each quad has six vertices of four channels, so there are 24 zeros of colour. The box's whole
  // colour comes from the offset, which the loop below repeats once per vertex.
  orvane::QuadPoolEntity::AttribValues values{{"color", std::vector<double>(24, 0.0)},
                                              {"colorOffset", std::vector<double>()}};
  std::vector<double>& perVertex = values["colorOffset"];
  for (int vertex = 0; vertex < 6; ++vertex) perVertex.insert(perVertex.end(), offset.begin(), offset.end());
  orvane::PoolQuad box;
  box.position = orvane::Vector3(x, y, 0);
  box.clipPosition = orvane::Point(0, 0);
  box.clipSize = orvane::Point(1, 1);
  box.quadSize = orvane::Point(width, height);
  // This points at the local map, so it is only valid for the updateQuad call that follows.
  box.attribValues = &values;
  pool.updateQuad(quad, box);
}

}  // namespace

// An unknown texture name draws nothing. Without a pool the quad goes to uiEntity. The scale
// applies to both axes.
void Scene_Game::drawUI(std::string_view texture, double x, double y, orvane::QuadPoolEntity* pool, double scale) {
  const auto& clip = Textures::get(texture);
  if (!clip) return;
  draw(pool ? *pool : *uiEntity, *clip, scale, 0, 0, scale, x, y);
}

void Scene_Game::renderBar(orvane::QuadPoolEntity& pool, const std::string& direction, const std::string& icon,
                           double value, double max, std::int32_t x, std::int32_t y, bool centred, double scale) {
  double offset = centred ? std::floor(-max * 12 * 0.5 * scale) : 0;
  double n = std::floor(max + 1);
  for (double i = 1; i < n; ++i) {
    // Above half a unit rounds up to a full icon; up to half shows a half.
    const char* state = value + 0.5 > i ? "Full" : value + 1 > i ? "Half" : "Empty";
    double step = (12 * i - 12) * scale;
    double drawX = x, drawY = y;
    if (direction == "horizontal") {
      drawX = std::floor(x + step + offset);
    } else {
      drawY = std::floor(y + step + offset);
    }
    drawUI(icon + state, drawX, drawY, &pool, scale);
  }
}

void Scene_Game::renderGUI() {
  const double W = Main::screenWidth;
  Main& main = *Main::Instance;
  const orvane::Point& mouse = main.mouse;
  Value player = world->mobs.get("char");
  // The slot positions come with the scene's first resize; never index an
  // empty table before it.
  if (Inventory::inventorySlotCoords.size() < Inventory::kSlots) Inventory::calcInventorySlotCoords();

  if (world->gameMode != "creative") {
    // Health is divided by 10, so each heart stands for 10 points.
    renderBar(*uiEntity, "horizontal", "heart", player.get("health").toNumber() / 10,
              player.get("maxHealth").toNumber() / 10, static_cast<std::int32_t>(std::floor(W * 0.5 - 168 + 3)), 37,
              false, 1);
    Value air = player.get("air");
    // The air bar only shows once air has dropped below 100. A null air value hides it.
    if (!air.isNull() && air.toNumber() < 100) {
      renderBar(*uiEntity, "horizontal", "air", air.toNumber() / 10, 10,
                static_cast<std::int32_t>(std::floor(W * 0.5 + 168 - 3 - 120)), 37, false, 1);
    }
  }

  // Collected whether or not the overlay shows.
  if (statsCounter < 1) {
    // New records go in at the front, so index 0 is always the newest. The resize below drops the
    // oldest records.
    fpsStats.insert(fpsStats.begin(), FrameStats{});
    statsCounter = 5;
  }
  FrameStats& current = fpsStats.front();
  // Over five frames this adds up to the mean frame time in units of 20 ms. Five frames of 16 ms
  // each add 0.16 apiece, which gives 0.8.
  current.fps += main.timeDelta * 1000 / 20 / 5;
  current.steps += main.performCount;
  current.lightsUpdated += Lighting::chunksLitThisFrame;
  // The counter is reset once it has been read, so each chunk lit is counted in one frame only.
  Lighting::chunksLitThisFrame = 0;
  statsCounter -= 1;
  if (fpsStats.size() > kMaxFrameStats) fpsStats.resize(kMaxFrameStats);

  if (world->editLayer == 1) {
    drawUI("editFG", W * 0.5 - 160 - 48 + 4, 4);
  } else if (world->editLayer == 2) {
    drawUI("editBG", W * 0.5 - 160 - 48 + 4, 4);
  }

  // The 16 by 16 hit box of the collapse button drawn just below. It uses the same x, and y from 4
  // to 20.
  bool overButton = W * 0.5 + 164 <= mouse.x && mouse.x <= W * 0.5 + 180 && 4 <= mouse.y && mouse.y <= 20;
  // mouseDown counts the frames the button has been held, so 1 means only the first frame of a
  // press.
  bool click = main.mouseDown() == 1;
  if (currentInventory.type != INVENTORY_TYPE::CLOSED) {
    renderInventory();
    drawUI("collapseUp", W * 0.5 + 164, overButton ? 6 : 4);
    if (click && overButton) showInventory(std::nullopt, "main");
    // Eases the animation toward 0: -10 goes to -6, then -3, then 0. The check below keeps it from
    // going past zero. From -1 the formula alone would give 1.
    inventoryAnimation = std::ceil((inventoryAnimation + 2) * 5 / 6);
    if (inventoryAnimation > 0) inventoryAnimation = 0;
  } else {
    drawUI("collapseDown", W * 0.5 + 164, overButton ? 6 : 4);
    if (click && overButton && !isPaused()) showInventory(std::nullopt, "main");
    // The debug overlay and the hotbar only show while no inventory screen is open.
    if (debugMenu) renderDebugOverlay();
    renderSmallInventory();
  }

  if (!isPaused()) {
    // While paused, the dragged stack stays where it was rather than following the mouse.
    draggingItem.x = std::floor(mouse.x);
    draggingItem.y = std::floor(mouse.y);
  }
  if (draggingItem.item.count >= 1) {
    // The dragged stack is centred on its position: 32 px wide, drawn from 16 px up and to the
    // left.
    drawUI("transparentInventoryBlock", draggingItem.x - 16, draggingItem.y - 16, draggerEntity.get(), 32);
    renderInventorySlot(draggingItem.item, static_cast<std::int32_t>(std::floor(draggingItem.x - 16)),
                        static_cast<std::int32_t>(std::floor(draggingItem.y - 16)), "draggingItem",
                        draggerEntity.get(), 25);
  }

  // Not over a paused game; render drops what this frame did not show.
  if (!tooltip.empty() && !isPaused()) {
    auto text = drawString(tooltip, mouse.x + 16, mouse.y + 16, 15, *scene, 1, 0xFFFFFF, 0, std::nullopt, 0, 200,
                           true, "", 52);
    // If drawString returns nothing, the box is still drawn, 10 px wide.
    double width = text ? std::floor(text->calculatedWidth * 15.0 / 33) : 0;
    fillRect(*tooltipEntity, orvane::Rectangle(mouse.x + 16 - 5, mouse.y + 16 - 5, width + 10, 25), 0xFF003355);
    // While paused the text is kept, so it shows again on the first unpaused frame.
    tooltip.clear();
  }
}

void Scene_Game::renderSmallInventory() {
  // Centres the 330 px wide hotbar graphic on the screen.
  const double x0 = std::floor((Main::screenWidth - 330) * 0.5);
  drawUI("inventoryGraphic", x0, -98);
  // Only the first ten slots are drawn here, and never more than the inventory holds.
  for (std::int32_t i = 0; i < 10 && static_cast<std::size_t>(i) < world->inventory.size(); ++i) {
    auto x = static_cast<std::int32_t>(x0 + Inventory::inventorySlotCoords[static_cast<std::size_t>(i)].x);
    drawUI(i == world->selectedInventoryItem ? "inventoryBox2" : "inventoryBox1", x, 0);
    renderInventorySlot(world->inventory[static_cast<std::size_t>(i)], x, 0, "inventory" + std::to_string(i));
  }
}

void Scene_Game::renderDebugOverlay() {
  const double W = Main::screenWidth, H = Main::screenHeight;
  Value player = world->mobs.get("char");
  double px = player.get("x").toNumber(), py = player.get("y").toNumber();
  auto line = [this](const std::string& text, double y, double boxWidth) {
    drawString(text, 5, y, 15, *scene, 1, 0xFFFFFF, 0, std::nullopt, 0, boxWidth, true, "", 30);
  };

  // This truncates to a tenth, unlike tenths, which rounds.
  line("Time: " + numberText(std::floor(world->weatherAndTime.timeOfDay * 10) / 10), 5, 200);
  line("FPS: " + numberText(std::floor(Main::Instance->fpsSW2Smoothed + 0.5)), 22, 200);
  line("Seed: " + std::to_string(world->seed), 39, 200);
  line("Biome: " + WorldGenerator::getSpecificBiomeAtX(World::floorToInt(px), *world), 56, 200);

  // One box per region in memory: red for loaded, green for the generation
  // stage, blue once generated; a red marker at the view.
  chunkGraph->clearPool();
  // Regions take quads 0 to n-1 and the view marker takes quad n.
  std::int32_t quad = 0;
  for (const auto& [index, region] : world->loadedRegions) {
    // Each region is a 19 px box in a 20 px column, so a 1 px gap separates neighbours. The strip
    // scrolls with camX. Green is genStage / 15, so stage 6 gives 0.4.
    graphBox(*chunkGraph, quad++, W - 10 - 125 + std::floor(region->x * 20 + camX / 150 * 20), H - 150, 19, 10,
             {region->isLoaded ? 1.0 : 0.0, region->genStage / 15, region->generated ? 1.0 : 0.0, 1});
  }
  graphBox(*chunkGraph, quad, W - 10 - 125, H - 150, 1, 10, {1, 0, 0, 1});
  chunkGraph->resetUnusedQuads();
  scene->draw(chunkGraph);

  std::int32_t entities = 0, mobs = 0;
  // Chunks are 8 blocks wide here. The loops cover the 9 by 9 chunks centred on the player's
  // chunk.
  std::int32_t ccx = World::floorToInt(px * 0.125), ccy = World::floorToInt(py * 0.125);
  for (std::int32_t cx = ccx - 4; cx <= ccx + 4; ++cx) {
    for (std::int32_t cy = ccy - 4; cy <= ccy + 4; ++cy) {
      WorldChunk* chunk = world->findChunk(cx, cy);
      if (!chunk || !chunk->entities) continue;
      for (const auto& [id, ref] : *chunk->entities) {
        ++entities;
        if (ref.type == "mob") ++mobs;
      }
    }
  }
  line("Biomes loaded: " + std::to_string(world->loadedRegions.size()), 73, 200);
  line("Chunks to save: " + std::to_string(world->savingChunks.size()), 90, 200);
  line("Biomes generating: " + std::to_string(world->toGenerate.size()), 107, 200);
  line("Entities in nearest 16 chunks: " + std::to_string(entities), 124, 400);
  line("Mobs in nearest 16 chunks: " + std::to_string(mobs), 141, 400);
  line("Loaded drops: " + std::to_string(world->drops.size()), 158, 400);
  line("Loaded mobs: " + std::to_string(world->mobs.size()), 175, 400);
  line("Loaded objects: " + std::to_string(world->objects.size()), 192, 400);
  line("Position: X:" + numberText(tenths(px)) + ", Y:" + numberText(tenths(py)), 209, 300);
  line("Speed: X:" + numberText(tenths(player.get("xSpeed").toNumber())) + ", Y:" +
           numberText(tenths(player.get("ySpeed").toNumber())),
       226, 200);

  // Newest record rightmost: frame time (yellow turning red at 20 ms), fixed
  // steps (cyan) and chunks relit (magenta).
  auto records = static_cast<double>(fpsStats.size());
  // Quad 0 is an opaque black backdrop, as wide as there are records and 90 px tall. Record i then
  // uses quads 3i+1 to 3i+3.
  graphBox(*statsGraph, 0, W - records - 10, H - 130, records, 90, {0, 0, 0, 1});
  for (std::size_t i = 0; i < fpsStats.size(); ++i) {
    const FrameStats& stats = fpsStats[i];
    // The newest record (i = 0) sits at W - 11, inside the backdrop's right edge at W - 10.
    double x = W - static_cast<double>(i) - 11;
    auto base = static_cast<std::int32_t>(3 * i);
    // The bar rises from H - 100, 15 px per 20 ms. With 0.8 the bar is 12 px and green is 0.2,
    // close to red. At 1 or more it is pure red.
    graphBox(*statsGraph, base + 1, x, H - 100 - 15 * stats.fps, 1, 15 * stats.fps,
             {1, std::clamp(1 - stats.fps, 0.0, 1.0), 0, 1});
    // The steps bar rises from H - 70, and its height is the fixed steps run over the record's
    // five frames. The relit bar below rises from H - 40.
    graphBox(*statsGraph, base + 2, x, H - 70 - stats.steps, 1, stats.steps, {0, 1, 1, 1});
    graphBox(*statsGraph, base + 3, x, H - 40 - stats.lightsUpdated, 1, stats.lightsUpdated, {1, 0, 1, 1});
  }
  scene->draw(statsGraph);
}

}  // namespace scenes
