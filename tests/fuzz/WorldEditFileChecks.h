#pragma once

// What the world edit target (WorldEditFuzz.cpp) holds the files to once the
// edited world was played and saved, whatever the edits were:
//   - a kept copy (<file>.edited-<time>, <file>.corrupt-<time>) is the file
//     as the input wrote it, byte for byte, or what stood in its place (a
//     folder, a pipe, a link, a file larger than any save) as it stood;
//   - each copy is named by one line of the log, a Warning!;
//   - whatever stood in a file's place is a file the game wrote now;
//   - no file the game wrote begins with a byte order mark;
//   - a file whose reading leaves a value nested too deep out is told so
//     once, and no other is;
//   - the world list is read as its reading promises (each value put right
//     told by one warning, each entry refused by one, the file as it stood
//     kept where either happened) and written back with the entries it
//     took, as they were read, their names however long;
//   - a region file that was a link is a file of its own once written back;
//   - every line of the log is one line, without a control character raw;
//   - nothing was waited on: no named pipe was opened to be read, which
//     waits for a writer, and no more was read than the files hold, which
//     a device has no end of.
// It reads nothing that is not a plain file: a named pipe would hold it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "WorldEditChecks.h"
#include "WorldEdits.h"
#include "app/Main.h"
#include "app/SaveFileMeta.h"
#include "orvane/LocalStorage.h"
#include "orvane/SerializationError.h"
#include "orvane/SerializationLimits.h"
#include "orvane/Unserializer.h"
#include "orvane/platform/FileSystem.h"

namespace world_edit {

// The text of the plain file at path; none where something else stands.
inline std::optional<std::string> plainText(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return orvane::platform::FileSystem::readText(path);
}

inline std::vector<std::string> keptCopies(const std::string& folder) {
  std::vector<std::string> copies;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".edited-") != std::string::npos || name.find(".corrupt-") != std::string::npos) {
      copies.push_back(name);
    }
  }
  return copies;
}

// Where a link leads, as it was made.
inline std::string linkTarget(const std::string& path) {
  std::array<char, 4096> target{};
  const ssize_t n = ::readlink(path.c_str(), target.data(), target.size() - 1);
  return n < 0 ? std::string() : std::string(target.data(), static_cast<std::size_t>(n));
}

// Whether what stands at path is what the input put in a file's place.
inline bool standsAsPut(const std::string& path, const std::string& name, Special special, const Files& files) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return false;
  switch (special) {
    case Special::FolderHoldingIt: return S_ISDIR(st.st_mode) && plainText(path + "/" + name) == files.specialText(name);
    case Special::Pipe: return S_ISFIFO(st.st_mode);
    case Special::LinkToItself: return S_ISLNK(st.st_mode) && linkTarget(path) == name;
    case Special::LinkToDevice: return S_ISLNK(st.st_mode) && linkTarget(path) == kDevice;
    case Special::LinkToFolder: return S_ISLNK(st.st_mode) && linkTarget(path) == kLinkedFolder;
    case Special::TooLarge:
      return S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) == orvane::LocalStorage::kMaxFileSize + 1;
  }
  return false;
}

inline void checkKeptCopies(const std::string& folder, const Files& files, const Fail& fail) {
  for (const std::string& name : keptCopies(folder)) {
    std::size_t mark = name.find(".edited-");
    if (mark == std::string::npos) mark = name.find(".corrupt-");
    const std::string original = name.substr(0, mark);
    if (const auto special = files.specials.find(original); special != files.specials.end()) {
      if (!standsAsPut(folder + name, original, special->second, files)) {
        fail("the kept copy " + name + " is not what stood in the place of the file " + original);
      }
      continue;
    }
    const auto file = files.written.find(original);
    if (file == files.written.end()) fail("the game kept a copy of a file the world did not have: " + name);
    if (plainText(folder + name) != file->second) {
      fail("the kept copy " + name + " is not the file " + file->first + " as it stood");
    }
  }
}

// Each copy is named by exactly one line, and that line is a Warning!: a
// player searching the log for them finds every one, once.
inline void checkCopiesTold(const std::string& folder, const std::vector<std::string>& lines, const Fail& fail) {
  for (const std::string& name : keptCopies(folder)) {
    const std::string path = folder + name;
    std::vector<const std::string*> naming;
    for (const std::string& line : lines) {
      for (std::size_t at = line.find(path); at != std::string::npos; at = line.find(path, at + 1)) {
        // Not the start of a longer name: data.corrupt-1700000000-1.
        const char next = at + path.size() < line.size() ? line[at + path.size()] : ' ';
        if (next == '-' || (next >= '0' && next <= '9')) continue;
        naming.push_back(&line);
        break;
      }
    }
    if (naming.size() != 1) {
      std::string shown;
      for (const std::string* line : naming) shown += "\n  " + *line;
      fail("the kept copy " + name + " is named by " + std::to_string(naming.size()) + " lines of the log, not one" +
           shown);
    }
    if (naming.front()->find("Warning!") == std::string::npos) {
      fail("the kept copy " + name + " is named by a line that is no warning: " + *naming.front());
    }
  }
}

// What stood in a file's place is aside, and a file the game wrote stands
// there: the data file is written at every save, a region made anew is.
inline void checkMadeAnew(const std::string& folder, const Files& files, const Fail& fail) {
  for (const auto& [name, special] : files.specials) {
    if (!plainText(folder + name)) fail("the place of the file " + name + " holds no file the game wrote after the save");
  }
}

inline bool startsWithMark(const std::string& text) { return text.rfind(kByteOrderMark, 0) == 0; }

// A byte order mark is read past and never written back: a world file that
// begins with one is the input's, as it wrote it; the list's file is written
// as the world is opened.
inline void checkByteOrderMarks(const std::string& folder, const std::string& listFile, const Files& files,
                                const Fail& fail) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != "data" && !SavePaths::regionX(name)) continue;
    const std::optional<std::string> text = plainText(entry.path().string());
    if (!text || !startsWithMark(*text)) continue;
    const auto written = files.written.find(name);
    if (written == files.written.end() || written->second != *text) {
      fail("the game wrote the file " + name + " with a byte order mark in front");
    }
  }
  const std::optional<std::string> list = plainText(listFile);
  if (list && startsWithMark(*list)) fail("the game wrote the world list's file with a byte order mark in front");
}

// The files the game reads as the world opens: the data file and the played
// regions' files.
inline std::vector<std::string> readFiles(const Files& files) {
  std::vector<std::string> names = {"data"};
  for (const auto& [rx, region] : files.regions) {
    if (played(rx)) names.push_back(std::to_string(rx));
  }
  return names;
}

// A file whose reading leaves out a value nested past the reader's limit,
// read as the reader reads it, and that holds a map: told once, and no other
// file is. Only a nested value's marker can be nested too deep.
inline void checkNestingTold(const std::string& folder, const Files& files, const std::vector<std::string>& lines,
                             const Fail& fail) {
  const std::string told =
      " is nested deeper than " + std::to_string(orvane::SerializationLimits::kMaxDepth) + " levels";
  for (const std::string& name : readFiles(files)) {
    bool leavesOut = false;
    const auto written = files.written.find(name);
    if (written != files.written.end() && written->second.find("zznested") != std::string::npos) {
      std::string_view text = written->second;
      if (startsWithMark(written->second)) text.remove_prefix(kByteOrderMark.size());
      try {
        orvane::SerializationLeftOut leftOut;
        leavesOut = orvane::Unserializer::read(text, &leftOut).isMap() && leftOut.count > 0;
      } catch (const orvane::SerializationError&) {
        // Moved aside as unreadable: nothing of it is read.
      }
    }
    std::size_t naming = 0;
    for (const std::string& line : lines) naming += line.find(" in " + folder + name + told) != std::string::npos;
    if (naming != (leavesOut ? 1u : 0u)) {
      fail("the file " + name + (leavesOut ? " leaves out a value nested too deep" : " holds no value nested too deep") +
           ", and " + std::to_string(naming) + " lines of the log tell one");
    }
  }
}

// A region file that stood as a link to another's is a file of its own once
// the game wrote it back (a warning named its region): the link replaced,
// never written through.
inline void checkLinksReplaced(const std::string& folder, const Files& files, const std::set<std::int32_t>& warned,
                               const Fail& fail) {
  for (const auto& [rx, to] : files.links) {
    struct stat st;
    const std::string path = folder + std::to_string(rx);
    if (!warned.count(rx) || (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1)) continue;
    fail("the file of region " + std::to_string(rx) + ", a " + (to.how == Link::Hard ? "hard" : "symbolic") +
         " link to region " + std::to_string(to.region) + "'s, is written back and is no file of its own");
  }
}

// ---------------------------------------------------------------------------
// The world list, as the game reads it from its file at start. An entry
// under a storage name the menu could have made (letters, digits and
// underscores, up to 255 bytes) that is a record is taken, and each of its
// values the game could not have written is put right and told by one
// warning: a date any real number within SaveFileMeta::kLatestDate of 1970,
// else 0; the seed a 32-bit whole number, a fraction cut to its whole part,
// else 0; the versions any text, else ""; the names any text, else the
// entry's storage name; the mode "survival" or "creative", else
// "survival"; a whole number written as text is that number. Any other
// entry is refused, named by a warning and left out. Where anything was put
// right or refused, the file as it stood is kept beside it. A world whose
// entry was not taken is listed from its folder where its data file holds a
// world, with that file's mode and seed.

inline constexpr const char* kListKeys[] = {"date", "dateCreated", "createdVersion", "lastOpenedVersion",
                                            "name", "visibleName", "type",           "seed"};

struct ListReading {
  // The entries taken, by storage name, as the game reads them, and the
  // keys of each that were put right.
  std::map<std::string, Value> taken;
  std::map<std::string, std::set<std::string>> mended;
  std::size_t refused = 0;
  // The world's entry once the list is read; none where the list leaves the
  // world out. fromFolder: listed from the world's folder.
  std::optional<Value> world;
  bool fromFolder = false;

  std::size_t warnings() const {
    std::size_t n = refused;
    for (const auto& [name, keys] : mended) n += keys.size();
    return n;
  }
};

// A 32-bit whole number written as text as numbers are written ("4242",
// "-7"; not "+7", "007" or "1e3").
inline std::optional<std::int32_t> wholeNumberText(const Value& v) {
  if (!v.isString()) return std::nullopt;
  const std::string& text = v.asString();
  long long n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size() || n < INT32_MIN || n > INT32_MAX ||
      std::to_string(n) != text) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(n);
}

inline Value entryAsRead(const std::string& name, const Value& record, std::set<std::string>& mended) {
  Value read = Value::map();
  const auto take = [&](const char* key, const Value& as, bool sound) {
    read.set(key, as);
    if (!sound) mended.insert(key);
  };
  for (const char* key : {"date", "dateCreated"}) {
    const Value v = record.get(key);
    if (const auto text = wholeNumberText(v)) {
      take(key, *text, false);
    } else {
      const bool sound = record.has(key) && SaveReader::numberWithin(v, -SaveFileMeta::kLatestDate,
                                                                     SaveFileMeta::kLatestDate);
      take(key, sound ? v : Value(0), sound);
    }
  }
  for (const char* key : {"createdVersion", "lastOpenedVersion", "name", "visibleName"}) {
    const Value v = record.get(key);
    const bool version = std::string_view(key).find("Version") != std::string_view::npos;
    take(key, v.isString() ? v : Value(version ? "" : name), v.isString());
  }
  const Value type = record.get("type");
  const bool known = type == Value("survival") || type == Value("creative");
  take("type", known ? type : Value("survival"), known);
  const Value seed = record.get("seed");
  const double d = seed.isNumber() ? seed.toNumber() : std::nan("");
  const auto within = [](double v) { return v >= INT32_MIN && v <= INT32_MAX; };
  if (const auto text = wholeNumberText(seed)) {
    take("seed", *text, false);
  } else if (record.has("seed") && std::isfinite(d) && d == std::trunc(d) && within(d)) {
    take("seed", static_cast<std::int32_t>(d), true);
  } else {
    take("seed", std::isfinite(d) && within(std::trunc(d)) ? static_cast<std::int32_t>(std::trunc(d)) : 0, false);
  }
  return read;
}

// data: the world's data file as the game reads it, where it holds a world.
inline ListReading readList(const Files& files, const std::optional<Value>& data) {
  ListReading list;
  constexpr std::size_t kLongestName = 255;
  for (const auto& [name, record] : files.saveList.asMap()) {
    if (!World::isSafeSaveName(name) || name.size() > kLongestName || !record.isMap()) {
      ++list.refused;
      continue;
    }
    list.taken[name] = entryAsRead(name, record, list.mended[name]);
  }
  if (const auto entry = list.taken.find(kWorld); entry != list.taken.end()) {
    list.world = entry->second;
  } else if (data) {
    const Value mode = data->get("gameMode"), seed = data->get("seed");
    const double d = seed.isNumber() ? seed.toNumber() : std::nan("");
    const bool whole = std::isfinite(d) && d == std::trunc(d) && d >= INT32_MIN && d <= INT32_MAX;
    list.fromFolder = true;
    list.world = Value::map({{"createdVersion", Main::VERSION},
                             {"lastOpenedVersion", Main::VERSION},
                             {"name", kWorld},
                             {"visibleName", kWorld},
                             {"type", mode == Value("creative") ? mode : Value("survival")},
                             {"seed", whole ? static_cast<std::int32_t>(d) : wholeNumberText(seed).value_or(0)}});
  }
  return list;
}

// Each value put right is told by one warning naming its entry and key,
// each entry refused by one, and nothing else is.
inline void checkListTold(const ListReading& list, const std::vector<std::string>& lines, const Fail& fail) {
  const auto count = [&lines](const std::string& what) {
    std::size_t n = 0;
    for (const std::string& line : lines) n += line.find("Warning!") != std::string::npos && line.find(what) != std::string::npos;
    return n;
  };
  if (const std::size_t n = count("World list entry refused"); n != list.refused) {
    fail("the world list held " + std::to_string(list.refused) + " entries to refuse, and " + std::to_string(n) +
         " warnings refuse one");
  }
  for (const auto& [name, read] : list.taken) {
    for (const char* key : kListKeys) {
      const std::size_t n = count("The world list entry " + name + "'s " + key + " ");
      const bool mended = list.mended.at(name).count(key) > 0;
      if (n != (mended ? 1u : 0u)) {
        fail("the world list entry " + name + "'s " + key + (mended ? " is put right" : " is sound") + ", and " +
             std::to_string(n) + " warnings tell of it");
      }
    }
  }
}

// The copies the game kept of the list's file: one, the file byte for byte
// as it stood, where reading put anything right or refused an entry, and
// none otherwise (the file always reads: nothing moves it aside).
inline void checkListCopies(const std::string& gameFolder, const Files& files, const ListReading& list,
                            const Fail& fail) {
  std::size_t kept = 0;
  for (const std::string& name : keptCopies(gameFolder)) {
    if (name.rfind(std::string(kListFile) + ".", 0) != 0) continue;
    if (name.find(".corrupt-") != std::string::npos) fail("the world list's file, which reads, was moved aside as " + name);
    ++kept;
    if (plainText(gameFolder + name) != files.listText) {
      fail("the kept copy " + name + " is not the world list's file as it stood");
    }
  }
  if (kept != (list.warnings() > 0 ? 1u : 0u)) {
    fail("reading the world list put " + std::to_string(list.warnings()) + " things right, and " +
         std::to_string(kept) + " copies of its file are kept");
  }
}

// The world list as its file holds it after the world was opened, played
// and left: each entry taken, as it was read, the world's dated as the menu
// dates it when it opens the world; no entry refused, and none other.
inline void checkListKept(const std::string& listFile, const ListReading& list, const Fail& fail) {
  const std::optional<std::string> text = plainText(listFile);
  if (!text) return fail("the world list's file is gone");
  Value saved;
  try {
    saved = orvane::Unserializer::read(*text).get("saveList");
  } catch (const orvane::SerializationError& error) {
    return fail(std::string("the world list's file does not read back: ") + error.what());
  }
  std::map<std::string, Value> want = list.taken;
  if (list.world) {
    want[kWorld] = list.world->clone();
    want[kWorld].set("date", kOpened);
    want[kWorld].set("lastOpenedVersion", Main::VERSION);
  }
  if (!saved.isMap() || saved.size() != want.size()) {
    return fail("the world list's file holds " + SaveReader::shown(saved) + ", not the " +
                std::to_string(want.size()) + " entries read");
  }
  for (const auto& [name, read] : want) {
    const Value entry = saved.get(name);
    for (const char* key : kListKeys) {
      // A world listed from its folder was made when its data file was.
      if (list.fromFolder && name == kWorld && key == std::string_view("dateCreated")) continue;
      const Value now = entry.get(key), was = read.get(key);
      const bool same = was.isNumber() ? now.isNumber() && now.toNumber() == was.toNumber() : fuzz::sameData(now, was);
      if (!same) {
        fail("the world list's entry " + name + " holds the " + key + " " + SaveReader::shown(now) + ", read as " +
             SaveReader::shown(was) + " (" + std::to_string(now.isString() ? now.asString().size() : 0) + " and " +
             std::to_string(was.isString() ? was.asString().size() : 0) + " bytes)");
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The log. Messages quote names and values from the files, which an edit
// fills with control characters: every message is one line, no control
// character reaches the log raw (C0, DEL, the C1 controls, a byte that is
// no UTF-8, which a terminal may take for one), and no line of the log is
// one an input forged. What is wrong with a line as the sink gets it (the
// message and its line break), or nothing.

// The length of the UTF-8 sequence at text[at] and the code point it
// encodes; a length of 0 where the bytes there are no UTF-8 (overlong forms
// and surrogates included).
inline std::pair<std::size_t, char32_t> utf8At(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned lead = byte(0);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4                   ? 4
                                                                              : 0;
  if (length == 0 || at + length > text.size()) return {0, 0};
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {0, 0};
    code = (code << 6) | (byte(i) & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {0, 0};
  return {length, code};
}

inline std::optional<std::string> logLineFault(const std::string& line) {
  if (line.empty() || line.back() != '\n') return "a message that does not end its line";
  const std::string_view text(line.data(), line.size() - 1);
  if (text.find('\n') != std::string_view::npos) return "a message of more than one line";
  if (text.substr(0, kForgedLine.size()) == kForgedLine) return "a line an input forged";
  for (std::size_t at = 0; at < text.size();) {
    const auto [length, code] = utf8At(text, at);
    if (length == 0) return "a byte that is no UTF-8 at byte " + std::to_string(at);
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
      return "the control character " + std::to_string(code) + " at byte " + std::to_string(at);
    }
    at += length;
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------
// Waiting. A reader that opens a named pipe waits there for a writer; the
// watch is that writer: it asks again and again to open each pipe of the
// input for writing without waiting, which succeeds only while a reader has
// it open, and lets a waiting reader go on (it reads an empty pipe). Pipes
// are followed by what they are, not by name: the game moves them aside.
class PipeWatch {
 public:
  PipeWatch(const std::string& folder, const Files& files) {
    for (const auto& [name, special] : files.specials) {
      if (special != Special::Pipe) continue;
      const int fd = ::open((folder + name).c_str(), O_PATH | O_CLOEXEC);
      if (fd >= 0) pipes_.push_back({fd, name});
    }
    if (!pipes_.empty()) watch_ = std::thread([this] { watch(); });
  }
  ~PipeWatch() {
    stop_ = true;
    if (watch_.joinable()) watch_.join();
    for (const Pipe& pipe : pipes_) ::close(pipe.fd);
  }
  PipeWatch(const PipeWatch&) = delete;
  PipeWatch& operator=(const PipeWatch&) = delete;

  // The pipe a reader opened, once the watch is over.
  std::optional<std::string> opened() {
    stop_ = true;
    if (watch_.joinable()) watch_.join();
    return opened_;
  }

 private:
  struct Pipe {
    int fd;
    std::string name;
  };

  void watch() {
    while (!stop_) {
      for (const Pipe& pipe : pipes_) {
        const std::string path = "/proc/self/fd/" + std::to_string(pipe.fd);
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer < 0) continue;
        ::close(writer);
        if (!opened_) opened_ = pipe.name;
      }
      // Asked again until the input is over: a waiting reader waits for
      // the watch, however long it takes to come. Nothing else tells of a
      // reader held in its open: inotify names an open only once it returns.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  std::vector<Pipe> pipes_;
  std::atomic<bool> stop_{false};
  std::optional<std::string> opened_;
  std::thread watch_;
};

// The bytes this process has read from files so far (read calls of every
// thread, the kernel's count).
inline std::uint64_t bytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

// What reading the input's world may cost: the game reads each file as it
// opens the world, once more to keep a copy of it, and the target reads
// them back after the save; a device read to the reader's bound, or to no
// end, reads hundreds of megabytes more.
inline std::uint64_t readBound(const Files& files) {
  constexpr std::uint64_t kReadings = 8, kBesides = std::uint64_t{64} << 20;
  std::uint64_t bytes = files.listText.size();
  for (const auto& [name, text] : files.written) bytes += text.size();
  for (const auto& [name, special] : files.specials) bytes += files.specialText(name).size();
  return kReadings * bytes + kBesides;
}

}  // namespace world_edit
