#pragma once

#include <map>
#include <memory>
#include <string>

namespace orvane {
class Image;
}

// The source images of the texture pack, loaded from the embedded files.
//
// A request answers at once with an empty image that fills in on the main
// thread once a worker has decoded the file. A file that cannot be loaded
// still counts as loaded: it shows a magenta and black checker, the look of a
// missing texture, so the atlas is built all the same.
class TextureSources {
 public:
  TextureSources() = delete;

  static std::shared_ptr<orvane::Image> loadImage(const std::string& path);
  // The image requested under the path, or null.
  static std::shared_ptr<orvane::Image> getImage(const std::string& path);

  static std::map<std::string, std::shared_ptr<orvane::Image>> images;
};
