#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvane::platform {

// How a dialog program run ended.
struct DialogRun {
  enum class Status : std::uint8_t {
    Exited,    // ran and exited; exitCode and output are set
    NotFound,  // no such program on the PATH
    Failed,    // could not be started, or was killed by a signal
  };
  Status status = Status::Failed;
  int exitCode = -1;
  // What the program wrote to its standard output.
  std::string output;
  std::string message;
};

// Runs one dialog program to its end. The argument vector goes to the program
// as it stands, element by element, with no shell in between: nothing in a
// title, a filter or a file name is ever interpreted. Tests replace the real
// runner with one that records the vectors.
class DialogRunner {
 public:
  virtual ~DialogRunner() = default;
  // argv[0] is the program name, looked up on the PATH.
  virtual DialogRun run(const std::vector<std::string>& argv) = 0;
};

}  // namespace orvane::platform
