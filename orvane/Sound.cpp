/*
 * Plays a decoded buffer through a platform audio source made at the first play. Each setter
 * stores its value and pushes it to the source when there is one. The sound sits in its channel's
 * list from play until stop. Gain combines the sound's volume, the master and channel volumes and
 * the engine's pause state. playTimestamp and playDuration keep elapsed play time scaled by speed.
 */
#include "orvane/Sound.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "orvane/Audio.h"
#include "orvane/Orvane.h"
#include "orvane/platform/AudioSource.h"
#include "orvane/platform/Clock.h"

namespace orvane {
namespace {

double now() {
  std::int32_t ms = platform::Clock::milliseconds();
  // Seconds since the clock's start; a reading below 1 ms counts as 0.
  return ms < 1 ? 0 : ms / 1000.0;
}

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// Whole milliseconds of a time in seconds, within what the source takes.
std::int32_t milliseconds(double seconds) {
  double ms = std::floor(seconds * 1000);
  // Clamped to the int32 range before the cast, which would otherwise be undefined for large
  // values; 1.2345 s gives 1234.
  return static_cast<std::int32_t>(std::clamp<double>(ms, std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

Sound::Sound(std::shared_ptr<platform::AudioSource> givenSource, AudioTag givenTag) : tag(givenTag) {
  if (givenSource) {
    source = std::move(givenSource);
    // The callback captures this, so the destructor clears it, since the shared source may outlive
    // the sound.
    source->onComplete = [this] { completeEvent(); };
    connected_ = true;
    loaded = true;
  }
}

Sound::~Sound() {
  // The tag is a plain field and may have changed since the sound was tracked.
  for (auto* set : {&Audio::sfxChannel, &Audio::musicChannel, &Audio::ambienceChannel}) std::erase(*set, this);
  if (connected_ && source) source->onComplete = nullptr;
}

Sound& Sound::fromBuffer(std::shared_ptr<platform::AudioBuffer> decoded) {
  buffer = std::move(decoded);
  loaded = true;
  return *this;
}

void Sound::play(double volumeArg, double panArg, double offsetArg, double durationArg, std::int32_t loopsArg,
                 bool restart, double speedArg) {
  if (!buffer) return;
  if (!source) source = platform::AudioSource::create(buffer);
  // The settings are applied after the source exists, so each one reaches it.
  set_offset(offsetArg);
  set_duration(durationArg);
  set_loops(loopsArg);
  set_volume(volumeArg);
  set_pan(panArg);
  set_speed(speedArg);
  try {
    if (restart) source->stop();
    source->play();
  } catch (const std::exception& error) {
    if (onFail) onFail(error.what());
  }
  // The timestamp is taken even when play threw and onFail ran.
  playTimestamp = now();
  track();
}

void Sound::pause() {
  if (!source) return;
  source->pause();
  playDuration += (now() - playTimestamp) * speed;
}

void Sound::stop() {
  if (!source) return;
  source->stop();
  untrack();
}

double Sound::set_offset(double seconds) {
  offset = finiteOr(seconds, 0);
  if (source) source->setOffset(milliseconds(offset));
  return offset;
}

double Sound::set_duration(double seconds) {
  duration = finiteOr(seconds, 0);
  if (source) {
    if (duration > 0) {
      source->setLength(milliseconds(duration));
    } else {
      source->setLength(std::nullopt);
    }
  }
  return duration;
}

std::int32_t Sound::set_loops(std::int32_t count) {
  loops = count;
  // The source counts repeats after the first play.
  if (source) source->setLoops(count > std::numeric_limits<std::int32_t>::min() ? count - 1 : count);
  return loops;
}

double Sound::set_volume(double value) {
  volume = finiteOr(value, 1);
  if (source) {
    Orvane* app = Orvane::instance();
    // For example, volume 0.5 with master 0.8 and channel 1 gives gain 0.4, or 0 while the engine
    // is paused.
    double paused = app != nullptr && app->enginePaused ? 0 : 1;
    source->setGain(paused * volume * Audio::masterVolume * Audio::channelVolume(tag));
  }
  return volume;
}

double Sound::set_pan(double value) {
  pan = finiteOr(value, 0);
  if (source) {
    // A pan beyond ±1 would put the source at no valid point of the circle;
    // it pans fully to that side instead.
    double x = std::clamp(pan, -1.0, 1.0);
    // Places the source on the unit circle in the x-z plane: pan 0 gives (0, 0, -1) and pan 1
    // gives (1, 0, 0).
    source->setPosition(x, 0, -std::sqrt(1 - x * x));
  }
  return pan;
}

double Sound::set_speed(double value) {
  double t = now();
  // Speed 0 pauses the source instead of setting pitch 0, and keeps the old timestamp.
  if (value == 0) {
    if (source) {
      source->pause();
      playDuration += (t - playTimestamp) * speed;
    }
    speed = 0;
    return speed;
  }
  // Elapsed time is added at the old speed before the new one replaces it.
  playDuration += (t - playTimestamp) * speed;
  playTimestamp = t;
  speed = value;
  if (source) source->setPitch(value);
  return speed;
}

void Sound::completeEvent() {
  if (onComplete) onComplete();
}

void Sound::track() {
  std::vector<Sound*>* set = Audio::channel(tag);
  // Adds only when absent, so repeated plays leave one entry.
  if (set && std::find(set->begin(), set->end(), this) == set->end()) set->push_back(this);
}

void Sound::untrack() {
  std::vector<Sound*>* set = Audio::channel(tag);
  if (!set) return;
  auto it = std::find(set->begin(), set->end(), this);
  if (it != set->end()) set->erase(it);
}

}  // namespace orvane
