#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "orvane/AudioTag.h"

namespace orvane {
namespace platform {
class AudioBuffer;
class AudioSource;
}  // namespace platform

// One playable sound: a decoded buffer, the source that plays it (made at the
// first play), and the sound's own settings. Its loudness is its volume times
// the master volume times its channel's volume, and nothing while the engine
// is paused.
//
// The asset registry owns sounds; a sound is tracked by its channel while it
// has been played and not stopped, so it must not be copied.
class Sound {
 public:
  // A given source is kept and its completion calls `completeEvent`.
  explicit Sound(std::shared_ptr<platform::AudioSource> source = nullptr, AudioTag tag = AudioTag::SFX);
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  Sound& fromBuffer(std::shared_ptr<platform::AudioBuffer> buffer);

  // Every call replaces all settings by the arguments; offset and duration in
  // seconds (duration 0 or less: to the end), loops the number of plays in a
  // row, restart false plays on without stopping first.
  void play(double volume = 1.0, double pan = 0, double offset = 0, double duration = 0, std::int32_t loops = 1,
            bool restart = true, double speed = 1.0);
  void pause();
  void stop();

  double set_offset(double seconds);
  double set_duration(double seconds);
  std::int32_t set_loops(std::int32_t count);
  double set_volume(double value);
  double set_pan(double value);
  double set_speed(double value);

  void completeEvent();
  void track();
  void untrack();

  AudioTag tag;
  std::shared_ptr<platform::AudioSource> source;
  std::shared_ptr<platform::AudioBuffer> buffer;
  bool loaded = false;
  double offset = 0;
  double duration = 0;
  std::int32_t loops = 1;
  double volume = 1.0;
  double pan = 0;
  double speed = 1.0;
  std::function<void()> onComplete;
  std::function<void(const std::string& error)> onFail;
  double playTimestamp = 0;
  double playDuration = 0;

 private:
  bool connected_ = false;
};

}  // namespace orvane
