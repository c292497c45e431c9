#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "orvane/LocalStorage.h"

// What may stand at a save file's place that no reader can take as a file:
// how to put it at a path, the reason the reader gives, and how to tell it,
// moved elsewhere, as it was put there. make returns false where this
// system makes none (the case is then skipped).
struct StandIn {
  const char* what;
  std::string reason;
  std::function<bool(const std::string& path)> make;
  std::function<bool(const std::string& moved)> keptAsItWas;
};

namespace standins {

namespace fs = std::filesystem;

// Written to: only root reads it, and not even root (the tests run as root,
// whom a file's mode keeps out of nothing).
inline const char* const kRefused = "/proc/sys/vm/drop_caches";

inline bool linksTo(const std::string& moved, const fs::path& target) {
  std::error_code error;
  return fs::is_symlink(moved) && fs::read_symlink(moved, error) == target;
}

inline std::vector<StandIn> all() {
  return {
      {"a folder", "it is a folder",
       [](const std::string& path) { return fs::create_directories(path + "/inside"); },
       [](const std::string& moved) { return fs::is_directory(moved + "/inside"); }},
      {"a link that leads to itself", std::strerror(ELOOP),
       [](const std::string& path) {
         fs::create_symlink(fs::path(path).filename(), path);
         return true;
       },
       [](const std::string& moved) { return fs::is_symlink(moved); }},
      {"a named pipe", "it is a named pipe",
       [](const std::string& path) { return ::mkfifo(path.c_str(), 0644) == 0; },
       [](const std::string& moved) { return fs::is_fifo(fs::symlink_status(moved)); }},
      {"a link to a device that never ends", "it is a device",
       [](const std::string& path) {
         fs::create_symlink("/dev/zero", path);
         return true;
       },
       [](const std::string& moved) { return linksTo(moved, "/dev/zero"); }},
      {"a file the system will not let the game read", std::strerror(EACCES),
       [](const std::string& path) {
         const int fd = ::open(kRefused, O_RDONLY | O_NONBLOCK);
         if (fd >= 0) ::close(fd);
         if (fd >= 0 || errno != EACCES) return false;
         fs::create_symlink(kRefused, path);
         return true;
       },
       [](const std::string& moved) { return linksTo(moved, kRefused); }},
      {"a file larger than any save", "bytes is more than",
       [](const std::string& path) {
         std::ofstream(path) << "bh";
         // Sparse: past the bound without writing it.
         return ::truncate(path.c_str(), static_cast<off_t>(orvane::LocalStorage::kMaxFileSize) + 1) == 0;
       },
       [](const std::string& moved) {
         return fs::is_regular_file(moved) && fs::file_size(moved) == orvane::LocalStorage::kMaxFileSize + 1;
       }},
  };
}

}  // namespace standins
