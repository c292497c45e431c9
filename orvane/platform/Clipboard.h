#pragma once

#include <memory>
#include <string>

namespace orvane::platform {

// The system clipboard's text (UTF-8). Main thread only.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Empty when the clipboard holds no text or cannot be reached.
  virtual std::string getText() = 0;
  // False when the clipboard could not be set.
  virtual bool setText(const std::string& text) = 0;

  // The clipboard in use: the system's unless a test installed its own.
  // Install returns the previous one; installing null restores the system's.
  static std::shared_ptr<Clipboard> current();
  static std::shared_ptr<Clipboard> install(std::shared_ptr<Clipboard> clipboard);
};

}  // namespace orvane::platform
