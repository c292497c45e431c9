#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/SaveFileMeta.h"
#include "orvane/Value.h"

namespace orvane {
class Image;
class LocalStorage;
}  // namespace orvane

// The player's settings and the world list, kept together in the store
// "Settings" in the folder "Stonewick2" and restored at start: the six
// settings, the frame-rate limit applied to the window, the selected language
// and a texture pack chosen earlier.
//
// The store is outside input (it can be edited or shared): a file that cannot
// be read, a "settings" or "saveList" value that is not a map, a setting out
// of its range, a world name that could not be a folder name (one with other
// characters than the world menu makes, or longer than a folder name may be)
// and a stored texture pack of the wrong size are each logged and replaced by
// the default; the start goes on. A world whose folder is in the saves folder
// but whose entry is not on the list (the list lost that way, the file
// deleted, the entry not a record) is added back from its folder. The world
// list is read as the world's own files are (SaveReader): each entry refused
// and each value put right is one "Warning!" line, and a file that reading
// changed is kept as it stood beside it before anything is written.
class GlobalSave {
 public:
  GlobalSave() = delete;

  // World name to record, in insertion order (the order the store keeps).
  class SaveList {
   public:
    using Entry = std::pair<std::string, std::shared_ptr<SaveFileMeta>>;
    std::shared_ptr<SaveFileMeta> find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }
    void set(const std::string& name, std::shared_ptr<SaveFileMeta> meta);
    bool remove(std::string_view name);
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

   private:
    std::vector<Entry> entries_;
  };

  // Null until loadSettings has opened it (and when it could not be opened
  // at all, in which case nothing is saved).
  static inline std::shared_ptr<orvane::LocalStorage> localStorage;
  static inline std::int32_t pixelLightingFactor = 1;  // 1, 4, 8 or 16
  static inline bool blockBorders = true;
  static inline std::int32_t particleQuality = 10;    // 10, 5 or 1
  static inline std::int32_t mouseBlockBehavior = 1;  // 1, 2 or 3
  static inline std::string selectedLanguage = "en-US";
  static inline std::int32_t fpsLimit = 0;  // 0 means 144
  // The six settings' defaults, in stored order.
  static const orvane::Value defaultSettings;
  static inline SaveList saveList;
  // World names, most recently opened first.
  static inline std::vector<std::string> organizedSaveList;

  // The texture pack's size; the store keeps its raw pixels, 4 bytes each.
  static constexpr std::int32_t kTexturePackWidth = 512;
  static constexpr std::int32_t kTexturePackHeight = 256;
  static constexpr std::size_t kTexturePackBytes = std::size_t{512} * 256 * 4;

  // The saves below never throw: a store that cannot be written is logged
  // in one line and keeps what it holds for its next save.
  static void loadSettings();
  // The store's "settings" map (not a copy) with every missing setting
  // filled in from the defaults.
  static orvane::Value getSettings();
  static void saveSettings();
  // Stores the pack's pixels, or clears the stored pack for null, and saves.
  static void saveTexturePack(const std::shared_ptr<orvane::Image>& image);
  // Sets the window's frame rate at once; does not save.
  static void setFpsLimit(std::int32_t limit);

  static void saveSaveList();
  static void updateSaveList();

  // Puts every static back to its value before the store was read (tests).
  static void reset();

 private:
  // unreadable: the store's file was there and could not be read.
  static void restore(orvane::LocalStorage& store, bool unreadable);
  // The entries that are records under names that may be folder names, each
  // read by SaveFileMeta::read; the store keeps only those, put right.
  static void restoreSaveList(orvane::LocalStorage& store);
  // Every world in the saves folder that the list does not hold, whose data
  // file reads and holds a player, goes on the list as the menu would have
  // made its entry, and the list is saved at once; a save that fails is
  // logged and the start goes on. The worlds' folders are only read.
  // listLost: the stored list could not be read at all, and the log says so
  // even when no world was found.
  static void addWorldsFromFolder(bool listLost);
  static void restoreTexturePack(const orvane::Value& settings);
  // Writes the store; what means what the write was for, in the log line
  // of a failure.
  static void saveStore(std::string_view what);
  static void applyFrameRate();
};
