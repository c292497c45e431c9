#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace orvane::platform {

// What the engine asks of a native file dialog.
struct DialogRequest {
  enum class Mode : std::uint8_t { Open, Save };
  Mode mode = Mode::Open;
  // No title leaves the tool's own default.
  std::optional<std::string> title;
  // File extensions joined with "," ("png" or "png,jpg"); empty means no filter.
  std::string filter;
  // A file name (or path) to start from; none starts wherever the tool likes.
  std::optional<std::string> defaultPath;
};

// How a dialog ended. Only `Chosen` carries a path; every other status counts
// as a cancel for the caller, and `message` says why for the log.
struct DialogResult {
  enum class Status : std::uint8_t { Chosen, Cancelled, Unavailable, Failed };
  Status status = Status::Cancelled;
  std::string path;
  std::string message;

  bool chosen() const { return status == Status::Chosen; }
};

// The native open and save dialogs. `show` blocks until the user closes the
// dialog, so callers that must not stall the frame loop run it on a worker
// thread; an implementation must be safe to call from any thread and must not
// log (the log belongs to the main thread).
class Dialog {
 public:
  virtual ~Dialog() = default;
  virtual DialogResult show(const DialogRequest& request) = 0;

  // The dialogs in use: the subprocess dialogs unless a test installed its
  // own. Install returns the previous one; installing null restores the real
  // dialogs. Both are for the main thread.
  static std::shared_ptr<Dialog> current();
  static std::shared_ptr<Dialog> install(std::shared_ptr<Dialog> dialog);
};

}  // namespace orvane::platform
