#pragma once

#include "orvane/platform/UrlOpener.h"

namespace orvane::platform {

// The system's opener, through SDL.
class SdlUrlOpener : public UrlOpener {
 public:
  bool open(const std::string& url) override;
};

}  // namespace orvane::platform
