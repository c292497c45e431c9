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
#include "scenes/PlayReport.h"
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
// particles (Scene_GameParticles.cpp), the player's body (Scene_GamePlayer.cpp),
// the cursor's block (Scene_GameInteraction.cpp), placed objects
// (Scene_GameObjects.cpp), drops (Scene_GameDrops.cpp), block rules and
// timers (Scene_GameRules.cpp, Scene_GameTimers.cpp), the HUD, inventory and
// panels (Scene_GameHUD.cpp, Scene_GameInventory.cpp, Scene_GameCrafting.cpp,
// Scene_GameContainers.cpp) and the pause menu (Scene_GamePause.cpp).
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
  // The column and row of the block under the pointer, as the view shows it now.
  std::array<std::int32_t, 2> cellUnderPointer() const;
  // The column of the player's feet and the row they stand in, which the
  // hand's reach is reckoned from. Feet that stand on a block sink a little
  // into its top, so the row is the one above the block stood on.
  std::array<std::int32_t, 2> playerCell() const;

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
  // Moves a player stuck inside solid cells to the nearest place where it
  // stands, or else fits, with a log line from where to where; a player in
  // noclip or asleep in a bed stays. False while the cells around the player
  // are not all generated yet: the test waits for them.
  bool placePlayerWhereItFits();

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
  // One step of a drop. Returns false when the step left it where it was,
  // falling no faster, and took none of it: every further step of the frame
  // would do the same, at a cost a heap of thousands makes felt.
  bool dropPhysics(const std::string& id, WorldChunk* chunk);
  void objectPhysics(const std::string& id, WorldChunk* chunk);
  void checkBlock(std::int32_t x, std::int32_t y);
  void runTimers();
  void renderGUI();
  void renderPauseMenu();
  // Draws one stack's icon with the given transform into a pool, tinted by
  // a colour 0xAARRGGBB when one is given.
  void renderItem(const Item& item, const orvane::Matrix4& matrix, orvane::QuadPoolEntity& pool,
                  std::optional<std::uint32_t> tint = std::nullopt);
  // Opens (or, for the same screen, closes) an inventory screen; no type
  // means the main inventory.
  void showInventory(std::optional<INVENTORY_TYPE> type, const std::string& id);
  // Closes the open screen, which puts down what it holds: the crafting
  // stacks and the stack in hand fall at the player. Every way out of a
  // world runs it before the world is saved, or the save would lack them.
  void putAwayOpenScreen();

  // ---- dropped items, the inventory screens and the HUD ----
  // (Scene_GameDrops.cpp, Scene_GameInventory.cpp, Scene_GameHUD.cpp)
  // One record of the debug overlay's statistics graph, summed over a few
  // frames.
  struct FrameStats {
    double fps = 0;  // frame milliseconds / 100
    double steps = 0;
    double lightsUpdated = 0;
  };
  // Puts a stack {type, count, data} into the inventory (only into `slot`
  // when one is given) and answers the count that did not fit.
  std::int32_t addToInventory(const orvane::Value& item, std::int32_t slot = -1);
  // Takes an entity out of its chunk, its region and the world.
  void removeEntity(const std::string& type = "drop", const std::string& id = "drop");
  // Sets one field of an entity record and queues its chunk for saving.
  void updateEntity(const std::string& type = "drop", const std::string& id = "drop", const std::string& key = "x",
                    const orvane::Value& value = {});
  static std::string capFirst(std::string_view text);
  void renderSmallInventory();
  void renderBar(orvane::QuadPoolEntity& pool, const std::string& direction = "horizontal",
                 const std::string& icon = "heart", double value = 100, double max = 100, std::int32_t x = 0,
                 std::int32_t y = 0, bool centred = false, double scale = 1);
  void renderInventory();
  // One stack with its count and wear bar; a null pool means uiEntity.
  void renderInventorySlot(const Item& item, std::int32_t x, std::int32_t y, const std::string& id,
                           orvane::QuadPoolEntity* pool = nullptr, std::int32_t layer = 22);
  // The mouse on slot `index` of a list drawn at (x, y). `container` is the
  // chest or campfire record the list belongs to, null otherwise.
  void handleInventoryMouse(std::int32_t x, std::int32_t y, std::vector<Item>& list, std::int32_t index,
                            const orvane::Value& container = {});
  // The same for a list kept in a record (an array of stored items).
  void handleInventoryMouse(std::int32_t x, std::int32_t y, const orvane::Value& list, std::int32_t index,
                            const orvane::Value& container = {});
  static bool sameItems(const Item& a, const Item& b);
  // The atlas texture of a stack's icon: its kind's itemTexture, else its type.
  static std::string itemTexture(const Item& item);
  static std::int32_t getStackSize(std::string_view type);
  // A stack at count 0 or below, or of "air", becomes a fresh empty item.
  static void normalizeStack(Item& item);
  // The screen's own panel below the inventory panel.
  void renderInventoryPanels();
  // The slot rules of the hand against one stack; true when either changed.
  bool applyMouseToSlot(Item& slot);
  // Has the region of a chest or campfire record write its file again.
  void markContainerForSaving(const orvane::Value& container);
  // One interface texture at its own size times scale, its top-left corner
  // at (x, y); a null pool means uiEntity.
  void drawUI(std::string_view texture, double x, double y, orvane::QuadPoolEntity* pool = nullptr,
              double scale = 1);
  void renderDebugOverlay();
  // Texture and colour faults already logged, so each shows once.
  std::unordered_set<std::string> reportedDrawFaults;

  std::shared_ptr<World> world;
  std::shared_ptr<Scene_Sky> sky;
  double camX = 0;
  double camY = 0;
  double screenZoom = 1.0;
  CurrentInventory currentInventory;
  DraggingItem draggingItem;
  std::int32_t creativeInventoryPage = 0;
  bool paused = false;
  // Why the last save and quit could not save the world (the words of its
  // first fault): the pause page tells the player so until the game is
  // paused anew.
  std::optional<std::string> saveFailure;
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
  // Whether placePlayerWhereItFits has done its one test of this play: the
  // player is not stepped before.
  bool playerPlaceChecked = false;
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
  // Newest first.
  std::vector<FrameStats> fpsStats;
  std::string tooltip;
  std::vector<Item> inCrafting;
  PlayReport playReport;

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

  // ---- the panels of each screen (Scene_GameCrafting.cpp, Scene_GameContainers.cpp) ----
  // One recipe entry met: the stack of inCrafting that met it and how many
  // of it the entry asks for.
  struct CraftingUse {
    std::size_t stack = 0;
    std::int32_t count = 0;
  };
  // A recipe the crafting area satisfies: its place in the recipe list and
  // what meets each of its entries, in entry order.
  struct CraftableRecipe {
    std::size_t recipe = 0;
    std::vector<CraftingUse> uses;
  };
  // The recipes whose outputs the crafting area shows now, in recipe order.
  std::vector<CraftableRecipe> craftableRecipes() const;
  // Puts the recipe's output into the hand and, outside creative mode, takes
  // the ingredients from the stacks that met it; false when the hand cannot
  // take the output.
  bool takeCraftingOutput(const CraftableRecipe& craftable);
  void renderTrash();
  void renderCraftingPanel();
  void renderCreativeList();
  void renderChestPanel();
  void renderCampfirePanel();
  // A panel's title: the language text with its first letter capitalised.
  void drawPanelTitle(const std::string& key, double x, double y);
  // A slot's active square: 32 by 32 pixels right of and below (x, y), its
  // left and top edges excluded.
  static bool pointerInSlot(std::int32_t x, std::int32_t y);

  // ---- the pause menu and save-and-quit (Scene_GamePause.cpp) ----
  // Leaves the world and shows the main menu's title page; when the world
  // cannot be saved, stays in it, paused, and keeps why in saveFailure.
  void exitGame();
  // Leaves a world not left yet: what the open screen holds is put away,
  // and the world saved and closed (saveAndClose). A world left already is
  // not touched: the menus may since have deleted its files. Returns why
  // the save failed; the world is then still open.
  std::optional<std::string> leaveWorld();
  // Saves the whole world, its files on disk when it returns, and closes it
  // (none of its stores writes at exit any more) once all of them are.
  // Returns why the save failed: the world then stays open with all it
  // holds, for another try.
  static std::optional<std::string> saveAndClose(World& world);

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
