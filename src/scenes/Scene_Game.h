#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "content/Item.h"
#include "orvane/Matrix4.h"
#include "orvane/Value.h"
#include "scenes/Scene_Base.h"

class World;
class WorldChunk;
namespace orvane {
class Entity;
class Image;
class QuadPoolEntity;
class Scene;
}  // namespace orvane

namespace scenes {

class Scene_Sky;

// The open inventory screen.
enum class INVENTORY_TYPE : std::int32_t { CLOSED = 0, MAIN = 1, CHEST = 2, CAMPFIRE = 3 };
// What the held mouse action is doing.
enum class MINING_OR_PLACING : std::int32_t { NEITHER = 0, MINING = 1, PLACING = 2 };

// The scene in which a world is played. It holds every piece of per-play
// state that is not part of the saved world (camera, cursor, mining
// progress, the open inventory screen, pause state, particles and the quad
// pools it draws with). `logic` and `render` drive everything the player
// sees and does; the fixed physics steps of drops, objects, mobs and
// particles run inside the world pass of `render`, each entity taking all of
// its steps of the frame when it is drawn.
//
// Its methods are split by concern over several source files: the frame and
// the camera (Scene_Game.cpp), the world pass (Scene_GameWorld.cpp),
// particles (Scene_GameParticles.cpp), the player's body (Scene_GamePlayer.cpp)
// and what later parts of play fill in (Scene_GamePlay.cpp).
class Scene_Game : public Scene_Base {
 public:
  struct CurrentInventory {
    INVENTORY_TYPE type = INVENTORY_TYPE::CLOSED;
    std::string id;
  };
  struct DraggingItem {
    Item item;
    double x = 0;
    double y = 0;
  };
  using EntityFunction = void (Scene_Game::*)(const std::string& id, WorldChunk* chunk);

  // Also starts the per-play statics of the player's physics afresh, so that
  // a second world in one run inherits nothing of the first.
  Scene_Game(std::string sceneName, std::shared_ptr<orvane::Scene> scene, std::shared_ptr<World> world);
  ~Scene_Game() override;

  // ---- the frame, the camera and the clock ----
  void init() override;
  void logic() override;
  void runTimeOfDay();
  void render() override;
  void resize() override;
  // The zoom the view eases toward: 2 near the centre and while sleeping, 1
  // far from it.
  double getMouseZoom() const;
  void checkIfImportantChunksNeedToBeLoaded();
  // Whether a world position (blocks) is near enough to the view to draw.
  bool onScreen(double x, double y, double margin = 100) const;
  void setTooltip(const std::string& text) { tooltip = text; }
  // Places the player on a newly generated world and saves it at once.
  void enterWorld(bool skip, std::optional<double> x = 50.0, std::optional<double> y = std::nullopt);
  bool isPaused(bool includeInventory = false) const;
  // The cursor's block and its distance from the player.
  void mapCursor();

  // ---- the world pass ----
  void renderWorld();
  void renderBlockSelector();
  void renderEntities();
  EntityFunction entityRenderFunction(const std::string& type = "mob") const;
  void renderMob(const std::string& id, WorldChunk* chunk);
  void renderDrop(const std::string& id, WorldChunk* chunk);
  void renderObject(const std::string& id, WorldChunk* chunk);
  void nullFunction(const std::string& id, WorldChunk* chunk);

  // ---- the player's body ----
  void mobPhysics(orvane::Value mob, WorldChunk* chunk);
  // Takes a positive amount from the player's health (not in creative mode)
  // or heals by a negative one, up to maxHealth.
  void charOuch(orvane::Value mob, double amount);

  // ---- particles ----
  void renderParticles();
  void particlePhysics(const std::string& key);
  void addParticles(const std::string& type = "block", double x = 0, double y = 0, double amount = 1,
                    const std::string& texture = "stone", bool spread = true, double life = -1, double xSpeed = 0,
                    double ySpeed = 0, std::int32_t lifeVariance = 50, bool force = false);

  // ---- what later parts of play fill in ----
  // The cursor's block interaction (mining, placing, using); runs where the
  // frame reaches it.
  void interactWithBlocks();
  void dropPhysics(const std::string& id, WorldChunk* chunk);
  void objectPhysics(const std::string& id, WorldChunk* chunk);
  void checkBlock(std::int32_t x, std::int32_t y);
  void runTimers();
  void renderGUI();
  void renderPauseMenu();
  // Draws one stack with the given transform and light into a pool.
  void renderItem(const Item& item, const orvane::Matrix4& matrix, orvane::QuadPoolEntity& pool,
                  std::uint32_t light);
  // Opens (or, for the same screen, closes) an inventory screen; no type
  // means the main inventory.
  void showInventory(std::optional<INVENTORY_TYPE> type, const std::string& id);

  // ---- entity records, the inventory intake and texts ----
  // Sets one field of a mob, drop or object record and queues its chunk for
  // saving; nothing for an id the world does not hold.
  void updateEntity(const std::string& type = "drop", const std::string& id = "drop", const std::string& key = "x",
                    const orvane::Value& value = {});
  // Takes an entity out of its chunk, its region and the world.
  void removeEntity(const std::string& type = "drop", const std::string& id = "drop");
  // Puts a stack {type, count, data} into the inventory (into the given slot
  // only, or wherever it fits with -1); answers the count that did not fit.
  std::int32_t addToInventory(const orvane::Value& item, std::int32_t slot = -1);
  // The text with its first character in upper case.
  static std::string capFirst(const std::string& text);

  std::shared_ptr<World> world;
  std::shared_ptr<Scene_Sky> sky;
  double camX = 0;
  double camY = 0;
  double screenZoom = 1.0;
  CurrentInventory currentInventory;
  DraggingItem draggingItem;
  std::int32_t creativeInventoryPage = 0;
  bool paused = false;
  bool loadingImportantChunks = true;
  bool cinematic = false;
  bool debugMenu = false;
  MINING_OR_PLACING miningOrPlacing = MINING_OR_PLACING::NEITHER;
  double blockDamage = 0;
  std::array<std::int32_t, 2> blockHitting{0, 0};
  double placeDelay = 0;
  std::shared_ptr<orvane::QuadPoolEntity> uiEntity;
  std::shared_ptr<orvane::QuadPoolEntity> blockSelectorEntity;
  std::shared_ptr<orvane::QuadPoolEntity> blockSelectorEntityBG;
  std::shared_ptr<orvane::QuadPoolEntity> objectEntity;
  std::shared_ptr<orvane::QuadPoolEntity> pauseEntity;
  // Live particles by key, in the order they were made.
  orvane::Value particles = orvane::Value::map();
  std::int32_t particleCountTick = 0;
  std::shared_ptr<orvane::Scene> foregroundScene;
  std::shared_ptr<orvane::Image> foregroundImage;
  std::shared_ptr<orvane::Entity> foregroundEntity;
  std::shared_ptr<orvane::QuadPoolEntity> draggerEntity;
  std::shared_ptr<orvane::QuadPoolEntity> tooltipEntity;
  std::shared_ptr<orvane::QuadPoolEntity> statsGraph;
  std::shared_ptr<orvane::QuadPoolEntity> chunkGraph;
  bool initialLoadingWorld = true;
  std::int32_t mouseOverX = 0;
  std::int32_t mouseOverY = -1;
  std::string mouseFG;
  std::string mouseBG;
  double distX = 0;
  double distY = 0;
  orvane::Matrix4 blockSelectorMatrix;
  // Ids of the entities drawn this frame.
  std::unordered_set<std::string> rendered;
  // Cells not to be examined again this frame.
  std::unordered_set<std::string> dontUpdate;
  Item temporaryItem;
  double inventoryAnimation = 0;
  std::int32_t statsCounter = 0;
  std::vector<double> fpsStats;
  std::string tooltip;
  std::vector<Item> inCrafting;

  // ---- the world pass in parts (Scene_GameWorld.cpp) ----
  // Half the view's size in blocks, and its edge columns and rows with a
  // block of margin.
  struct ViewBounds {
    double halfWidth = 0, halfHeight = 0;
    std::int32_t left = 0, right = 0, top = 0, bottom = 0;
  };
  ViewBounds viewBounds() const;
  // What renderWorld queues and steps: the chunks in view with their
  // entities, then the cursor, the particles and the player.
  void visitWorld();
  void renderWorldChunk(std::int32_t cx, std::int32_t cy);
  // Draws the foreground target, then lays it and the object layer over the
  // window at the zoom.
  void composeWorld();
  // Sees each fixed step of a mob, drop or object and each block-rule check
  // the pass is about to run: the kind ("mob", "drop", "object", "block")
  // and the id (a cell's "x"x"y" for a block). Unset in play; tests count.
  std::function<void(const std::string& kind, const std::string& id)> stepWatcher;
  // Kinds of placed objects the content tables lack, logged once each.
  std::unordered_set<std::string> unknownObjectKinds;

  // ---- the pause menu and save-and-quit (Scene_GamePause.cpp) ----
  // Saves the whole world, leaves it (none of its stores writes at exit any
  // more) and shows the main menu's title page.
  void exitGame();

  // ---- helpers of the frame ----

 private:
  // A number of the player's record; 0 when missing.
  double playerNumber(std::string_view key) const;
  // The hotbar slots and the layer button under the pointer.
  void hitTestInterface();
  // What runs in every frame past the first load, paused or not.
  void runFrameTail();
};

}  // namespace scenes
