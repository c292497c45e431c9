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
  // The undefined-behaviour checker opens a pipe whenever it looks at an
  // object's type afresh: with no handles left it takes a sound call for a
  // fault, whichever type it meets. Warming its cache first held for one
  // type, not for every catch the game has, so under the checkers the limit
  // is not set and the tests that need it are skipped; the plain build runs
  // them.
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool checkerNeedsHandles = true;
#else
  static constexpr bool checkerNeedsHandles = false;
#endif
  static constexpr const char* whyNot = checkerNeedsHandles
                                            ? "the sanitizers need file handles of their own"
                                            : "the limit of open files cannot be lowered here";

  NoFileHandles() {
    if (checkerNeedsHandles) return;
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
