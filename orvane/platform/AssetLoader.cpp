/*
 * Looks up files embedded in the program by path, then either hands their bytes to the worker pool
 * for decoding off the main thread or decodes an Ogg Vorbis sound at once, logging each failure.
 */
#include "orvane/platform/AssetLoader.h"

#include "orvane/Log.h"
#include "orvane/platform/AudioBuffer.h"
#include "orvane/platform/EmbeddedFiles.h"
#include "orvane/platform/WorkerPool.h"

namespace orvane::platform {

std::span<const std::uint8_t> AssetLoader::find(const std::string& path, bool& found) {
  const EmbeddedFile* file = EmbeddedFiles::find(path);
  // The flag is how callers tell a missing file apart, since that case also returns an empty span.
  found = file != nullptr;
  if (!file) return {};
  return file->bytes();
}

void AssetLoader::runAsync(std::function<void()> work, std::function<void()> done) {
  WorkerPool::instance().run(std::move(work), std::move(done));
}

std::shared_ptr<AudioBuffer> AssetLoader::loadAudioBuffer(const std::string& path) {
  const EmbeddedFile* file = EmbeddedFiles::find(path);
  if (!file) {
    ORVANE_LOG("Cannot load the sound '" + path + "': no such embedded file");
    return nullptr;
  }
  std::string error;
  auto buffer = AudioBuffer::fromOggVorbis(file->bytes(), &error);
  if (!buffer) ORVANE_LOG("Cannot load the sound '" + path + "': " + error);
  return buffer;
}

}  // namespace orvane::platform
