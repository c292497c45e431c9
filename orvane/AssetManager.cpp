/*
 * Fills the registry's image and sound maps. An image request registers an empty placeholder under
 * its key and starts a background decode; the success or failure callback looks the key up again
 * and fills whatever image it names then, counting the load as finished either way. Sounds load at
 * once: one buffer is read and handed to every registered copy.
 */
#include "orvane/AssetManager.h"

#include <vector>

#include "orvane/Image.h"
#include "orvane/Log.h"
#include "orvane/Sound.h"
#include "orvane/platform/AssetLoader.h"
#include "orvane/platform/AudioBuffer.h"
#include "orvane/platform/PixelBuffer.h"
#include "orvane/platform/Png.h"

namespace orvane {
namespace {

using Pixels = std::shared_ptr<platform::PixelBuffer>;

// What an image that failed to load shows: the same magenta and black
// checkerboard of 4-pixel squares as the atlas's "missing" texture.
Pixels missingPicture() {
  constexpr std::uint32_t kSize = 16;
  auto pixels = std::make_shared<platform::PixelBuffer>(kSize, kSize);
  // The picture is 16 by 16 in 4-pixel squares: pixel (5, 2) gives 5/4 + 2/4 = 1, odd, so it takes
  // the second colour.
  for (std::uint32_t y = 0; y < kSize; ++y) {
    for (std::uint32_t x = 0; x < kSize; ++x) {
      pixels->setPixel32(x, y, ((x / 4 + y / 4) % 2 == 0) ? 0xFFFF00DCu : 0xFF000000u);
    }
  }
  return pixels;
}

}  // namespace

const std::shared_ptr<Sound> AssetManager::blankSound = std::make_shared<Sound>();

std::shared_ptr<Image> AssetManager::loadImage(const std::string& path, const std::optional<std::string>& id) {
  std::string key = id.value_or(path);
  auto placeholder = std::make_shared<Image>();
  // The callbacks capture the key, not the placeholder, so if the key is registered again before
  // the decode ends, the newer image gets the pixels.
  images[key] = placeholder;
  ++numImages;
  platform::AssetLoader::loadAsync<Pixels>(
      path, [](std::span<const std::uint8_t> bytes) { return platform::Png::decode(bytes); },
      [key](Pixels pixels) {
        auto it = images.find(key);
        if (it != images.end() && it->second) it->second->fromData(std::move(pixels));
        // Counted even when the entry is gone or null, so `numImagesLoaded` still reaches
        // `numImages`.
        ++numImagesLoaded;
      },
      [key](const std::string& error) {
        ORVANE_LOG("Warning! Image '" + key + "' failed to load (" + error + ").");
        auto it = images.find(key);
        if (it != images.end() && it->second) it->second->fromData(missingPicture());
        ++numImagesFailed;
        ++numImagesLoaded;
      });
  return placeholder;
}

std::shared_ptr<Image> AssetManager::getImage(const std::string& id) {
  auto it = images.find(id);
  return it == images.end() ? nullptr : it->second;
}

std::shared_ptr<Sound> AssetManager::loadSound(const std::string& path, const std::optional<std::string>& id,
                                               AudioTag tag, std::int32_t count) {
  std::string key = id.value_or(path);
  std::vector<std::string> ids;
  if (count < 2) {
    ids.push_back(key);
  } else {
    // A count of 3 with key "hit" registers hit_0, hit_1 and hit_2, never the plain key.
    for (std::int32_t i = 0; i < count; ++i) ids.push_back(key + "_" + std::to_string(i));
  }
  for (const auto& each : ids) sounds[each] = std::make_shared<Sound>(nullptr, tag);
  // Counts calls, not copies.
  ++numSounds;
  std::shared_ptr<platform::AudioBuffer> buffer = platform::AssetLoader::loadAudioBuffer(path);
  for (const auto& each : ids) sounds[each]->fromBuffer(buffer);
  return sounds[ids.front()];
}

std::shared_ptr<Sound> AssetManager::getSound(const std::string& id) {
  auto it = sounds.find(id);
  // A null entry also gets the blank sound.
  return it == sounds.end() || !it->second ? blankSound : it->second;
}

}  // namespace orvane
