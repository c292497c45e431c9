#include "orvane/platform/EmbeddedFiles.h"

#include <algorithm>
#include <map>

namespace orvane::platform {
namespace {

// A function-local table: generated registrars run during static
// initialisation, in no particular order relative to this file.
std::map<std::string, const EmbeddedFile*, std::less<>>& table() {
  static std::map<std::string, const EmbeddedFile*, std::less<>> files;
  return files;
}

}  // namespace

bool EmbeddedFiles::add(const EmbeddedFile* files, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) table()[files[i].path] = &files[i];
  return true;
}

const EmbeddedFile* EmbeddedFiles::find(std::string_view path) {
  auto it = table().find(path);
  return it == table().end() ? nullptr : it->second;
}

std::vector<std::string> EmbeddedFiles::paths() {
  std::vector<std::string> result;
  for (const auto& [path, file] : table()) result.push_back(path);
  return result;
}

}  // namespace orvane::platform
