// Starting worlds from the menu: a new world through the loading scene, a
// saved one straight into the game scene.
#include <chrono>
#include <exception>
#include <optional>

#include "app/GlobalSave.h"
#include "app/Main.h"
#include "app/SaveFileMeta.h"
#include "content/Inventory.h"
#include "orvane/LocalStorage.h"
#include "orvane/Log.h"
#include "orvane/platform/FileSystem.h"
#include "scenes/Scene_Game.h"
#include "scenes/Scene_MainMenu.h"
#include "scenes/WorldNaming.h"
#include "world/SavePaths.h"
#include "world/World.h"

namespace scenes {
namespace {

// Milliseconds since the Unix epoch by the system clock, as a double, stamped both as a new
// world's creation date and as the last-opened date in the save list.
double nowMilliseconds() {
  using namespace std::chrono;
  return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// The world being played before is left when another one starts.
void replaceCurrentGame(const std::shared_ptr<World>& world) {
  // Only a different world is closed, so handing in the world that is already current leaves it
  // open.
  if (World::currentGame && World::currentGame != world) World::currentGame->close();
  World::currentGame = world;
}

}  // namespace

// Returns false, and the page stays as it is, when no name was entered, no storage folder exists,
// no free storage name is found or the data file cannot be made; on success the world is listed,
// started through startGame, and a fresh seed text is rolled.
bool Scene_MainMenu::newWorld(const std::string& gameMode) {
  if (!newWorldName) return false;
  // An empty seed field gets a random seed text; seedOf turns it into the integer written to both
  // the data file and the list entry.
  if (!newWorldSeed) newWorldSeed = WorldNaming::randomSeedText();
  const std::int32_t seed = WorldNaming::seedOf(*newWorldSeed);
  if (!orvane::platform::FileSystem::storageFolder()) {
    // The player was told at the start; the page stays, as for a name that
    // cannot be used.
    ORVANE_LOG("Error: no world can be created without a storage folder: " +
               orvane::platform::FileSystem::storageFolderProblem());
    return false;
  }
  // The storage name can differ from the typed name, which is kept apart as visibleName in the
  // list entry.
  std::optional<std::string> name = WorldNaming::freeStorageName(*newWorldName);
  if (!name) return false;
  saveName = *name;
  // A cleared loadWorld sends startGame down its new-world branch.
  loadWorld = false;

  std::shared_ptr<orvane::LocalStorage> store;
  try {
    store = std::make_shared<orvane::LocalStorage>(SavePaths::dataFile(saveName), "/");
  } catch (const std::exception& error) {
    ORVANE_LOG("Error: world " + saveName + " could not be created: " + error.what());
    return false;
  }
  // The seed and the starting inventory go into the data file before the world is built; startGame
  // reads the seed back from it.
  store->data.set("seed", seed);
  orvane::Value inventory = orvane::Value::array();
  for (const Item& item : Inventory::resetInventory()) inventory.push(item.serialize());
  store->data.set("inventory", inventory);

  const double now = nowMilliseconds();
  // Both dates share one timestamp, and both version fields hold the running version.
  orvane::Value entry = orvane::Value::map({{"date", orvane::Value::rawDouble(now)},
                                            {"dateCreated", orvane::Value::rawDouble(now)},
                                            {"createdVersion", Main::VERSION},
                                            {"lastOpenedVersion", Main::VERSION},
                                            {"name", saveName},
                                            {"visibleName", *newWorldName},
                                            {"type", gameMode},
                                            {"seed", seed}});
  this->gameMode = gameMode;
  GlobalSave::saveList.set(saveName, std::make_shared<SaveFileMeta>(entry));
  // The list is written to disk before generation starts, so the world is already listed while it
  // generates.
  GlobalSave::saveSaveList();
  startGame(gameMode, store);
  newWorldSeed = WorldNaming::randomSeedText();
  return true;
}

// With loadWorld set, World::fromSave reads the world and plays it through callbacks; otherwise a
// new world is built from saveFile and shown through the loading scene. loadWorldClick calls it
// with no arguments.
void Scene_MainMenu::startGame(const std::string& gameMode, const std::shared_ptr<orvane::LocalStorage>& saveFile) {
  Main& main = *Main::Instance;
  if (loadWorld) {
    // What the list knows of the world opens it where its data file cannot
    // tell.
    World::Listing listed;
    // Without a list entry, the listing keeps its own default seed and mode.
    if (std::shared_ptr<SaveFileMeta> meta = GlobalSave::saveList.find(saveName)) {
      listed.seed = meta->seed;
      listed.gameMode = meta->type.value_or(listed.gameMode);
    }
    World::fromSave(
        saveName,
        [this, &main](std::shared_ptr<World> world) {
          replaceCurrentGame(world);
          main.playWorld(scene, world);
          showMenuScreen("main");
          if (std::shared_ptr<SaveFileMeta> meta = GlobalSave::saveList.find(saveName)) {
            meta->date = nowMilliseconds();
            meta->lastOpenedVersion = Main::VERSION;
            GlobalSave::saveSaveList();
          }
        },
        [this](const std::string& why) {
          openFailure = why;
          showMenuScreen(why.empty() ? "failLoad" : "cannotOpen");
        },
        listed);
    return;
  }
  // Without a data file a new world has nothing to be built from, so the start is dropped
  // silently.
  if (!saveFile) return;
  const std::string mode = gameMode.empty() ? "survival" : gameMode;
  // A missing seed reads as 0.
  const std::int32_t seed = saveFile->data.get("seed").toInt(0);
  ORVANE_LOG("Generating the new world " + saveName + " from the seed " + std::to_string(seed));
  replaceCurrentGame(World::fromNew(saveName, saveFile, seed, mode));
  main.showLoadingScene(scene);
  showMenuScreen("main");
}

void Scene_MainMenu::loadWorldClick(const std::string& name, const SaveFileMeta& meta, bool force) {
  toEdit = name;
  saveName = name;
  toEditN = shownName(meta.visibleName.value_or(name));
  // A world with no recorded last-opened version, or one last opened by a higher version number
  // than this build, goes to confirmLoadFuture first; force skips this check.
  if (!force && (!meta.lastOpenedVersion ||
                 Main::versionToNumber(*meta.lastOpenedVersion) > Main::versionToNumber(Main::VERSION))) {
    showMenuScreen("confirmLoadFuture");
    return;
  }
  loadWorld = true;
  startGame();
}

}  // namespace scenes
