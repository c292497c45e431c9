#include "app/GlobalSave.h"

#include <algorithm>
#include <stdexcept>

#include "app/Base64.h"
#include "app/Language.h"
#include "app/Main.h"
#include "app/Textures.h"
#include "orvane/Image.h"
#include "orvane/LocalStorage.h"
#include "orvane/Log.h"
#include "orvane/platform/Application.h"
#include "orvane/platform/FileSystem.h"
#include "world/SavePaths.h"
#include "world/SaveReader.h"
#include "world/World.h"

using orvane::LocalStorage;
using orvane::Value;
using orvane::platform::FileSystem;

const Value GlobalSave::defaultSettings = Value::map({
    {"pixelLightingFactor", 1},
    {"blockBorders", true},
    {"particleQuality", 10},
    {"mouseBlockBehavior", 1},
    {"selectedLanguage", "en-US"},
    {"fpsLimit", 0},
});

namespace {

// A setting read from the store, kept only when the game offers it: these
// numbers size the light maps and the particle counts, so a value out of
// range in an edited file is not let through.
std::int32_t checkedSetting(const Value& settings, const char* key, std::int32_t fallback,
                            std::initializer_list<std::int32_t> allowed, std::int32_t low = 0, std::int32_t high = -1) {
  std::int32_t value = settings.get(key).toInt(0);
  bool ok = high >= low ? value >= low && value <= high
                        : std::find(allowed.begin(), allowed.end(), value) != allowed.end();
  if (ok) return value;
  ORVANE_LOG("Setting " + std::string(key) + " has the unusable value " + settings.get(key).toString() +
             "; using " + std::to_string(fallback));
  return fallback;
}

// The most bytes a folder name takes on the file systems the game keeps its
// saves on (NAME_MAX on Linux; Windows counts 255 UTF-16 units, no fewer for
// these ASCII names). A longer list entry names a folder that cannot exist:
// it could be neither opened nor deleted, and so never left the list.
constexpr std::size_t kMaxFolderNameBytes = 255;

// A name from the store as a log line quotes it: an edited file can hold one
// of any length, which would make a line of that length.
std::string quotedName(const std::string& name) {
  constexpr std::size_t kQuoted = 64;
  if (name.size() <= kQuoted) return name;
  std::size_t cut = kQuoted;
  // Not inside a character's bytes.
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut) + "... (" + std::to_string(name.size()) + " bytes)";
}

// The store's value under key as a map: a value of another kind is logged,
// the file is moved aside (kept for the player to look at; the store writes
// a fresh one later), and an empty map takes its place. Returns whether a
// value was lost (an absent one is not).
bool ensureMap(LocalStorage& store, const char* key, bool& movedAside) {
  Value value = store.data.get(key);
  if (value.isMap()) return false;
  const bool lost = !value.isNull();
  if (lost) {
    const std::string what = "The settings file holds a \"" + std::string(key) + "\" that is not a map; using defaults";
    if (movedAside) {
      ORVANE_LOG(what);
    } else {
      try {
        const std::string moved = store.moveAside();
        ORVANE_LOG(moved.empty() ? what : "Warning! " + what + "; the file is kept as " + moved);
      } catch (const std::exception& error) {
        ORVANE_LOG(what + ". Cannot move the settings file aside: " + error.what());
      }
    }
    movedAside = true;
  }
  store.data.set(key, Value::map());
  return lost;
}

// unreadable tells whether a settings file was there and could not be read
// (a missing one is a first start). Whatever stands at the file's place and
// cannot be read is moved aside by the store, which says so.
std::shared_ptr<LocalStorage> openStore(bool& unreadable) {
  unreadable = true;
  try {
    auto store = std::make_shared<LocalStorage>(SavePaths::settingsName(), SavePaths::gameFolder());
    unreadable = store->lastLoad() == LocalStorage::LoadResult::MovedAside;
    return store;
  } catch (const std::exception& error) {
    // Not even moved out of the way: nothing may be written over it.
    ORVANE_LOG(std::string("Settings cannot be kept this time: ") + error.what());
  }
  return nullptr;
}

}  // namespace

// --- SaveList ---------------------------------------------------------------

std::shared_ptr<SaveFileMeta> GlobalSave::SaveList::find(std::string_view name) const {
  for (const Entry& entry : entries_) {
    if (entry.first == name) return entry.second;
  }
  return nullptr;
}

void GlobalSave::SaveList::set(const std::string& name, std::shared_ptr<SaveFileMeta> meta) {
  for (Entry& entry : entries_) {
    if (entry.first == name) {
      entry.second = std::move(meta);
      return;
    }
  }
  entries_.emplace_back(name, std::move(meta));
}

bool GlobalSave::SaveList::remove(std::string_view name) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == name; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

// --- settings ---------------------------------------------------------------

void GlobalSave::loadSettings() {
  bool unreadable = false;
  localStorage = openStore(unreadable);
  if (!localStorage) {
    // No store at all: defaults, English, and nothing is written.
    applyFrameRate();
    Language::loadEnglish();
    addWorldsFromFolder(true);
    return;
  }
  restore(*localStorage, unreadable);
}

void GlobalSave::restore(LocalStorage& store, bool unreadable) {
  bool movedAside = false;
  const bool listLost = ensureMap(store, "saveList", movedAside) || unreadable;
  ensureMap(store, "settings", movedAside);
  restoreSaveList(store);
  addWorldsFromFolder(listLost);

  Value settings = getSettings();
  pixelLightingFactor = checkedSetting(settings, "pixelLightingFactor", 1, {1, 4, 8, 16});
  particleQuality = checkedSetting(settings, "particleQuality", 10, {}, 1, 10);
  mouseBlockBehavior = checkedSetting(settings, "mouseBlockBehavior", 1, {1, 2, 3});
  Value borders = settings.get("blockBorders");
  blockBorders = !borders.isNull() && !(borders.isBool() && !borders.toBool()) &&
                 !(borders.isNumber() && borders.toNumber() == 0);
  fpsLimit = checkedSetting(settings, "fpsLimit", 0, {}, 0, 1000);
  applyFrameRate();

  std::string language = settings.get("selectedLanguage").toString();
  if (Language::languageMap.count(language) != 0) {
    Language::loadByCode(language);
  } else {
    ORVANE_LOG("Language " + language + " is not found");
    Language::loadEnglish();
  }

  if (!settings.get("texturePack").isNull()) restoreTexturePack(settings);
}

void GlobalSave::restoreSaveList(LocalStorage& store) {
  saveList.clear();
  SaveReader reader;
  // Only what was taken goes back into the store: its exit save would
  // otherwise write the refused entries again at every start. The file as
  // it stood keeps them.
  Value taken = Value::map();
  for (const auto& [name, record] : store.data.get("saveList").asMap()) {
    // The name becomes a folder name when the world is opened or deleted.
    if (!World::isSafeSaveName(name) || name.size() > kMaxFolderNameBytes) {
      reader.countOne();
      ORVANE_LOG("Warning! World list entry refused, not a storage name: \"" + quotedName(name) + "\"");
      continue;
    }
    if (!record.isMap()) {
      reader.countOne();
      ORVANE_LOG("Warning! World list entry refused, not a record: " + quotedName(name));
      continue;
    }
    saveList.set(name, SaveFileMeta::read(reader, name, record));
    taken.set(name, record);
  }
  // Before anything is saved: the list written next holds what was read.
  if (reader.warnings() > 0) SaveReader::keepAsItStood(store);
  store.data.set("saveList", taken);
  updateSaveList();
}

void GlobalSave::addWorldsFromFolder(bool listLost) {
  // The worlds' folders outlive their list entries (a damaged or deleted
  // settings file, an entry edited into something else); without this,
  // nothing in the game would lead back to them.
  std::vector<std::string> found;
  std::size_t leftOut = 0;
  std::string folder;
  try {
    folder = LocalStorage::validatePath(SavePaths::savesFolder());
    std::vector<std::string> names;
    if (FileSystem::isDirectory(folder)) names = FileSystem::list(folder);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      // Folder names are outside input too: only a name the menu could have
      // made becomes a path.
      if (!World::isSafeSaveName(name) || saveList.has(name) || !FileSystem::isDirectory(folder + "/" + name)) {
        continue;
      }
      try {
        // Read, never opened: nothing is written into the world's folder.
        std::optional<Value> data = LocalStorage::peek(SavePaths::dataFile(name), "/");
        if (!data) continue;
        // A world that could not be opened would only stand on the list.
        if (!World::holdsWorld(*data)) {
          ++leftOut;
          continue;
        }
        const std::int32_t seed = SaveReader::wholeNumber(data->get("seed")).value_or(0);
        const double time = FileSystem::modificationTime(LocalStorage::validatePath(SavePaths::dataFile(name)));
        // Both versions the game's own: an entry without the last one can
        // never be opened.
        saveList.set(name, std::make_shared<SaveFileMeta>(Value::map({{"date", Value::rawDouble(time)},
                                                                        {"dateCreated", Value::rawDouble(time)},
                                                                        {"createdVersion", Main::VERSION},
                                                                        {"lastOpenedVersion", Main::VERSION},
                                                                        {"name", name},
                                                                        {"visibleName", name},
                                                                        {"type", World::gameModeOf(*data)},
                                                                        {"seed", seed}})));
        found.push_back(name);
      } catch (const std::exception&) {
        ++leftOut;
      }
    }
  } catch (const std::exception& error) {
    ORVANE_LOG((listLost ? std::string("The world list could not be read, nor rebuilt from the saves folder: ")
                         : std::string("The saves folder could not be searched for worlds missing from the list: ")) +
               error.what());
    return;
  }
  // A list that was read and missed nothing is the usual start: no line.
  if (!listLost && found.empty()) return;
  std::string names;
  for (const std::string& name : found) names += (names.empty() ? "" : ", ") + name;
  ORVANE_LOG((listLost ? "The world list could not be read; rebuilt it from " + folder + ": "
                       : "Worlds missing from the world list were added back from " + folder + ": ") +
             std::to_string(found.size()) + " found" + (names.empty() ? "" : " (" + names + ")") +
             (leftOut == 0 ? "" : ", " + std::to_string(leftOut) + " left out that cannot be opened"));
  updateSaveList();
  // At once: a settings file that is missing or damaged at the next start
  // would not bring them back.
  if (!found.empty()) saveSaveList();
}

void GlobalSave::restoreTexturePack(const Value& settings) {
  try {
    Value stored = settings.get("texturePack");
    if (!stored.isString()) throw std::runtime_error("the stored pack is not text");
    const std::string& text = stored.asString();
    // Size first: the text decides how many bytes it would write.
    if (text.size() % 4 != 0 || Base64::decodedLength(text) != kTexturePackBytes) {
      throw std::runtime_error("the stored pack is not " + std::to_string(kTexturePackWidth) + " by " +
                               std::to_string(kTexturePackHeight) + " pixels");
    }
    std::optional<std::vector<std::uint8_t>> pixels = Base64::decode(text);
    if (!pixels || pixels->size() != kTexturePackBytes) throw std::runtime_error("the stored pack is not Base64");
    auto image = std::make_shared<orvane::Image>(kTexturePackWidth, kTexturePackHeight, 0);
    image->setPixels(*pixels);
    Textures::inputTextures["textures.png"] = image;
  } catch (const std::exception& error) {
    ORVANE_LOG(std::string("Failed to load texture pack from settings.") + "," + error.what());
    settings.set("texturePack", Value());
  }
}

Value GlobalSave::getSettings() {
  Value settings;
  if (localStorage) {
    settings = localStorage->data.get("settings");
    if (!settings.isMap()) {
      settings = Value::map();
      localStorage->data.set("settings", settings);
    }
  } else {
    settings = Value::map();
  }
  for (const auto& [key, value] : defaultSettings.asMap()) {
    if (settings.get(key).isNull()) settings.set(key, value);
  }
  return settings;
}

void GlobalSave::saveSettings() {
  Value settings = getSettings();
  settings.set("pixelLightingFactor", pixelLightingFactor);
  settings.set("blockBorders", blockBorders);
  settings.set("particleQuality", particleQuality);
  settings.set("mouseBlockBehavior", mouseBlockBehavior);
  settings.set("selectedLanguage", selectedLanguage);
  settings.set("fpsLimit", fpsLimit);
  saveStore("The settings");
}

void GlobalSave::saveTexturePack(const std::shared_ptr<orvane::Image>& image) {
  Value settings = getSettings();
  if (image) {
    std::vector<std::uint8_t> pixels = image->getPixels();
    settings.set("texturePack", Base64::encode(pixels));
  } else {
    settings.set("texturePack", Value());
  }
  saveStore("The texture pack");
}

void GlobalSave::setFpsLimit(std::int32_t limit) {
  fpsLimit = limit;
  applyFrameRate();
}

void GlobalSave::applyFrameRate() {
  orvane::platform::Application* app = orvane::platform::Application::current();
  if (app && app->window()) app->window()->setFrameRate(fpsLimit == 0 ? 144 : fpsLimit);
}

// --- world list ---------------------------------------------------------------

void GlobalSave::saveSaveList() {
  Value list = Value::map();
  for (const auto& [name, meta] : saveList) list.set(name, meta->serialize());
  if (!localStorage) return;
  localStorage->data.set("saveList", list);
  saveStore("The world list");
}

void GlobalSave::saveStore(std::string_view what) {
  if (!localStorage) return;
  // A full disk or a storage folder turned read-only must not end the game,
  // at its start or in its menus: what was to be written stays in the
  // store's memory, and the next save of the store, or the one at exit,
  // writes it.
  try {
    localStorage->save();
  } catch (const std::exception& error) {
    ORVANE_LOG(std::string(what) + " could not be saved now; it is kept and saved again later: " + error.what());
  }
}

void GlobalSave::updateSaveList() {
  organizedSaveList.clear();
  for (const auto& entry : saveList) organizedSaveList.push_back(entry.first);
  std::stable_sort(organizedSaveList.begin(), organizedSaveList.end(), [](const std::string& a, const std::string& b) {
    auto metaA = saveList.find(a);
    auto metaB = saveList.find(b);
    if (!metaA) return false;
    if (!metaB) return true;
    return metaA->date > metaB->date;
  });
}

void GlobalSave::reset() {
  localStorage.reset();
  pixelLightingFactor = 1;
  blockBorders = true;
  particleQuality = 10;
  mouseBlockBehavior = 1;
  selectedLanguage = "en-US";
  fpsLimit = 0;
  saveList.clear();
  organizedSaveList.clear();
}
