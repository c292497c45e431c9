#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "orvane/AudioTag.h"

namespace orvane {

class Sound;

// The engine's registry of sounds (and images) by id. Sounds load at once;
// several copies of one sound, each with its own source, share one decoded
// buffer. The image counters tell the start-up when every requested image is
// in.
class AssetManager {
 public:
  AssetManager() = delete;

  static inline std::map<std::string, std::shared_ptr<Sound>> sounds;
  static inline std::int32_t numImages = 0;
  static inline std::int32_t numImagesLoaded = 0;
  static inline std::int32_t numSounds = 0;
  // The silent sound handed out for an id without a sound.
  static const std::shared_ptr<Sound> blankSound;

  // Registers `count` copies (id_0, id_1 …) when count is 2 or more, else one
  // sound under the id (the path when none is given), and returns the first.
  static std::shared_ptr<Sound> loadSound(const std::string& path, const std::optional<std::string>& id = std::nullopt,
                                          AudioTag tag = AudioTag::SFX, std::int32_t count = 1);
  static std::shared_ptr<Sound> getSound(const std::string& id);
};

}  // namespace orvane
