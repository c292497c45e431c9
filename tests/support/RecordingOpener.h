#pragma once

#include <string>
#include <vector>

#include "orvane/platform/UrlOpener.h"

namespace testsupport {

// A link opener for tests: records the links it was asked to open and opens
// none.
class RecordingOpener : public orvane::platform::UrlOpener {
 public:
  bool open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

}  // namespace testsupport
