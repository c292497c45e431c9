// Starting worlds from the menu: a new world through the loading scene, a
// saved one straight into the game scene.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>

#include "app/GlobalSave.h"
#include "app/Main.h"
#include "app/SaveFileMeta.h"
#include "content/Inventory.h"
#include "orvane/LocalStorage.h"
#include "orvane/Log.h"
#include "orvane/Random.h"
#include "scenes/Scene_Game.h"
#include "scenes/Scene_MainMenu.h"
#include "world/World.h"

namespace scenes {
namespace {

double nowMilliseconds() {
  using namespace std::chrono;
  return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

std::string randomSeedText() { return std::to_string(static_cast<std::int64_t>(std::floor(orvane::Random::next() * 100000000))); }

// The decimal number the text starts with (0 when it starts with none),
// kept within 32 bits.
std::int32_t seedOf(const std::string& text) {
  std::int64_t value = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (begin != end && *begin == '+') ++begin;
  auto [ptr, error] = std::from_chars(begin, end, value);
  if (error == std::errc::result_out_of_range) return *begin == '-' ? std::numeric_limits<std::int32_t>::min()
                                                                     : std::numeric_limits<std::int32_t>::max();
  if (error != std::errc()) return 0;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Every character whose upper-case form is not A to Z or 0 to 9 becomes "_".
std::string storageName(std::string name) {
  for (char& c : name) {
    char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (!((upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9'))) c = '_';
  }
  return name;
}

bool nameTaken(const std::string& name) {
  for (const auto& [key, meta] : GlobalSave::saveList) {
    if (meta && meta->name && *meta->name == name) return true;
  }
  return false;
}

// The world being played before is left when another one starts.
void replaceCurrentGame(const std::shared_ptr<World>& world) {
  if (World::currentGame && World::currentGame != world) World::currentGame->close();
  World::currentGame = world;
}

}  // namespace

void Scene_MainMenu::playClickWorld() {
  if (std::shared_ptr<SaveFileMeta> meta = GlobalSave::saveList.find(kClickWorld)) {
    loadWorldClick(kClickWorld, *meta);
    return;
  }
  newWorldName = kClickWorld;
  newWorld("survival");
}

bool Scene_MainMenu::newWorld(const std::string& gameMode) {
  if (!newWorldName) return false;
  if (!newWorldSeed) newWorldSeed = randomSeedText();
  const std::int32_t seed = seedOf(*newWorldSeed);
  saveName = storageName(*newWorldName);
  if (nameTaken(saveName)) {
    std::int32_t n = 1;
    while (n <= 49 && nameTaken(saveName + std::to_string(n))) ++n;
    if (n > 49) return false;
    saveName += std::to_string(n);
  }
  loadWorld = false;

  std::shared_ptr<orvane::LocalStorage> store;
  try {
    store = std::make_shared<orvane::LocalStorage>("/Stonewick2/saves/" + saveName + "/data", "/");
  } catch (const std::exception& error) {
    ORVANE_LOG("Error: world " + saveName + " could not be created: " + error.what());
    return false;
  }
  store->data.set("seed", seed);
  orvane::Value inventory = orvane::Value::array();
  for (const Item& item : Inventory::resetInventory()) inventory.push(item.serialize());
  store->data.set("inventory", inventory);

  const double now = nowMilliseconds();
  orvane::Value entry = orvane::Value::map({{"date", orvane::Value::rawDouble(now)},
                                            {"dateCreated", orvane::Value::rawDouble(now)},
                                            {"createdVersion", Main::VERSION},
                                            {"lastOpenedVersion", Main::VERSION},
                                            {"name", saveName},
                                            {"visibleName", *newWorldName},
                                            {"type", gameMode},
                                            {"seed", seed}});
  GlobalSave::saveList.set(saveName, std::make_shared<SaveFileMeta>(entry));
  GlobalSave::saveSaveList();
  startGame(gameMode, store);
  newWorldSeed = randomSeedText();
  return true;
}

void Scene_MainMenu::startGame(const std::string& gameMode, const std::shared_ptr<orvane::LocalStorage>& saveFile) {
  Main& main = *Main::Instance;
  if (loadWorld) {
    World::fromSave(
        saveName,
        [this, &main](std::shared_ptr<World> world) {
          replaceCurrentGame(world);
          main.playWorld(scene, world);
          menuFrame = "main";
          if (std::shared_ptr<SaveFileMeta> meta = GlobalSave::saveList.find(saveName)) {
            meta->date = nowMilliseconds();
            meta->lastOpenedVersion = Main::VERSION;
            GlobalSave::saveSaveList();
          }
        },
        [] { menuFrame = "failLoad"; });
    return;
  }
  if (!saveFile) return;
  const std::string mode = gameMode.empty() ? "survival" : gameMode;
  const std::int32_t seed = saveFile->data.get("seed").toInt(0);
  ORVANE_LOG("Generating the new world " + saveName + " from the seed " + std::to_string(seed));
  replaceCurrentGame(World::fromNew(saveName, saveFile, seed, mode));
  main.showLoadingScene(scene);
  menuFrame = "main";
}

void Scene_MainMenu::loadWorldClick(const std::string& name, const SaveFileMeta& meta, bool force) {
  saveName = name;
  if (!force && (!meta.lastOpenedVersion ||
                 Main::versionToNumber(*meta.lastOpenedVersion) > Main::versionToNumber(Main::VERSION))) {
    menuFrame = "confirmLoadFuture";
    return;
  }
  loadWorld = true;
  startGame();
}

}  // namespace scenes
