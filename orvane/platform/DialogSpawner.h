#pragma once

#include <cstddef>

#include "orvane/platform/DialogRunner.h"

namespace orvane::platform {

// The real runner: posix_spawnp with an argument vector, standard input from
// /dev/null, standard output captured through a pipe, standard error shared
// with the game. Safe to use from any thread.
class DialogSpawner : public DialogRunner {
 public:
  // More output than a path can be is dropped (but still read, so that the
  // program never blocks on a full pipe).
  static constexpr std::size_t kMaxOutput = 64 * 1024;

  DialogRun run(const std::vector<std::string>& argv) override;
};

}  // namespace orvane::platform
