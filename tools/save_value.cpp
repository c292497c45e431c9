// Prints values of a stored map: a world's data file, a region file or the
// settings, as the game wrote it.
//
//   save_value <file> <key>[.<key>…] …
//
// One line per path: the value as text ("null" when the path leads nowhere).
// Exit code 1 when the file cannot be read or holds no map.

#include <exception>
#include <iostream>
#include <string>

#include "orvane/Unserializer.h"
#include "orvane/Value.h"
#include "orvane/platform/FileSystem.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: " << argv[0] << " <file> <key>[.<key>...] ...\n";
    return 2;
  }
  orvane::Value data;
  try {
    data = orvane::Unserializer::read(orvane::platform::FileSystem::readText(argv[1]));
  } catch (const std::exception& error) {
    std::cerr << argv[1] << ": " << error.what() << "\n";
    return 1;
  }
  if (!data.isMap()) {
    std::cerr << argv[1] << ": holds no map\n";
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    orvane::Value value = data;
    std::string path = argv[i];
    std::size_t start = 0;
    while (true) {
      std::size_t dot = path.find('.', start);
      value = value.get(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
      if (dot == std::string::npos) break;
      start = dot + 1;
    }
    std::cout << value.toString() << "\n";
  }
  return 0;
}
