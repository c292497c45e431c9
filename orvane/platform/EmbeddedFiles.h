#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::platform {

// One file compiled into the executable, addressed by its project path
// ("assets/images/textures.png").
struct EmbeddedFile {
  const char* path;
  const unsigned char* data;
  std::size_t size;

  std::span<const unsigned char> bytes() const { return {data, size}; }
  std::string_view text() const { return {reinterpret_cast<const char*>(data), size}; }
};

// The table of every embedded file. Generated code registers its files during
// static initialisation; lookups are exact (case and punctuation included).
class EmbeddedFiles {
 public:
  static bool add(const EmbeddedFile* files, std::size_t count);
  static const EmbeddedFile* find(std::string_view path);
  static std::vector<std::string> paths();
};

}  // namespace orvane::platform
