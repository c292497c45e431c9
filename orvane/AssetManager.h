#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

// Before the registry's own statics: a sound leaves its volume channel when
// it is destroyed, so the channels must be made first and destroyed last.
// Defining them first in every file that defines the registry orders them so.
#include "orvane/Audio.h"
#include "orvane/AudioTag.h"

namespace orvane {

class Image;
class Sound;

// The engine's registry of images and sounds by id (by default the asset
// path). Images load in the background: `loadImage` hands out an empty
// placeholder at once and fills it when the decoded picture arrives on the
// main thread. Sounds load at once; several copies of one sound, each with
// its own source, share one decoded buffer. The image counters tell the
// start-up when every requested image is in.
class AssetManager {
 public:
  AssetManager() = delete;

  static inline std::map<std::string, std::shared_ptr<Image>> images;
  static inline std::map<std::string, std::shared_ptr<Sound>> sounds;
  // `loadImage` calls so far.
  static inline std::int32_t numImages = 0;
  // Image loads that have finished. A failed load is logged and counted here
  // too (and in `numImagesFailed`): the start-up waits for this count to
  // reach `numImages`, and one unreadable image must not hold the program
  // at start for good. Its placeholder shows the "missing" checkerboard.
  static inline std::int32_t numImagesLoaded = 0;
  static inline std::int32_t numImagesFailed = 0;
  static inline std::int32_t numSounds = 0;
  // The silent sound handed out for an id without a sound.
  static const std::shared_ptr<Sound> blankSound;

  // Registers an empty image under the id (the path when none is given),
  // counts the request and starts decoding the embedded PNG; returns the
  // placeholder. Registering an id again replaces the entry; a load still
  // under way fills whatever the id names when it completes.
  static std::shared_ptr<Image> loadImage(const std::string& path, const std::optional<std::string>& id = std::nullopt);
  // Null for an id without an image.
  static std::shared_ptr<Image> getImage(const std::string& id);

  // Registers `count` copies (id_0, id_1 …) when count is 2 or more, else one
  // sound under the id (the path when none is given), and returns the first.
  static std::shared_ptr<Sound> loadSound(const std::string& path, const std::optional<std::string>& id = std::nullopt,
                                          AudioTag tag = AudioTag::SFX, std::int32_t count = 1);
  static std::shared_ptr<Sound> getSound(const std::string& id);
};

}  // namespace orvane
