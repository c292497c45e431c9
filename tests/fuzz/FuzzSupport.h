#pragma once

// What the fuzz targets share: the fault report, the comparison of cells, and
// for the targets that read through the game's storage a storage folder of
// their own.

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "content/BlockData.h"
#include "orvane/Log.h"
#include "orvane/Value.h"
#include "orvane/platform/Application.h"

namespace fuzz {

// A broken promise of the code under test: libFuzzer keeps the input that
// led here.
[[noreturn]] inline void fault(const char* what, const std::string& detail = "") {
  std::fprintf(stderr, "%s %s\n", what, detail.c_str());
  std::abort();
}

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Data maps compare by content; null and null are the same absence.
inline bool sameData(const orvane::Value& a, const orvane::Value& b) {
  if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
  return a == b;
}

inline bool sameCell(const BlockData& a, const BlockData& b) {
  return a.fg == b.fg && a.bg == b.bg && sameData(a.dataFG, b.dataFG) && sameData(a.dataBG, b.dataBG);
}

// Readers log every fault they meet; printing millions of those lines would
// cost more than the reading.
inline void quietLog() {
  orvane::Log::setSink([](const std::string&) {});
}

// The game's storage folder in a new temporary folder for the whole run, as
// the game finds it: XDG_DATA_HOME points there and an application named like
// the game exists. The folder goes at exit. It lies in /dev/shm where there is
// one: every save syncs its file, which costs nothing there.
class Storage {
 public:
  Storage() {
    std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "stonewick-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot create a temporary folder");
    root_ = pattern;
    setenv("XDG_DATA_HOME", root_.c_str(), 1);
    app_.setMeta("company", "Quenbrook");
    app_.setMeta("file", "Stonewick 2");
  }
  ~Storage() { remove(); }
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  // Takes the folder away now: a fault ends the run without the destructor.
  void remove() const {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // A path under the storage folder ("Stonewick2/Settings").
  std::string path(const std::string& relative) const { return root_ + "/Quenbrook/Stonewick 2/" + relative; }

  // Puts the input where the game will read it, after emptying the folder
  // the file lies in, so that no file of an earlier input (a moved-aside
  // copy, a saved one) is read.
  void place(const std::string& relative, const std::uint8_t* data, std::size_t size) const {
    std::filesystem::path file = path(relative);
    std::filesystem::remove_all(file.parent_path());
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

 private:
  std::string root_;
  orvane::platform::Application app_;
};

}  // namespace fuzz
