#include "orvane/AssetManager.h"

#include <vector>

#include "orvane/Sound.h"
#include "orvane/platform/AssetLoader.h"
#include "orvane/platform/AudioBuffer.h"

namespace orvane {

const std::shared_ptr<Sound> AssetManager::blankSound = std::make_shared<Sound>();

std::shared_ptr<Sound> AssetManager::loadSound(const std::string& path, const std::optional<std::string>& id,
                                               AudioTag tag, std::int32_t count) {
  std::string key = id.value_or(path);
  std::vector<std::string> ids;
  if (count < 2) {
    ids.push_back(key);
  } else {
    for (std::int32_t i = 0; i < count; ++i) ids.push_back(key + "_" + std::to_string(i));
  }
  for (const auto& each : ids) sounds[each] = std::make_shared<Sound>(nullptr, tag);
  ++numSounds;
  std::shared_ptr<platform::AudioBuffer> buffer = platform::AssetLoader::loadAudioBuffer(path);
  for (const auto& each : ids) sounds[each]->fromBuffer(buffer);
  return sounds[ids.front()];
}

std::shared_ptr<Sound> AssetManager::getSound(const std::string& id) {
  auto it = sounds.find(id);
  return it == sounds.end() || !it->second ? blankSound : it->second;
}

}  // namespace orvane
