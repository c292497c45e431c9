#pragma once

// While one lives, the process may open no more files than it holds open
// now: its next open fails with EMFILE, as when the game has run out of file
// handles. The hard limit stays, so that restore() gives the handles back.

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "orvane/platform/FileSystem.h"

class NoFileHandles {
 public:
  NoFileHandles() {
    // The undefined-behaviour checker needs a file handle the first time it
    // looks at a type: the failure the limit makes is met once before it.
    try {
      throw orvane::platform::CannotReadNow("nothing", std::strerror(EMFILE));
    } catch (const orvane::platform::FileError&) {
    }
    if (::getrlimit(RLIMIT_NOFILE, &before_) != 0) return;
    // The lowest free descriptor is the first the limit refuses.
    const int next = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (next < 0) return;
    ::close(next);
    const rlimit limit{static_cast<rlim_t>(next), before_.rlim_max};
    held_ = ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
  }
  ~NoFileHandles() { restore(); }
  NoFileHandles(const NoFileHandles&) = delete;
  NoFileHandles& operator=(const NoFileHandles&) = delete;

  // Whether the limit could be set.
  bool held() const { return held_; }
  void restore() {
    if (held_) ::setrlimit(RLIMIT_NOFILE, &before_);
    held_ = false;
  }

 private:
  rlimit before_{};
  bool held_ = false;
};
