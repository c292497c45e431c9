#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orvane::platform {

class AudioDevice;

// A decoded sound: mono 16-bit samples (stereo files are mixed down, since
// the game pans every sound itself and OpenAL pans only mono sources), kept
// in memory and uploaded to an OpenAL buffer when sound is on.
class AudioBuffer {
 public:
  ~AudioBuffer();
  AudioBuffer(const AudioBuffer&) = delete;
  AudioBuffer& operator=(const AudioBuffer&) = delete;

  // Decodes an Ogg Vorbis file. Null, with the reason in `error`, when the
  // bytes are not a readable Ogg Vorbis stream.
  static std::shared_ptr<AudioBuffer> fromOggVorbis(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
  // Wraps samples already decoded (mono, 16-bit).
  static std::shared_ptr<AudioBuffer> fromSamples(std::vector<std::int16_t> samples, int sampleRate);

  int sampleRate() const { return sampleRate_; }
  std::size_t frames() const { return samples_.size(); }
  double seconds() const { return sampleRate_ > 0 ? static_cast<double>(samples_.size()) / sampleRate_ : 0; }
  const std::vector<std::int16_t>& samples() const { return samples_; }

  // The OpenAL buffer, or 0 when sound is off.
  unsigned alBuffer() const { return alBuffer_; }
  const std::shared_ptr<AudioDevice>& device() const { return device_; }

 private:
  AudioBuffer() = default;
  void upload();

  std::vector<std::int16_t> samples_;
  int sampleRate_ = 0;
  unsigned alBuffer_ = 0;
  std::shared_ptr<AudioDevice> device_;
};

}  // namespace orvane::platform
