#pragma once

#include <string>
#include <utility>
#include <vector>

#include "orvane/platform/ExitNotification.h"

namespace orvane::platform {

// The application object of the platform layer: exactly one runs at a time.
// The engine's central class derives from it; tests may create a bare one.
class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The running application, or null before one exists.
  static Application* current();

  // Metadata set at start-up ("company", "file", "name", "version" …), in the
  // order it was set. "company" and "file" name the storage folder.
  void setMeta(const std::string& key, const std::string& value);
  std::string metaString(const std::string& key) const;
  const std::vector<std::pair<std::string, std::string>>& meta() const { return meta_; }

  // Told when the application exits, before the window closes.
  ExitNotification onExit;

 private:
  std::vector<std::pair<std::string, std::string>> meta_;
};

}  // namespace orvane::platform
