#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvane::platform {

// The OpenAL device and context every buffer and source plays through. It is
// opened on first use; when no device opens (a machine without sound, or
// OpenAL refusing), that is logged once and sound stays off for the run:
// buffers still decode and sources still keep time, silently.
//
// Buffers and sources hold the device they were made on, so the device is
// closed only after the last of them is gone. All calls on the main thread.
class AudioDevice {
 public:
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // The device new buffers and sources use, or null when sound is off.
  static std::shared_ptr<AudioDevice> current();

  // For tests. Replaces the device for later buffers and sources:
  // `openLoopback` mixes into memory (stereo float) instead of a sound card;
  // `openNamed` opens a device by its OpenAL name (a name no device has gives
  // the no-sound path for real); `reset` returns to the default device.
  static void openLoopback(int sampleRate = 44100);
  static void openNamed(const std::string& name);
  static void reset();

  // Loopback only: mixes the next `frames` sample frames of everything
  // playing and returns them interleaved left, right. Empty otherwise.
  std::vector<float> render(int frames);
  bool loopback() const { return loopback_; }
  int sampleRate() const { return sampleRate_; }

  // Makes this device's context the current one (cheap when it already is).
  void makeCurrent();

 private:
  AudioDevice() = default;
  static std::shared_ptr<AudioDevice> open(const std::optional<std::string>& name, bool loopback, int rate);

  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  bool loopback_ = false;
  int sampleRate_ = 0;
};

}  // namespace orvane::platform
