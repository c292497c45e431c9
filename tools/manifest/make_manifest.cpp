// Writes the asset manifest from the files themselves, so that the sizes it
// lists are always those of the embedded files.
//
//   make_manifest <source dir> <output file>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <vector>

#include "app/ManifestResources.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_manifest <source dir> <output file>\n";
    return 2;
  }
  try {
    std::filesystem::path source = argv[1];
    std::vector<std::int32_t> sizes;
    for (const auto& [id, type] : ManifestResources::assetList()) {
      std::uintmax_t size = std::filesystem::file_size(source / id);
      if (size > static_cast<std::uintmax_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::runtime_error(id + " is too large");
      }
      sizes.push_back(static_cast<std::int32_t>(size));
    }
    std::filesystem::path output = argv[2];
    std::filesystem::create_directories(output.parent_path());
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << ManifestResources::manifestText(sizes);
    if (!out.flush()) throw std::runtime_error("cannot write " + output.string());
  } catch (const std::exception& error) {
    std::cerr << "make_manifest: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
