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
//   - the world list's entry keeps its names, its seed and its mode as the
//     input wrote them;
//   - nothing was waited on: no named pipe was opened to be read, which
//     waits for a writer, and no more was read than the files hold, which
//     a device has no end of.
// It reads nothing that is not a plain file: a named pipe would hold it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "WorldEditChecks.h"
#include "WorldEdits.h"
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

// The world list's entry, as its file holds it after the world was opened,
// played and left: its names however long, its seed and its mode as they
// stood; the menu changes only its dates and version.
inline void checkListKept(const std::string& listFile, const Files& files, const Fail& fail) {
  const std::optional<std::string> text = plainText(listFile);
  if (!text) return fail("the world list's file is gone");
  Value entry;
  try {
    entry = orvane::Unserializer::read(*text).get("saveList").get(kWorld);
  } catch (const orvane::SerializationError& error) {
    return fail(std::string("the world list's file does not read back: ") + error.what());
  }
  for (const char* key : {"name", "visibleName", "seed", "type"}) {
    const Value now = entry.get(key), was = files.listEntry.get(key);
    if (!fuzz::sameData(now, was)) {
      fail(std::string("the world list's entry holds the ") + key + " " + SaveReader::shown(now) + ", written as " +
           SaveReader::shown(was) + " (" + std::to_string(now.isString() ? now.asString().size() : 0) + " and " +
           std::to_string(was.isString() ? was.asString().size() : 0) + " bytes)");
    }
  }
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
