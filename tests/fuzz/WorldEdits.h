#pragma once

// The edits of the world edit target (WorldEditFuzz.cpp): a world's files as
// maps, the places in them a player could open in an editor, and what an
// edit does there. An input names its edits with its bytes; the table rows
// below are in the order the bytes pick them, so the seeds keep their meaning
// only while rows are added at the end.

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "orvane/LocalStorage.h"
#include "orvane/SerializationLeftOut.h"
#include "orvane/SerializationLimits.h"
#include "orvane/Serializer.h"
#include "orvane/Unserializer.h"
#include "app/Main.h"
#include "content/Inventory.h"
#include "world/SavePaths.h"

namespace world_edit {

using orvane::Value;

inline std::string regionPath(std::int32_t rx) { return "region" + std::to_string(rx); }

// The input's bytes, read one at a time; past the end they read as 0.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t next() {
    ++taken_;
    return size_ ? (--size_, *data_++) : 0;
  }
  // One of n choices (n > 0).
  std::size_t pick(std::size_t n) {
    if (choices_) choices_->push_back(n);
    return next() % n;
  }
  // How many bytes were asked for, past the end included.
  std::size_t taken() const { return taken_; }
  // Writing seeds: how many choices each pick had, in order.
  void tellChoices(std::vector<std::size_t>* to) { choices_ = to; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t taken_ = 0;
  std::vector<std::size_t>* choices_ = nullptr;
};

// ---------------------------------------------------------------------------
// Integers the game never writes: the serialization text writes an integer
// as "i<digits>", and a value can hold no more than 32 bits of it. An edit
// puts a marker number in the map, and the text written gets the digits in
// its place.

struct LongInteger {
  double marker;
  const char* digits;
};
inline const LongInteger kLongIntegers[] = {{1234567.890625, "3000000000"},
                                            {-1234567.890625, "-100000000000000000000"}};

inline std::string withLongIntegers(std::string text) {
  for (const LongInteger& big : kLongIntegers) {
    const std::string marker = orvane::Serializer::write(Value(big.marker));
    const std::string digits = std::string("i") + big.digits;
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + digits.size())) {
      text.replace(at, marker.size(), digits);
    }
  }
  return text;
}

// ---------------------------------------------------------------------------
// Texts no writer leaves. A chunk key the text gives twice: the map model
// holds a key once, so the text is written with two marker keys in the key's
// place, and each marker's text then becomes the key's. A file cut short:
// the text up to a byte the input picks.

inline const char* const kRepeatMarker = "zzrepeat";

struct Repeat {
  enum class Kind {
    AsItStandsThenEmpty,      // the record, then an empty chunk's
    UnreadableThenAsItStands, // a text the game never writes, then the record
    NeitherReadable,          // two texts the game never writes
  };
  std::int32_t region;
  std::string column;
  std::string chunk;  // empty: the whole column is given twice
  Kind kind;
};

// An empty chunk, as the game writes one.
inline Value emptyChunk() { return Value::map({{"r", Value::array()}, {"b", {}}, {"l", {}}, {"e", {}}}); }

// The two values the text gives under the key, of what stands there.
inline std::pair<Value, Value> repeatedValues(const Repeat& repeat, const Value& standing) {
  switch (repeat.kind) {
    case Repeat::Kind::AsItStandsThenEmpty: {
      if (!repeat.chunk.empty() || !standing.isMap()) return {standing, emptyChunk()};
      Value column = Value::map();
      for (const std::string& key : standing.asMap().keys()) column.set(key, emptyChunk());
      return {standing, column};
    }
    case Repeat::Kind::UnreadableThenAsItStands: return {Value("edited"), standing};
    case Repeat::Kind::NeitherReadable: return {Value("edited"), Value(7)};
  }
  return {standing, standing};
}

// The region's map with every repeat's key in it twice, under marker keys
// in its place, and the markers' texts and the key each stands for.
inline Value withRepeatMarkers(const Value& region, const std::vector<Repeat>& repeats, std::int32_t rx,
                               std::vector<std::pair<std::string, std::string>>& markers) {
  Value copy = region.clone();
  for (const Repeat& repeat : repeats) {
    if (repeat.region != rx) continue;
    const Value chunks = copy.get("worldChunks");
    Value holder = repeat.chunk.empty() ? chunks : chunks.get(repeat.column);
    const std::string key = repeat.chunk.empty() ? repeat.column : repeat.chunk;
    if (!holder.isMap() || !holder.has(key)) continue;
    const auto [first, second] = repeatedValues(repeat, holder.get(key));
    Value rebuilt = Value::map();
    for (const std::string& k : holder.asMap().keys()) {
      if (k != key) {
        rebuilt.set(k, holder.get(k));
        continue;
      }
      for (const Value* v : {&first, &second}) {
        const std::string marker = kRepeatMarker + std::to_string(markers.size());
        markers.emplace_back(marker, key);
        rebuilt.set(marker, *v);
      }
    }
    if (repeat.chunk.empty()) {
      copy.set("worldChunks", rebuilt);
    } else {
      chunks.set(repeat.column, rebuilt);
    }
  }
  return copy;
}

inline std::string serializedText(const std::string& text) {
  return "y" + std::to_string(text.size()) + ":" + text;
}

inline std::string withRepeatedKeys(std::string text, const std::vector<std::pair<std::string, std::string>>& markers) {
  for (const auto& [marker, key] : markers) {
    const std::size_t at = text.find(serializedText(marker));
    if (at != std::string::npos) text.replace(at, serializedText(marker).size(), serializedText(key));
  }
  return text;
}

// ---------------------------------------------------------------------------
// Values nested deeper than the game ever writes one: the writer refuses
// them, so an edit puts a marker text in the map, and the text written gets
// that many lists around the marker's text in its place. The marker stays a
// text of the file, so that the texts the rest of the file refers to by
// their place in its string table are the same.

struct Nest {
  std::string marker;
  std::size_t levels;
};

inline std::string withNests(std::string text, const std::vector<Nest>& nests) {
  for (const Nest& nest : nests) {
    const std::string marker = serializedText(nest.marker);
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) continue;
    text.insert(at + marker.size(), nest.levels, 'h');
    text.insert(at, nest.levels, 'a');
  }
  return text;
}

// ---------------------------------------------------------------------------
// What stands at a file's place where no file does: a folder, a named pipe,
// a link that leads nowhere a file could be, or a file larger than any save.

enum class Special { FolderHoldingIt, Pipe, LinkToItself, LinkToDevice, LinkToFolder, TooLarge };

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Where a link to a device leads: read to its end, it has none.
inline constexpr const char* kDevice = "/dev/zero";
// Where a link to a folder leads: the world's own folder.
inline constexpr const char* kLinkedFolder = ".";

// ---------------------------------------------------------------------------
// The files of a world as maps: the data file and the region files by x,
// and the text each was written as; and the world list, the settings file
// with the world's entry in it, as the menu made it. The base world's maps
// are shared by every input and never changed: a region is copied the first
// time an edit reaches into it, and the others are written as the base's own
// text.

// The world's storage name: its folder, and its key in the world list.
inline constexpr const char* kWorld = "Inside_Rock";
// The world list's file, in the game's folder.
inline constexpr const char* kListFile = "Settings";

// When the menu made the world's entry, and when it dates it as the world
// is opened.
inline constexpr double kListed = 1.7e12, kOpened = 1.8e12;

struct BaseFiles {
  std::map<std::string, std::string> texts;
  Value data;
  std::map<std::int32_t, Value> regions;
  // The world's entry of the world list.
  Value listEntry;

  // Reads the files' texts, and makes the world's entry as the menu makes
  // it for a new world: the seed the world was made with, creative.
  void read() {
    for (const auto& [name, text] : texts) {
      if (name == "data") {
        data = orvane::Unserializer::read(text);
      } else if (auto rx = SavePaths::regionX(name)) {
        regions[*rx] = orvane::Unserializer::read(text);
      }
    }
    listEntry = Value::map({{"date", kListed},
                            {"dateCreated", kListed},
                            {"createdVersion", Main::VERSION},
                            {"lastOpenedVersion", Main::VERSION},
                            {"name", kWorld},
                            {"visibleName", "Inside Rock"},
                            {"type", "creative"},
                            {"seed", data.get("seed").toInt()}});
  }
};

// How a region's file also stands under another number: as a copy, as a
// second name of the same file (a hard link), or as a link to its name.
enum class Link { Copy, Hard, Symbolic };

class Files {
 public:
  explicit Files(const BaseFiles& base)
      : data(base.data.clone()),
        regions(base.regions),
        saveList(Value::map({{kWorld, base.listEntry.clone()}})),
        base_(base) {}

  // The world's entry of the world list, or null where an edit took it out,
  // renamed it or put something else in its place.
  Value entry() const {
    const Value held = saveList.get(kWorld);
    return held.isMap() ? held : Value();
  }

  // The region's map, this input's own copy from now on.
  Value own(std::int32_t rx) {
    auto found = regions.find(rx);
    if (found == regions.end()) return Value();
    if (owned_.insert(rx).second) found->second = found->second.clone();
    return found->second;
  }
  // A region file of this input's own (another region's copy, an edited
  // value), or none.
  void replace(std::int32_t rx, std::optional<Value> file) {
    owned_.insert(rx);
    if (file) {
      regions[rx] = *file;
    } else {
      regions.erase(rx);
    }
  }

  // Writes the files into the folder as the game writes a store's map, and
  // keeps the text of each for the kept copies to be compared with: then
  // the keys given twice, the files cut short, the byte order marks, and
  // what stands in a file's place instead; and the world list into its
  // file, the settings the game keeps beside it as they are.
  // A map that holds a long integer's or a nested value's marker is read
  // back from the text: the checks judge what the game reads, not the
  // marker (a value nested too deep read as missing).
  // A region file that also stands under another number as a link is the
  // same file there, edits and all; a link whose file an edit took out,
  // replaced, cut or marked on one side only is written as a file of its
  // own.
  void write(const std::string& folder, const std::string& listPath) {
    written.clear();
    specialTexts.clear();
    std::erase_if(links, [this](const auto& link) {
      const auto& [rx, to] = link;
      const auto mine = regions.find(rx), theirs = regions.find(to.region);
      const std::string names[] = {std::to_string(rx), std::to_string(to.region)};
      return mine == regions.end() || theirs == regions.end() || !mine->second.same(theirs->second) ||
             std::any_of(std::begin(names), std::end(names), [this](const std::string& name) {
               return cuts.count(name) || byteOrderMarks.count(name) || specials.count(name);
             });
    });
    if (!dataMissing) written["data"] = textOf(data);
    for (auto& [rx, region] : regions) {
      const std::string name = std::to_string(rx);
      std::optional<std::string> repeated;
      if (std::any_of(repeats.begin(), repeats.end(), [rx = rx](const Repeat& r) { return r.region == rx; })) {
        std::vector<std::pair<std::string, std::string>> markers;
        const Value marked = withRepeatMarkers(region, repeats, rx, markers);
        repeated = withRepeatedKeys(substituted(orvane::Serializer::write(marked)), markers);
      }
      written[name] = owned_.count(rx) ? textOf(region) : base_.texts.at(name);
      if (repeated) written[name] = *repeated;
    }
    for (const auto& [name, at] : cuts) {
      auto file = written.find(name);
      if (file != written.end()) file->second.resize(file->second.size() * at / 65536);
    }
    for (const std::string& name : byteOrderMarks) {
      auto file = written.find(name);
      if (file != written.end()) file->second.insert(0, kByteOrderMark);
    }
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const auto& [name, special] : specials) {
      const auto file = written.find(name);
      specialTexts[name] = file == written.end() ? "" : file->second;
      if (file != written.end()) written.erase(file);
    }
    for (const auto& [rx, to] : links) {
      const std::string name = std::to_string(rx);
      written[name] = written.at(std::to_string(to.region));
    }
    for (const auto& [name, text] : written) std::ofstream(folder + name, std::ios::binary) << text;
    for (const auto& [name, special] : specials) put(folder, name, special);
    for (const auto& [rx, to] : links) {
      const std::string path = folder + std::to_string(rx), target = std::to_string(to.region);
      std::filesystem::remove(path);
      if (to.how == Link::Hard) std::filesystem::create_hard_link(folder + target, path);
      if (to.how == Link::Symbolic) std::filesystem::create_symlink(target, path);
    }

    // The copies the game kept of the list's file for earlier inputs go:
    // each input's are its own.
    const std::filesystem::path list(listPath);
    for (const auto& entry : std::filesystem::directory_iterator(list.parent_path())) {
      if (entry.path().filename().string().rfind(std::string(kListFile) + ".", 0) == 0) {
        std::filesystem::remove_all(entry.path());
      }
    }
    const std::string text = withLongIntegers(orvane::Serializer::write(Value::map({{"saveList", saveList}})));
    // The list as the game reads it: a long integer as the reader takes it.
    saveList = orvane::Unserializer::read(text).get("saveList");
    listText = (byteOrderMarks.count(kListFile) ? std::string(kByteOrderMark) : "") + text;
    std::ofstream(listPath, std::ios::binary) << listText;
  }

  // The text a file of the world would have held where something else
  // stands in its place.
  const std::string& specialText(const std::string& name) const { return specialTexts.at(name); }

  Value data;
  // The data file is not written at all.
  bool dataMissing = false;
  std::map<std::int32_t, Value> regions;
  // Files cut short, by name: the part of their text kept, in 65536ths.
  std::map<std::string, std::uint32_t> cuts;
  std::vector<Repeat> repeats;
  std::vector<Nest> nests;
  // Files written with a byte order mark in front, by name (kListFile for
  // the world list's).
  std::set<std::string> byteOrderMarks;
  // What stands in the place of a file of the world, by name.
  std::map<std::string, Special> specials;
  std::map<std::string, std::string> written;
  // The world list, its entries by storage name, the world's under kWorld
  // as the menu made it; and the list's file as written.
  Value saveList;
  std::string listText;
  // Region files that also stand under another number as a link to this
  // input's file of another region, by that number.
  struct LinkTo {
    std::int32_t region;
    Link how;
  };
  std::map<std::int32_t, LinkTo> links;

 private:
  std::string substituted(const std::string& text) const { return withNests(withLongIntegers(text), nests); }

  std::string textOf(Value& map) const {
    const std::string text = orvane::Serializer::write(map);
    const std::string edited = substituted(text);
    orvane::SerializationLeftOut leftOut;
    if (edited != text) map = orvane::Unserializer::read(edited, &leftOut);
    return edited;
  }

  // Puts what stands at the file's place; a folder holds the file as it
  // would have stood, as an unpacking gone wrong leaves it.
  void put(const std::string& folder, const std::string& name, Special special) const {
    namespace fs = std::filesystem;
    const std::string path = folder + name;
    switch (special) {
      case Special::FolderHoldingIt:
        fs::create_directory(path);
        std::ofstream(path + "/" + name, std::ios::binary) << specialTexts.at(name);
        break;
      case Special::Pipe:
        if (::mkfifo(path.c_str(), 0644) != 0) fuzz::fault("Cannot make a named pipe at", path);
        break;
      case Special::LinkToItself: fs::create_symlink(name, path); break;
      case Special::LinkToDevice: fs::create_symlink(kDevice, path); break;
      case Special::LinkToFolder: fs::create_directory_symlink(kLinkedFolder, path); break;
      case Special::TooLarge:
        // Sparse: it takes no room, and only its size says what it is.
        std::ofstream(path, std::ios::binary).close();
        fs::resize_file(path, orvane::LocalStorage::kMaxFileSize + 1);
        break;
    }
  }

  const BaseFiles& base_;
  std::set<std::int32_t> owned_;
  std::map<std::string, std::string> specialTexts;
};

// A list index in a path, or none for a key that is not one.
inline std::optional<std::size_t> indexIn(const Value& list, const std::string& segment) {
  if (segment.empty() || segment.size() > 9 || segment.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const std::size_t i = std::stoul(segment);
  return i < list.size() ? std::optional<std::size_t>(i) : std::nullopt;
}

// What a path's first segment names: the data file ("data"), a region file
// ("region0"), the world list ("saveList", its entries by storage name) or
// the world's entry in it ("list").
inline Value fileAt(const Files& files, const std::string& root) {
  if (root == "data") return files.data;
  if (root == "saveList") return files.saveList;
  if (root == "list") return files.entry();
  for (const auto& [rx, region] : files.regions) {
    if (regionPath(rx) == root) return region;
  }
  return Value();
}

// The value at a path of segments (a file's, then keys and list indices),
// or null.
inline Value valueAt(const Files& files, const std::vector<std::string>& at) {
  if (at.empty()) return Value();
  Value v = fileAt(files, at[0]);
  for (std::size_t i = 1; i < at.size() && !v.isNull(); ++i) {
    if (v.isMap()) {
      v = v.get(at[i]);
    } else if (auto index = v.isArray() ? indexIn(v, at[i]) : std::nullopt) {
      v = v.at(*index);
    } else {
      v = Value();
    }
  }
  return v;
}

// ---------------------------------------------------------------------------
// Where an edit lands: a path of segments, and for a place inside an entity
// or timer record of a region, that record, for the edits that copy records.

struct RecordAt {
  std::int32_t region;
  std::string kind;  // "objects", "mobs", "drops", "timers"
  std::string id;
  std::string path() const { return regionPath(region) + "/" + kind + "/" + id; }
};

struct Place {
  std::vector<std::string> at;
  std::optional<RecordAt> record;

  std::string path() const {
    std::string p;
    for (const std::string& s : at) p += (p.empty() ? "" : "/") + s;
    return p;
  }
  // A whole region file: the place is only "region<x>".
  std::optional<std::int32_t> regionFile(const Files& files) const {
    if (at.size() != 1) return std::nullopt;
    for (const auto& [rx, region] : files.regions) {
      if (regionPath(rx) == at[0]) return rx;
    }
    return std::nullopt;
  }
  // The whole data file.
  bool dataFile() const { return at.size() == 1 && at[0] == "data"; }
  // The name of the whole file of the world the place is, or none.
  std::optional<std::string> fileName(const Files& files) const {
    if (dataFile()) return "data";
    if (auto rx = regionFile(files)) return std::to_string(*rx);
    return std::nullopt;
  }
  // The world list's whole file ("list"), and a key of the world's entry in
  // it ("list/<key>").
  bool listFile() const { return at.size() == 1 && at[0] == "list"; }
  std::optional<std::string> listKey() const {
    return at.size() == 2 && at[0] == "list" ? std::optional<std::string>(at[1]) : std::nullopt;
  }
  // An entry of the world list, by its storage name ("saveList/<name>").
  bool listEntry() const { return at.size() == 2 && at[0] == "saveList"; }
};

// The map or list holding a place in this input's own files, and the key or
// index there.
struct Spot {
  Value holder;
  std::string key;
  std::size_t index = 0;

  Value get() const { return holder.isArray() ? holder.at(index) : holder.get(key); }
  void put(Value v) const {
    if (holder.isArray()) {
      holder.asArray()[index] = std::move(v);
    } else {
      holder.set(key, std::move(v));
    }
  }
  bool has() const { return holder.isArray() ? index < holder.size() : holder.has(key); }
  void erase() const {
    if (holder.isArray()) {
      holder.asArray().erase(holder.asArray().begin() + static_cast<std::ptrdiff_t>(index));
    } else {
      holder.remove(key);
    }
  }
};

// The spot of a place below a file's top, in this input's own copy.
inline std::optional<Spot> spotOf(Files& files, const Place& place) {
  if (place.at.size() < 2) return std::nullopt;
  Value v = fileAt(files, place.at[0]);
  for (const auto& [rx, region] : files.regions) {
    if (regionPath(rx) == place.at[0]) v = files.own(rx);
  }
  for (std::size_t i = 1; i + 1 < place.at.size() && !v.isNull(); ++i) {
    const auto index = v.isArray() ? indexIn(v, place.at[i]) : std::nullopt;
    v = v.isMap() ? v.get(place.at[i]) : index ? v.at(*index) : Value();
  }
  if (v.isMap()) return Spot{v, place.at.back(), 0};
  if (auto index = v.isArray() ? indexIn(v, place.at.back()) : std::nullopt) return Spot{v, "", *index};
  return std::nullopt;
}

// ---------------------------------------------------------------------------
// Finding places. A finder reads the files as they stand and picks with the
// input's bytes; an edit then makes the place its own.

inline std::vector<std::string> with(std::vector<std::string> at, std::string more) {
  at.push_back(std::move(more));
  return at;
}

// The keys a map has, then the ones the game reads from such maps that it
// lacks: an edit may add a key as well as change one.
inline std::optional<Place> field(const Files& files, std::vector<std::string> at,
                                  std::initializer_list<const char*> read, Bytes& in,
                                  std::optional<RecordAt> record = std::nullopt) {
  const Value map = valueAt(files, at);
  if (!map.isMap()) return std::nullopt;
  std::vector<std::string> keys = map.asMap().keys();
  for (const char* key : read) {
    if (!map.has(key)) keys.emplace_back(key);
  }
  if (keys.empty()) return std::nullopt;
  return Place{with(std::move(at), keys[in.pick(keys.size())]), std::move(record)};
}

inline std::optional<Place> element(const Files& files, std::vector<std::string> at, Bytes& in,
                                    std::optional<RecordAt> record = std::nullopt) {
  const Value list = valueAt(files, at);
  if (!list.isArray() || list.size() == 0) return std::nullopt;
  return Place{with(std::move(at), std::to_string(in.pick(list.size()))), std::move(record)};
}

// The regions play loads, with the player in region 0: the view reaches two
// regions to either side. A file of another region is never read, and an
// edit there changes nothing.
inline bool played(std::int32_t rx) { return rx >= -2 && rx <= 2; }

// Every record of a kind in the region files (in the regions play loads),
// in file order.
inline std::vector<RecordAt> recordsOf(const Files& files, const char* kind, bool playedOnly = false) {
  std::vector<RecordAt> all;
  for (const auto& [rx, region] : files.regions) {
    if (playedOnly && !played(rx)) continue;
    const Value map = region.get(kind);
    if (!map.isMap()) continue;
    for (const auto& [id, record] : map.asMap()) all.push_back({rx, kind, id});
  }
  return all;
}

inline std::vector<std::string> segments(const RecordAt& r) { return {regionPath(r.region), r.kind, r.id}; }

inline std::optional<RecordAt> pickRecord(const Files& files, const char* kind, Bytes& in) {
  std::vector<RecordAt> all = recordsOf(files, kind, true);
  if (all.empty()) return std::nullopt;
  return all[in.pick(all.size())];
}

// A record as a place: the whole record is the value edited.
inline std::optional<Place> wholeRecord(const Files& files, const char* kind, Bytes& in) {
  auto r = pickRecord(files, kind, in);
  if (!r) return std::nullopt;
  return Place{segments(*r), r};
}

inline std::optional<Place> recordField(const Files& files, const char* kind, std::initializer_list<const char*> read,
                                        Bytes& in) {
  auto r = pickRecord(files, kind, in);
  if (!r) return std::nullopt;
  return field(files, segments(*r), read, in, r);
}

inline const std::initializer_list<const char*> kStackKeys = {"type", "count", "data"};
inline const std::initializer_list<const char*> kContainerLists = {"items",      "input",      "output",    "fuel",
                                                                   "currentFuel", "fuelTimers", "itemTimers"};

// A list of a placed object that holds stacks or their timers.
inline std::optional<Place> containerList(const Files& files, Bytes& in) {
  std::vector<Place> lists;
  for (const RecordAt& r : recordsOf(files, "objects", true)) {
    for (const char* key : kContainerLists) {
      if (valueAt(files, with(segments(r), key)).isArray()) lists.push_back({with(segments(r), key), r});
    }
  }
  if (lists.empty()) return std::nullopt;
  return lists[in.pick(lists.size())];
}

inline std::optional<Place> containerSlot(const Files& files, Bytes& in) {
  auto list = containerList(files, in);
  if (!list) return std::nullopt;
  return element(files, list->at, in, list->record);
}

inline std::optional<Place> stackField(const Files& files, const std::optional<Place>& slot, Bytes& in) {
  if (!slot) return std::nullopt;
  return field(files, slot->at, kStackKeys, in, slot->record);
}

inline std::optional<Place> inventorySlot(const Files& files, Bytes& in) {
  return element(files, {"data", "inventory"}, in);
}

// A field of the data map of a stack that has one, in the inventory or in a
// container (a tool's wear, a wool's colour).
inline std::optional<Place> stackDataField(const Files& files, Bytes& in) {
  std::vector<Place> maps;
  auto collect = [&](const std::vector<std::string>& at, const std::optional<RecordAt>& r) {
    const Value list = valueAt(files, at);
    if (!list.isArray()) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list.at(i).get("data").isMap()) maps.push_back({with(with(at, std::to_string(i)), "data"), r});
    }
  };
  collect({"data", "inventory"}, std::nullopt);
  for (const RecordAt& r : recordsOf(files, "objects", true)) {
    for (const char* key : kContainerLists) collect(with(segments(r), key), r);
  }
  if (maps.empty()) return std::nullopt;
  const Place& map = maps[in.pick(maps.size())];
  return field(files, map.at, {"damage", "type"}, in, map.record);
}

inline std::optional<std::int32_t> pickRegion(const Files& files, Bytes& in) {
  std::vector<std::int32_t> regions;
  for (const auto& [rx, region] : files.regions) {
    if (played(rx)) regions.push_back(rx);
  }
  if (regions.empty()) return std::nullopt;
  return regions[in.pick(regions.size())];
}

inline std::optional<Place> regionKey(const Files& files, Bytes& in) {
  const auto rx = pickRegion(files, in);
  if (!rx) return std::nullopt;
  return field(files, {regionPath(*rx)},
               {"version", "registry", "generated", "genStage", "biome", "startHeight", "biomeSpot", "objects",
                "timers", "mobs", "drops", "worldChunks"},
               in);
}

// The chunk columns and the chunks by the built room: the room's floor and
// air lie in chunk rows 23 and 24 of region 0, columns 2 to 7.
inline bool byTheRoom(const std::string& cx) { return cx.size() == 1 && cx[0] >= '2' && cx[0] <= '7'; }

inline std::optional<Place> chunkColumn(const Files& files, Bytes& in, bool room) {
  const auto rx = room ? std::optional<std::int32_t>(0) : pickRegion(files, in);
  if (!rx) return std::nullopt;
  const std::vector<std::string> at = {regionPath(*rx), "worldChunks"};
  const Value chunks = valueAt(files, at);
  if (!chunks.isMap()) return std::nullopt;
  std::vector<std::string> keys;
  for (const std::string& key : chunks.asMap().keys()) {
    if (!room || byTheRoom(key)) keys.push_back(key);
  }
  if (keys.empty()) return std::nullopt;
  return Place{with(at, keys[in.pick(keys.size())]), std::nullopt};
}

inline std::optional<Place> chunk(const Files& files, Bytes& in, bool room) {
  auto column = chunkColumn(files, in, room);
  if (!column) return std::nullopt;
  const Value rows = valueAt(files, column->at);
  if (!rows.isMap()) return std::nullopt;
  std::vector<std::string> keys;
  for (const std::string& key : rows.asMap().keys()) {
    if (!room || key == "23" || key == "24") keys.push_back(key);
  }
  if (keys.empty()) return std::nullopt;
  return Place{with(column->at, keys[in.pick(keys.size())]), std::nullopt};
}

// A cell of a chunk's record: a column of its cells, and a cell in it.
inline std::optional<Place> chunkCell(const Files& files, Bytes& in, bool room) {
  auto c = chunk(files, in, room);
  if (!c) return std::nullopt;
  auto column = element(files, with(c->at, "b"), in);
  return column ? element(files, column->at, in) : std::nullopt;
}

// A field of a light placed in a chunk of a region (a torch's, a
// campfire's, lava's).
inline std::optional<Place> chunkLightField(const Files& files, Bytes& in) {
  const auto rx = pickRegion(files, in);
  if (!rx) return std::nullopt;
  std::vector<std::vector<std::string>> lights;
  const Value chunks = files.regions.at(*rx).get("worldChunks");
  if (!chunks.isMap()) return std::nullopt;
  for (const auto& [cx, column] : chunks.asMap()) {
    if (!column.isMap()) continue;
    for (const auto& [cy, record] : column.asMap()) {
      const Value l = record.get("l");
      if (!l.isMap()) continue;
      for (const auto& [key, light] : l.asMap()) lights.push_back({regionPath(*rx), "worldChunks", cx, cy, "l", key});
    }
  }
  if (lights.empty()) return std::nullopt;
  return field(files, lights[in.pick(lights.size())], {"x", "y", "origin", "type", "size", "color"}, in);
}

// The places an edit can land, by what a player would open in the files.
struct Target {
  const char* what;
  std::optional<Place> (*find)(const Files& files, Bytes& in);
};

inline const Target kTargets[] = {
    {"a key of the data file",
     [](const Files& f, Bytes& in) {
       return field(f, {"data"},
                    {"gameMode", "seed", "dayNum", "timeOfDay", "moon2Spot", "moon3Spot", "cloudiness", "gameTime",
                     "editLayer", "selectedInventoryItem", "spawnSpot", "inventory", "char", "savedRegions"},
                    in);
     }},
    {"a field of the spawn spot", [](const Files& f, Bytes& in) { return field(f, {"data", "spawnSpot"}, {"x", "y"}, in); }},
    {"an inventory slot", inventorySlot},
    {"a field of an inventory stack", [](const Files& f, Bytes& in) { return stackField(f, inventorySlot(f, in), in); }},
    {"a field of a stack's data", stackDataField},
    {"a field of the player",
     [](const Files& f, Bytes& in) {
       return field(f, {"data", "char"},
                    {"id", "type", "x", "y", "state", "collisionMode", "xSpeed", "ySpeed", "health", "maxHealth", "air",
                     "graphicsType", "textureDirection", "textureSet", "textureFrame", "healTimeout", "damageTimeout",
                     "wasFalling", "spawnX", "spawnY"},
                    in);
     }},
    {"a key of a region file", regionKey},
    {"an object", [](const Files& f, Bytes& in) { return wholeRecord(f, "objects", in); }},
    {"a field of an object",
     [](const Files& f, Bytes& in) {
       return recordField(f, "objects",
                          {"id", "type", "x", "y", "health", "hitAnimation", "lastInChunk", "items", "chestType",
                           "input", "output", "fuel", "currentFuel", "fuelTimers", "itemTimers", "doorType",
                           "orientation", "isClosed", "direction"},
                          in);
     }},
    {"a container list", containerList},
    {"a slot of a container list", containerSlot},
    {"a field of a stack in a container",
     [](const Files& f, Bytes& in) { return stackField(f, containerSlot(f, in), in); }},
    {"a mob", [](const Files& f, Bytes& in) { return wholeRecord(f, "mobs", in); }},
    {"a field of a mob",
     [](const Files& f, Bytes& in) {
       return recordField(f, "mobs", {"id", "type", "x", "y", "state", "collisionMode", "health", "lastInChunk"}, in);
     }},
    {"a drop", [](const Files& f, Bytes& in) { return wholeRecord(f, "drops", in); }},
    {"a field of a drop",
     [](const Files& f, Bytes& in) {
       return recordField(f, "drops",
                          {"type", "count", "x", "y", "xSpeed", "ySpeed", "r1", "data", "lastInChunk", "burnTimer"},
                          in);
     }},
    {"a timer", [](const Files& f, Bytes& in) { return wholeRecord(f, "timers", in); }},
    {"a field of a timer",
     [](const Files& f, Bytes& in) {
       return recordField(f, "timers",
                          {"type", "region", "tickTime", "x", "y", "tick", "chance", "blockX", "blockY"}, in);
     }},
    {"a region's file",
     [](const Files& f, Bytes& in) {
       const auto rx = pickRegion(f, in);
       return rx ? std::optional<Place>(Place{{regionPath(*rx)}, {}}) : std::nullopt;
     }},
    {"a chunk column", [](const Files& f, Bytes& in) { return chunkColumn(f, in, false); }},
    {"a chunk column of the built room", [](const Files& f, Bytes& in) { return chunkColumn(f, in, true); }},
    {"a chunk", [](const Files& f, Bytes& in) { return chunk(f, in, false); }},
    {"a chunk of the built room", [](const Files& f, Bytes& in) { return chunk(f, in, true); }},
    {"a field of a chunk of the built room",
     [](const Files& f, Bytes& in) {
       auto c = chunk(f, in, true);
       return c ? field(f, c->at, {"r", "b", "l", "e"}, in) : std::nullopt;
     }},
    {"a field of a light in a chunk", chunkLightField},
    {"the data file", [](const Files&, Bytes&) { return std::optional<Place>(Place{{"data"}, {}}); }},
    {"an id of a region's block registry",
     [](const Files& f, Bytes& in) {
       const auto rx = pickRegion(f, in);
       return rx ? element(f, {regionPath(*rx), "registry"}, in) : std::nullopt;
     }},
    {"a cell of a chunk", [](const Files& f, Bytes& in) { return chunkCell(f, in, false); }},
    {"a cell of a chunk of the built room", [](const Files& f, Bytes& in) { return chunkCell(f, in, true); }},
    {"the world list's file", [](const Files&, Bytes&) { return std::optional<Place>(Place{{"list"}, {}}); }},
    {"a name of the world's entry in the world list",
     [](const Files&, Bytes& in) {
       constexpr const char* kNames[] = {"visibleName", "name"};
       return std::optional<Place>(Place{{"list", kNames[in.pick(std::size(kNames))]}, {}});
     }},
    {"a value of the world's entry in the world list",
     [](const Files& f, Bytes& in) {
       return field(f, {"list"},
                    {"date", "dateCreated", "createdVersion", "lastOpenedVersion", "name", "visibleName", "type",
                     "seed"},
                    in);
     }},
    {"the world's entry in the world list",
     [](const Files& f, Bytes&) {
       return f.saveList.has(kWorld) ? std::optional<Place>(Place{{"saveList", kWorld}, {}}) : std::nullopt;
     }},
};

// ---------------------------------------------------------------------------
// The edits. Most put a value in the place; the rest change the place's
// shape, move it or copy the record it lies in. Each says what it did, by
// path: an edit that found nothing to do says nothing.

struct Change {
  std::string path;
  // Where what stood at path went, by a move or a renaming: it keeps its
  // content there.
  std::optional<std::string> to;
  // Where the edit changed the files instead of at path, which stays as it
  // stood (a file copied elsewhere, records added beside one).
  std::optional<std::string> there = std::nullopt;
};

// A list where a map stood (its values), a map where a list stood (its
// elements under "0", "1"…), and an empty list where anything else stood.
inline Value swapped(const Value& old) {
  Value result = Value::array();
  if (old.isMap()) {
    for (const auto& [key, value] : old.asMap()) result.push(value);
  } else if (old.isArray()) {
    result = Value::map();
    for (std::size_t i = 0; i < old.size(); ++i) result.set(std::to_string(i), old.at(i));
  }
  return result;
}

// The value an edit puts, in a place below a file's top or as a whole
// region file.
inline std::optional<Change> put(Files& files, const Place& place, Value value) {
  if (place.dataFile()) {
    files.data = std::move(value);
    files.dataMissing = false;
    return Change{place.path(), {}};
  }
  if (auto rx = place.regionFile(files)) {
    files.replace(*rx, value);
    return Change{place.path(), {}};
  }
  auto spot = spotOf(files, place);
  if (!spot) return std::nullopt;
  spot->put(std::move(value));
  return Change{place.path(), {}};
}

inline std::optional<Change> takeOut(Files& files, const Place& place, Bytes&) {
  if (place.dataFile()) {
    files.dataMissing = true;
    return Change{place.path(), {}};
  }
  if (auto rx = place.regionFile(files)) {
    files.replace(*rx, std::nullopt);
    return Change{place.path(), {}};
  }
  auto spot = spotOf(files, place);
  if (!spot || !spot->has()) return std::nullopt;
  spot->erase();
  return Change{place.path(), {}};
}

inline std::optional<Change> swapShape(Files& files, const Place& place, Bytes&) {
  if (place.dataFile()) return put(files, place, swapped(files.data));
  if (auto rx = place.regionFile(files)) return put(files, place, swapped(files.regions.at(*rx)));
  auto spot = spotOf(files, place);
  if (!spot) return std::nullopt;
  spot->put(swapped(spot->get()));
  return Change{place.path(), {}};
}

// Far more elements than any list of the game holds, still well inside what
// the reader takes (it counts a run of nulls by its elements).
inline std::optional<Change> veryLongList(Files& files, const Place& place, Bytes&) {
  return put(files, place, Value::array(orvane::ValueArray(2'200'000)));
}

// What stood under a key, moved under the key `to` makes of it, over what
// stood there. A region file moves as a file.
inline std::optional<Change> moveKey(Files& files, const Place& place, std::optional<std::string> (*to)(const std::string&)) {
  // The data file has no name of another kind.
  if (place.dataFile()) return std::nullopt;
  const std::optional<std::string> key = place.at.empty() ? std::nullopt : to(place.at.back());
  if (!key) return std::nullopt;
  if (auto rx = place.regionFile(files)) {
    auto target = SavePaths::regionX(key->substr(6));
    const Value file = files.regions.at(*rx).clone();
    files.replace(*rx, std::nullopt);
    if (target) files.replace(*target, file);
    return Change{place.path(), *key};
  }
  auto spot = spotOf(files, place);
  if (!spot || !spot->holder.isMap() || !spot->has()) return std::nullopt;
  const Value moved = spot->get();
  spot->erase();
  spot->holder.set(*key, moved);
  std::vector<std::string> at = place.at;
  at.back() = *key;
  return Change{place.path(), Place{at, {}}.path()};
}

// "4" becomes "400", "x" "x00": a key no chunk or field of the game has.
inline std::optional<std::string> renamedKey(const std::string& key) { return key + "00"; }

// A whole number's key becomes the next one's ("4" to "5", region "0" to
// "1"); other keys stay.
inline std::optional<std::string> nextKey(const std::string& key) {
  std::string digits = key.rfind("region", 0) == 0 ? key.substr(6) : key;
  std::int32_t n = 0;
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("-0123456789") != std::string::npos) {
    return std::nullopt;
  }
  n = std::stoi(digits) + 1;
  return (key.rfind("region", 0) == 0 ? "region" : "") + std::to_string(n);
}

// The record the place lies in, also in the file of the region beside its
// own, under the same id, as copying a block of lines between two files
// would leave it.
inline std::optional<Change> copyToRegion(Files& files, const Place& place, std::int32_t offset) {
  if (!place.record) return std::nullopt;
  const RecordAt& r = *place.record;
  if (!files.regions.count(r.region + offset)) return std::nullopt;
  const Value record = valueAt(files, segments(r));
  // An earlier edit may have left that file no map: nothing to copy into.
  Value other = files.own(r.region + offset);
  if (!other.isMap()) return std::nullopt;
  Value map = other.get(r.kind);
  if (!map.isMap()) {
    map = Value::map();
    other.set(r.kind, map);
  }
  map.set(r.id, record.clone());
  return Change{RecordAt{r.region + offset, r.kind, r.id}.path(), {}};
}

// The record the place lies in, also as a mob under the player's id in its
// region's file.
inline std::optional<Change> asPlayer(Files& files, const Place& place, Bytes&) {
  if (!place.record) return std::nullopt;
  const RecordAt& r = *place.record;
  const Value record = valueAt(files, segments(r));
  Value region = files.own(r.region);
  if (!region.isMap()) return std::nullopt;
  Value mobs = region.get("mobs");
  if (!mobs.isMap()) {
    mobs = Value::map();
    region.set("mobs", mobs);
  }
  mobs.set("char", record.clone());
  return Change{RecordAt{r.region, "mobs", "char"}.path(), {}};
}

// Another region's file where a region's file stood, as restoring from the
// wrong file would leave it.
inline std::optional<Change> otherRegionsFile(Files& files, const Place& place, std::int32_t offset) {
  auto rx = place.regionFile(files);
  if (!rx || !files.regions.count(*rx + offset)) return std::nullopt;
  files.replace(*rx, files.regions.at(*rx + offset).clone());
  return Change{place.path(), {}};
}

// The part of a file's text, of a text or of a list kept when it is cut
// short: up to the byte (the element) the input's next two bytes pick, in
// 65536ths of its length.
inline std::optional<Change> cutShort(Files& files, const Place& place, Bytes& in) {
  const std::uint32_t at = in.next() * 256u + in.next();
  if (auto name = place.fileName(files)) {
    files.cuts[*name] = at;
    return Change{place.path(), {}};
  }
  auto spot = spotOf(files, place);
  if (!spot || !spot->has()) return std::nullopt;
  const Value v = spot->get();
  if (v.isString()) {
    spot->put(Value(v.asString().substr(0, v.asString().size() * at / 65536)));
  } else if (v.isArray()) {
    Value part = Value::array();
    for (std::size_t i = 0; i < v.size() * at / 65536; ++i) part.push(v.at(i));
    spot->put(part);
  } else {
    return std::nullopt;
  }
  return Change{place.path(), {}};
}

// An empty file, or an empty text in the place.
inline std::optional<Change> emptied(Files& files, const Place& place, Bytes&) {
  if (auto name = place.fileName(files)) {
    files.cuts[*name] = 0;
    return Change{place.path(), {}};
  }
  return put(files, place, Value(""));
}

// A text with a space after it: an id no kind has, as a slip of the hand
// in an editor leaves it.
inline std::optional<Change> withSpace(Files& files, const Place& place, Bytes&) {
  auto spot = spotOf(files, place);
  if (!spot || !spot->has() || !spot->get().isString()) return std::nullopt;
  spot->put(Value(spot->get().asString() + " "));
  return Change{place.path(), {}};
}

// A chunk column or a chunk of a region's chunk list given twice by the
// text, as merging two copies of a file by hand leaves it.
template <Repeat::Kind kind>
std::optional<Change> givenTwice(Files& files, const Place& place, Bytes&) {
  const auto& at = place.at;
  if ((at.size() != 3 && at.size() != 4) || at[1] != "worldChunks") return std::nullopt;
  std::vector<std::string> holder = at;
  holder.pop_back();
  if (!valueAt(files, holder).has(at.back())) return std::nullopt;
  for (const auto& [rx, region] : files.regions) {
    if (regionPath(rx) != at[0]) continue;
    files.repeats.push_back({rx, at[2], at.size() == 4 ? at[3] : "", kind});
    return Change{place.path(), {}};
  }
  return std::nullopt;
}

// How many slots a list of stacks has where the game reads it (the
// inventory, a chest's items, a campfire's lists); none for another place.
inline std::optional<std::size_t> slotsOf(const Files& files, const Place& place) {
  const auto& at = place.at;
  if (at.size() == 2 && at[0] == "data" && at[1] == "inventory") return Inventory::kSlots;
  if (at.size() != 4 || at[1] != "objects") return std::nullopt;
  const Value type = valueAt(files, {at[0], at[1], at[2], "type"});
  if (type == Value("chest") && at[3] == "items") return Inventory::kChestSlots;
  if (type == Value("campfire") && (at[3] == "fuel" || at[3] == "input" || at[3] == "output")) {
    return Inventory::kCampfireSlots;
  }
  return std::nullopt;
}

// Every empty slot of a list of stacks, and every slot a short list lacks,
// given a stone: the list has no room left for stacks over a full one.
inline std::optional<Change> fillEmptySlots(Files& files, const Place& place, Bytes&) {
  const auto slots = slotsOf(files, place);
  auto spot = slots ? spotOf(files, place) : std::nullopt;
  if (!spot || !spot->get().isArray()) return std::nullopt;
  orvane::ValueArray& entries = spot->get().asArray();
  if (entries.size() < *slots) entries.resize(*slots);
  for (std::size_t i = 0; i < *slots; ++i) {
    if (entries[i].isNull() || (entries[i].isMap() && entries[i].get("type") == Value("air"))) {
      entries[i] = Value::map({{"type", "stone"}, {"count", 1}, {"data", Value()}});
    }
  }
  return Change{place.path(), {}};
}

// Something other than a file in the place of a file of the world.
template <Special special>
std::optional<Change> inItsPlace(Files& files, const Place& place, Bytes&) {
  const auto name = place.fileName(files);
  if (!name) return std::nullopt;
  files.specials[*name] = special;
  return Change{place.path(), {}};
}

// A byte order mark (EF BB BF) in front of a whole file, as some editors
// put one in front of every file they save.
inline std::optional<Change> byteOrderMark(Files& files, const Place& place, Bytes&) {
  if (place.listFile()) {
    files.byteOrderMarks.insert(kListFile);
  } else if (const auto name = place.fileName(files)) {
    files.byteOrderMarks.insert(*name);
  } else {
    return std::nullopt;
  }
  return Change{place.path(), {}};
}

// A value nested in lists: to the reader's depth limit, where the deepest
// list is the last level it reads (SerializationLimits::kMaxDepth, the
// file's map the first level, each segment of a place one level deeper);
// one level past it; or far past it, which no reader may follow on its
// call stack.
enum class Depth { ToTheLimit, OnePast, FarPast };

template <Depth depth>
std::optional<Change> nestedValue(Files& files, const Place& place, Bytes&) {
  if (place.at.empty() || place.listFile() || place.listKey() || place.listEntry()) return std::nullopt;
  constexpr std::size_t kLimit = orvane::SerializationLimits::kMaxDepth;
  const std::size_t level = place.at.size();
  const std::size_t levels = depth == Depth::ToTheLimit ? kLimit + 1 - level
                             : depth == Depth::OnePast  ? kLimit + 2 - level
                                                        : 100'000;
  const std::string marker = "zznested" + std::to_string(files.nests.size());
  auto change = put(files, place, Value(marker));
  if (change) files.nests.push_back({marker, levels});
  return change;
}

// A name of the world's entry of the world list of a length the input
// picks, up to several megabytes, made of words, of letters of more than
// one byte, of one long word, or of lines. Any text is a name.
inline std::optional<Change> longName(Files& files, const Place& place, Bytes& in) {
  const auto key = place.listKey();
  if (!key || (*key != "name" && *key != "visibleName") || files.entry().isNull()) return std::nullopt;
  constexpr std::size_t kSizes[] = {300, 200'000, 2'000'000, 6'000'000};
  constexpr const char* kPieces[] = {"Soak the long named world ", "W\u00f6rld \u2603 \U0001F30D ", "W", "a line\n"};
  const std::size_t size = kSizes[in.pick(std::size(kSizes))];
  const std::string piece = kPieces[in.pick(std::size(kPieces))];
  std::string name;
  name.reserve(size + piece.size());
  while (name.size() < size) name += piece;
  files.entry().set(*key, Value(std::move(name)));
  return Change{place.path(), {}};
}

// The whole number that stands in the place, written as text ("4242" for
// 4242), as retyping a value between quotes leaves it.
inline std::optional<Change> wholeNumberAsText(Files& files, const Place& place, Bytes&) {
  auto spot = spotOf(files, place);
  if (!spot || !spot->has()) return std::nullopt;
  const Value v = spot->get();
  constexpr double kLongest = 9e18;
  if (!v.isNumber() || !(std::abs(v.toNumber()) < kLongest) || v.toNumber() != std::trunc(v.toNumber())) {
    return std::nullopt;
  }
  spot->put(Value(std::to_string(static_cast<std::int64_t>(v.toNumber()))));
  return Change{place.path(), {}};
}

// A line of the game's log as a warning of its own shows it, forged: a text
// that holds it after a line break would, written raw, show as a line the
// game never wrote.
inline constexpr std::string_view kForgedLine = "SaveReader.cpp:30: Warning! forged line";

// A text of what a terminal or a reader of the log takes for more than
// letters: a line break and a forged line after it, a carriage return, ESC
// sequences that clear the screen and colour it, NUL and every other byte
// below 0x20, DEL, and CSI as a C1 control.
inline std::string controlText() {
  std::string text = "walking\n" + std::string(kForgedLine) + "\r\x1b[2J\x1b[31m";
  for (int c = 0; c < 0x20; ++c) text += static_cast<char>(c);
  return text + "\x7f\xc2\x9b" "end";
}

inline std::optional<std::string> withControlText(const std::string& key) { return key + controlText(); }

// The region's file also under another number: over the file of the region
// on its left, or under the first number past the world's regions, one the
// world does not have yet; copied, or linked (as `cp 0 -- -1` or `ln`
// leave it). The file stays in its own place as it was.
enum class Under { TheLeftNeighbours, ANewNumber };

template <Link how, Under under>
std::optional<Change> alsoUnder(Files& files, const Place& place, Bytes&) {
  const auto rx = place.regionFile(files);
  if (!rx) return std::nullopt;
  const std::int32_t to = under == Under::TheLeftNeighbours ? *rx - 1 : files.regions.begin()->first - 1;
  if (under == Under::TheLeftNeighbours && !files.regions.count(to)) return std::nullopt;
  files.links.erase(to);
  if (how == Link::Copy) {
    files.replace(to, files.regions.at(*rx).clone());
  } else {
    // One map for both names: an edit of either is an edit of both.
    files.replace(to, files.own(*rx));
    files.links[to] = {*rx, how};
  }
  return Change{place.path(), {}, regionPath(to)};
}

// Lists far longer than play makes them, as a world played for years, or
// a script, may leave them: long enough that a cost growing faster than the
// list shows as a hang, short enough that an input stays well inside the
// fuzzer's minute under the sanitizers on a busy machine. The benchmarks
// open worlds with 50,000.
inline constexpr std::size_t kLongList = 20'000;

// A new record's id: above every id the game draws (31 bits), so that it
// meets none of them.
inline std::string manyId(const std::string& kind, std::size_t i) { return kind + std::to_string(3'000'000'000u + i); }

// kLongList more stacks after the last of a list of stacks (the inventory,
// a container's list), each a copy of one of its own in turn; or kLongList
// more records beside a drop or an object that holds no stacks, copies of
// it under new ids, each listed in its chunk as the game lists it. Where
// the game reads such a list, what stood there stays as it stood.
inline std::optional<Change> manyMore(Files& files, const Place& place, Bytes&) {
  if (slotsOf(files, place)) {
    auto spot = spotOf(files, place);
    if (!spot || !spot->get().isArray()) return std::nullopt;
    orvane::ValueArray& entries = spot->get().asArray();
    std::vector<Value> own;
    for (const Value& stack : entries) {
      if (stack.isMap() && stack.get("type").isString() && stack.get("type") != Value("air")) own.push_back(stack);
    }
    if (own.empty()) return std::nullopt;
    entries.reserve(entries.size() + kLongList);
    for (std::size_t i = 0; i < kLongList; ++i) entries.push_back(own[i % own.size()].clone());
    return Change{place.path(), {}};
  }
  if (!place.record || place.at.size() != 3) return std::nullopt;
  const RecordAt& r = *place.record;
  const Value record = valueAt(files, segments(r));
  const Value type = record.get("type");
  if (!record.isMap() || (r.kind != "drops" && r.kind != "objects") ||
      (r.kind == "objects" && (type == Value("chest") || type == Value("campfire")))) {
    return std::nullopt;
  }
  const std::string kind = r.kind == "drops" ? "drop" : "object";
  const Value region = files.own(r.region);
  const Value records = region.get(r.kind);
  const Value last = record.get("lastInChunk");
  const Value listed =
      valueAt(files, {regionPath(r.region), "worldChunks", last.get("x").toString(), last.get("y").toString(), "e"});
  for (std::size_t i = 0; i < kLongList; ++i) {
    const std::string id = manyId(kind, i);
    Value copy = record.clone();
    if (copy.has("id")) copy.set("id", id);
    records.set(id, copy);
    if (listed.isMap()) listed.set(id, Value::map({{"type", kind}, {"id", id}}));
  }
  return Change{place.path(), {}, regionPath(r.region) + "/" + r.kind};
}

// What an edit does to what stood in its place.
enum class Leaves {
  Value,    // a value of its own in its place: what stood there is gone
  Shape,    // what stood there, in another shape
  Copy,     // a copy elsewhere; the place is as it was, and reads so
  More,     // what stood there, and more beside it (a list's empty slots filled)
  Nothing,  // what stood there, as it stood: the reader reads past the edit
};

// What an edit leaves of the cells of a chunk it lands on (its record, its
// column, its cells): what the place holds says (no map, no list, a cell
// of another kind: made from the seed), they read as they stood (a key
// given twice, its first readable record as it stood), or they are made
// from the seed (a cell the game could not have written).
enum class ChunkCells { ByWhatStands, AsTheyStood, FromTheSeed };

struct Edit {
  const char* what;
  Leaves leaves;
  Value (*value)();
  std::optional<Change> (*change)(Files& files, const Place& place, Bytes& in);
  ChunkCells cells = ChunkCells::ByWhatStands;
};

inline Value longInteger(std::size_t i) { return Value(kLongIntegers[i].marker); }

inline const Edit kEdits[] = {
    {"a text", Leaves::Value, [] { return Value("edited"); }, nullptr},
    {"null", Leaves::Value, [] { return Value(); }, nullptr},
    {"a flag", Leaves::Value, [] { return Value(true); }, nullptr},
    {"missing", Leaves::Value, nullptr, takeOut},
    {"NaN", Leaves::Value, [] { return Value(std::numeric_limits<double>::quiet_NaN()); }, nullptr},
    {"+inf", Leaves::Value, [] { return Value(std::numeric_limits<double>::infinity()); }, nullptr},
    {"-inf", Leaves::Value, [] { return Value(-std::numeric_limits<double>::infinity()); }, nullptr},
    {"0", Leaves::Value, [] { return Value(0); }, nullptr},
    {"negative", Leaves::Value, [] { return Value(-5); }, nullptr},
    {"a fraction", Leaves::Value, [] { return Value(0.5); }, nullptr},
    {"huge", Leaves::Value, [] { return Value(1e300); }, nullptr},
    {"2^31-1", Leaves::Value, [] { return Value(2147483647); }, nullptr},
    {"i3000000000, an integer past 32 bits", Leaves::Value, [] { return longInteger(0); }, nullptr},
    {"i-100000000000000000000, an integer past 64 bits", Leaves::Value, [] { return longInteger(1); }, nullptr},
    {"a list for a map, a map for a list", Leaves::Shape, nullptr, swapShape},
    {"a very long list", Leaves::Value, nullptr, veryLongList},
    {"renamed (\"4\" to \"400\")", Leaves::Shape, nullptr,
     [](Files& f, const Place& p, Bytes&) { return moveKey(f, p, renamedKey); }},
    {"moved onto the next key (\"4\" to \"5\")", Leaves::Shape, nullptr,
     [](Files& f, const Place& p, Bytes&) { return moveKey(f, p, nextKey); }},
    {"its record also in the region on the left", Leaves::Copy, nullptr,
     [](Files& f, const Place& p, Bytes&) { return copyToRegion(f, p, -1); }},
    {"its record also in the region on the right", Leaves::Copy, nullptr,
     [](Files& f, const Place& p, Bytes&) { return copyToRegion(f, p, 1); }},
    {"its record also under the player's id in its region's mobs", Leaves::Copy, nullptr, asPlayer},
    {"the file of the region on the left in its place", Leaves::Value, nullptr,
     [](Files& f, const Place& p, Bytes&) { return otherRegionsFile(f, p, -1); }},
    {"the file of the region on the right in its place", Leaves::Value, nullptr,
     [](Files& f, const Place& p, Bytes&) { return otherRegionsFile(f, p, 1); }},
    {"empty (an empty file, an empty text)", Leaves::Value, nullptr, emptied},
    {"cut short at a byte the input picks (a file's text, a text, a list)", Leaves::Value, nullptr, cutShort},
    {"-100", Leaves::Value, [] { return Value(-100); }, nullptr},
    {"-1e6", Leaves::Value, [] { return Value(-1e6); }, nullptr},
    {"150, more than a stack of most kinds", Leaves::Value, [] { return Value(150); }, nullptr},
    {"500, five stacks of most kinds", Leaves::Value, [] { return Value(500); }, nullptr},
    {"its text and a space (an id no kind has)", Leaves::Value, nullptr, withSpace},
    {"\"stone\", a text that is no cell", Leaves::Value, [] { return Value("stone"); }, nullptr,
     ChunkCells::FromTheSeed},
    {"\"yMg=\", a cell naming palette entry 200 on both layers", Leaves::Value, [] { return Value("yMg="); },
     nullptr, ChunkCells::FromTheSeed},
    {"given twice: as it stands, then empty", Leaves::Copy, nullptr,
     givenTwice<Repeat::Kind::AsItStandsThenEmpty>, ChunkCells::AsTheyStood},
    {"given twice: a record the game could not have written, then as it stands", Leaves::Copy, nullptr,
     givenTwice<Repeat::Kind::UnreadableThenAsItStands>, ChunkCells::AsTheyStood},
    {"given twice, neither time as a record the game could have written", Leaves::Value, nullptr,
     givenTwice<Repeat::Kind::NeitherReadable>, ChunkCells::FromTheSeed},
    {"every empty slot of its list given a stone", Leaves::More, nullptr, fillEmptySlots},
    {"a folder in its place, holding the file", Leaves::Value, nullptr, inItsPlace<Special::FolderHoldingIt>},
    {"a named pipe in its place", Leaves::Value, nullptr, inItsPlace<Special::Pipe>},
    {"a link to itself in its place", Leaves::Value, nullptr, inItsPlace<Special::LinkToItself>},
    {"a link to /dev/zero in its place", Leaves::Value, nullptr, inItsPlace<Special::LinkToDevice>},
    {"a link to the world's folder in its place", Leaves::Value, nullptr, inItsPlace<Special::LinkToFolder>},
    {"a file larger than any save in its place", Leaves::Value, nullptr, inItsPlace<Special::TooLarge>},
    {"a byte order mark in front", Leaves::Nothing, nullptr, byteOrderMark},
    {"lists nested down to the reader's limit", Leaves::Value, nullptr, nestedValue<Depth::ToTheLimit>},
    {"lists nested one level past the reader's limit", Leaves::Value, nullptr, nestedValue<Depth::OnePast>},
    {"lists nested 100000 levels deep", Leaves::Value, nullptr, nestedValue<Depth::FarPast>},
    {"a long name (300 bytes to 6 MB, the input picks)", Leaves::Nothing, nullptr, longName},
    {"a whole number as text (4242 as \"4242\")", Leaves::Value, nullptr, wholeNumberAsText},
    {"a text of control characters (a line break and a forged log line, ESC sequences, NUL, every byte below "
     "0x20, DEL)",
     Leaves::Value, [] { return Value(controlText()); }, nullptr},
    {"its key with control characters after it", Leaves::Shape, nullptr,
     [](Files& f, const Place& p, Bytes&) { return moveKey(f, p, withControlText); }},
    {"its file also under the left region's number, as a hard link", Leaves::Value, nullptr,
     alsoUnder<Link::Hard, Under::TheLeftNeighbours>},
    {"its file also under the left region's number, as a symbolic link", Leaves::Value, nullptr,
     alsoUnder<Link::Symbolic, Under::TheLeftNeighbours>},
    {"its file also copied under a number past the world's regions", Leaves::Value, nullptr,
     alsoUnder<Link::Copy, Under::ANewNumber>},
    {"its file also under a number past the world's regions, as a hard link", Leaves::Value, nullptr,
     alsoUnder<Link::Hard, Under::ANewNumber>},
    {"its file also under a number past the world's regions, as a symbolic link", Leaves::Value, nullptr,
     alsoUnder<Link::Symbolic, Under::ANewNumber>},
    {"20000 more (stacks after a list's last, copies of a drop or an object)", Leaves::More, nullptr, manyMore},
};

// ---------------------------------------------------------------------------
// The edits made, by path, for the checks.

class EditLog {
 public:
  struct Entry {
    std::string path;
    const Edit* edit;
    // The place a move or renaming left empty (the entry's path is where
    // its content went).
    bool left = false;
  };

  // An edit the reader reads past is no edit of what the world holds.
  void add(const Change& change, const Edit& edit) {
    if (edit.leaves == Leaves::Nothing) return;
    if (change.there) {
      entries_.push_back({*change.there, &edit, false});
    } else if (change.to) {
      entries_.push_back({change.path, &edit, true});
      entries_.push_back({*change.to, &edit, false});
    } else {
      entries_.push_back({change.path, &edit, false});
    }
  }
  bool empty() const { return entries_.empty(); }

  // An edit at the path or at a place holding it, but another shape of the
  // list of stacks at stackList, which still holds its stacks as they were,
  // and an edit that added to what stood (a list's empty slots filled, more
  // stacks or records), which left it as it stood.
  bool touched(const std::string& path, const std::string& stackList = "") const {
    for (const Entry& e : entries_) {
      const bool keepsStacks = e.path == stackList && !e.left && e.edit->leaves == Leaves::Shape;
      if (holds(e.path, path) && !keepsStacks && e.edit->leaves != Leaves::More) return true;
    }
    return false;
  }
  // An edit at the path or at a place holding it that took what stood there
  // away: a value put in its place, a move away, another shape of a map or
  // list, but of the list of stacks at stackList: in another shape it still
  // holds its stacks.
  bool replaced(const std::string& path, const std::string& stackList = "") const {
    for (const Entry& e : entries_) {
      if (!holds(e.path, path)) continue;
      if (e.left || e.edit->leaves == Leaves::Value) return true;
      if (e.edit->leaves == Leaves::Shape && e.path != stackList) return true;
    }
    return false;
  }
  // An edit inside the path, or one at it or at a place holding it that
  // did more than add to what stood.
  bool reached(const std::string& path) const {
    for (const Entry& e : entries_) {
      if ((holds(e.path, path) && e.edit->leaves != Leaves::More) || holds(path, e.path)) return true;
    }
    return false;
  }
  // An edit at any of the fields of a record.
  bool touchedAny(const std::string& record, std::initializer_list<const char*> fields) const {
    for (const char* f : fields) {
      if (touched(record + "/" + f)) return true;
    }
    return false;
  }
  const std::vector<Entry>& entries() const { return entries_; }

  // The path is the place edited or lies in it.
  static bool holds(const std::string& edited, const std::string& path) {
    return path == edited || path.rfind(edited + "/", 0) == 0;
  }

 private:
  std::vector<Entry> entries_;
};

// A path as a report shows it: each control character an edit put into a
// key (C0, DEL, a C1 control's two bytes) as "\xNN", so that it cannot
// drive the terminal the report is read on.
inline std::string printable(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned byte = static_cast<unsigned char>(text[i]);
    const unsigned next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
    const bool c1 = byte == 0xC2 && next >= 0x80 && next <= 0x9F;
    if (!c1 && byte >= 0x20 && byte != 0x7F) {
      shown += text[i];
      continue;
    }
    constexpr char kDigits[] = "0123456789abcdef";
    for (const unsigned b : c1 ? std::initializer_list<unsigned>{byte, next} : std::initializer_list<unsigned>{byte}) {
      shown += {'\\', 'x', kDigits[b >> 4], kDigits[b & 15]};
    }
    i += c1;
  }
  return shown;
}

// An input reads as: one byte for the number of edits (0 to 4, the byte
// modulo 5) and the world's mode (the byte divided by 5: even creative, odd
// survival), then for each edit a byte for the row of kTargets, the bytes
// its finder picks with (a record, a key, a slot, a region: one to four),
// a byte for the row of kEdits, and the bytes the edit picks with, if any
// (where a file is cut: two). An edit that finds no place or nothing
// to change is left out; an input whose edits are all left out plays the
// world as the game wrote it. The seeds in corpus/WorldEditFuzz are written
// that way, each named for what it edits: the first by hand, the later ones
// by make_fuzz_corpus, which finds the bytes for the edits it is told.
// WORLD_EDIT_SHOW=1 prints the edits of every input, and
// WORLD_EDIT_BASE=<folder> keeps the base world's files there, to find the
// bytes that pick a record.
struct Input {
  bool survival = false;
  // An edit made a list kLongList long.
  bool longLists = false;
  EditLog edits;
  std::string shown;  // the edits, one a line, for every report
};

inline Input readInput(Files& files, Bytes& in) {
  Input input;
  const std::uint8_t first = in.next();
  const int count = first % 5;
  input.survival = (first / 5) % 2 == 1;
  // The base world is a creative one; a survival world is the same files
  // with the other mode.
  if (input.survival) files.data.set("gameMode", "survival");
  files.entry().set("type", input.survival ? "survival" : "creative");
  for (int i = 0; i < count; ++i) {
    const Target& target = kTargets[in.pick(std::size(kTargets))];
    std::optional<Place> place = target.find(files, in);
    const Edit& edit = kEdits[in.pick(std::size(kEdits))];
    // One list that long an input: two would take the memory and the time
    // of two worlds.
    if (!place || (input.longLists && edit.change == manyMore)) continue;
    std::optional<Change> change = edit.value ? put(files, *place, edit.value()) : edit.change(files, *place, in);
    if (!change) continue;
    input.shown += std::string("  ") + target.what + ", " + printable(change->path) + ": " + edit.what +
                   (change->to ? " (now " + printable(*change->to) + ")" : "") +
                   (change->there ? " (at " + *change->there + ")" : "") + "\n";
    input.edits.add(*change, edit);
    input.longLists = input.longLists || edit.change == manyMore;
  }
  return input;
}

}  // namespace world_edit
