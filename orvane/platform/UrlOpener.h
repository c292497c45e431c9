#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace orvane::platform {

// Opens a link in the system's browser. Only web links are ever opened: the
// links the game shows can come from a web answer, and the system's opener
// would happily run a file or a script URL.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when the URL was refused or the system could not open it.
  virtual bool open(const std::string& url) = 0;

  // "http://" or "https://" (either case) followed by something.
  static bool isWebUrl(std::string_view url);

  // The opener in use: the system's unless a test installed its own. Install
  // returns the previous one; installing null restores the system's.
  static std::shared_ptr<UrlOpener> current();
  static std::shared_ptr<UrlOpener> install(std::shared_ptr<UrlOpener> opener);
};

}  // namespace orvane::platform
