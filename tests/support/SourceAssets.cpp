#include "support/SourceAssets.h"

#include <deque>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "orvane/platform/EmbeddedFiles.h"

namespace orvane::test {
namespace {

struct Held {
  std::string path;
  std::vector<unsigned char> bytes;
  platform::EmbeddedFile file;
};

// A deque keeps every element where it is as it grows: the table of
// embedded files points into it.
std::deque<Held>& held() {
  static std::deque<Held> files;
  return files;
}

}  // namespace

void embedSourceFile(const std::string& path) {
  for (const Held& each : held()) {
    if (each.path == path) return;
  }
  std::ifstream in(std::string(STONEWICK_SOURCE_DIR) + "/" + path, std::ios::binary);
  if (!in) throw std::runtime_error("no such source file: " + path);
  Held& entry = held().emplace_back();
  entry.path = path;
  entry.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  entry.file = {entry.path.c_str(), entry.bytes.data(), entry.bytes.size()};
  platform::EmbeddedFiles::add(&entry.file, 1);
}

}  // namespace orvane::test
