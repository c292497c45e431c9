/*
 * Plays an AudioBuffer, or a slice of it, a set number of times through an OpenAL source, and
 * falls back to clock timing when there is no source. Every source is registered as a weak
 * pointer, and updateAll lets each one refill its queue and detect its end. Repeats are queued as
 * the same buffer, kQueueAhead at a time. Silent sources count elapsed time scaled by pitch and
 * finish once it reaches the slice length times the number of plays.
 */
#include "orvane/platform/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "orvane/Log.h"
#include "orvane/platform/AudioBuffer.h"
#include "orvane/platform/AudioDevice.h"
#include "orvane/platform/Clock.h"

namespace orvane::platform {
namespace {

// Repeats queued ahead at once; more are queued as these are played.
constexpr int kQueueAhead = 32;

std::vector<std::weak_ptr<AudioSource>>& liveSources() {
  static std::vector<std::weak_ptr<AudioSource>> sources;
  return sources;
}

std::string alErrorText(ALenum error) {
  const ALchar* text = alGetString(error);
  return text ? text : "error " + std::to_string(error);
}

}  // namespace

std::shared_ptr<AudioSource> AudioSource::create(std::shared_ptr<AudioBuffer> buffer) {
  std::shared_ptr<AudioSource> source(new AudioSource(std::move(buffer)));
  auto& live = liveSources();
  // Expired entries are pruned here, so the list holds little beyond the sources still alive.
  std::erase_if(live, [](const std::weak_ptr<AudioSource>& s) { return s.expired(); });
  live.push_back(source);
  return source;
}

AudioSource::AudioSource(std::shared_ptr<AudioBuffer> buffer) : buffer_(std::move(buffer)) {
  // Without an OpenAL buffer or device, alSource_ stays 0 and the source runs silently on the
  // clock.
  if (!buffer_ || !buffer_->alBuffer() || !buffer_->device()) return;
  device_ = buffer_->device();
  device_->makeCurrent();
  alGetError();
  ALuint name = 0;
  alGenSources(1, &name);
  if (ALenum error = alGetError(); error != AL_NO_ERROR) {
    ORVANE_LOG("Cannot make a sound source (" + alErrorText(error) + "); this sound plays silently");
    return;
  }
  alSource_ = name;
  // Positions are relative to the listener; looping stays off because repeats come from the queue.
  alSourcei(alSource_, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcei(alSource_, AL_LOOPING, AL_FALSE);
}

AudioSource::~AudioSource() {
  if (!alSource_) return;
  device_->makeCurrent();
  alSourceStop(alSource_);
  alSourcei(alSource_, AL_BUFFER, 0);
  alDeleteSources(1, &alSource_);
  if (segment_) alDeleteBuffers(1, &segment_);
}

void AudioSource::play() {
  if (state_ == State::Playing) return;
  if (state_ == State::Paused) {
    state_ = State::Playing;
    if (alSource_) {
      device_->makeCurrent();
      alGetError();
      alSourcePlay(alSource_);
      if (ALenum error = alGetError(); error != AL_NO_ERROR) {
        throw std::runtime_error("Cannot resume the sound: " + alErrorText(error));
      }
    } else {
      // Restarts the stamp so the paused interval is not counted as played.
      silentStamp_ = Clock::milliseconds();
    }
    return;
  }
  start();
}

void AudioSource::start() {
  std::size_t frames = buffer_ ? buffer_->frames() : 0;
  int rate = buffer_ ? buffer_->sampleRate() : 0;
  // Milliseconds to frames: an offset of 500 at 44100 Hz is frame 22050, clamped into the buffer;
  // a length of 250 then ends at 22050 + 11025 = 33075, capped at the buffer's frame count.
  std::int64_t first = std::int64_t{offset_} * rate / 1000;
  segmentFirst_ = static_cast<std::size_t>(std::clamp<std::int64_t>(first, 0, static_cast<std::int64_t>(frames)));
  segmentEnd_ = frames;
  if (length_) {
    std::int64_t span = std::max<std::int64_t>(0, std::int64_t{*length_} * rate / 1000);
    segmentEnd_ = std::min<std::size_t>(frames, segmentFirst_ + static_cast<std::size_t>(span));
  }
  // loops_ counts repeats, so 2 loops mean 3 plays.
  std::int64_t plays = std::int64_t{std::max(loops_, 0)} + 1;
  state_ = State::Playing;

  if (!alSource_) {
    silentPlayed_ = 0;
    silentTotal_ = segmentMilliseconds() * static_cast<double>(plays);
    silentStamp_ = Clock::milliseconds();
    return;
  }
  device_->makeCurrent();
  alSourceStop(alSource_);
  // The source is stopped first because its queue can be emptied only while it is not playing.
  clearQueue();
  toQueue_ = segmentEnd_ > segmentFirst_ ? plays : 0;
  if (toQueue_ == 0) return;  // nothing to hear: finishes at the next update
  playing_ = segmentBuffer(segmentFirst_, segmentEnd_);
  queueMore();
  alGetError();
  alSourcePlay(alSource_);
  if (ALenum error = alGetError(); error != AL_NO_ERROR) {
    state_ = State::Stopped;
    clearQueue();
    throw std::runtime_error("Cannot start the sound: " + alErrorText(error));
  }
}

unsigned AudioSource::segmentBuffer(std::size_t first, std::size_t end) {
  // The whole sound reuses the shared buffer; any other slice is copied into segment_, replacing
  // the slice from the previous start.
  if (first == 0 && end == buffer_->frames()) return buffer_->alBuffer();
  if (segment_) alDeleteBuffers(1, &segment_);
  segment_ = 0;
  alGenBuffers(1, &segment_);
  const std::int16_t* data = buffer_->samples().data() + first;
  alBufferData(segment_, AL_FORMAT_MONO16, data, static_cast<ALsizei>((end - first) * sizeof(std::int16_t)),
               buffer_->sampleRate());
  return segment_;
}

void AudioSource::queueMore() {
  // Keeps at most kQueueAhead entries: with 100 plays, 32 go in now and the other 68 follow as
  // update unqueues finished ones.
  while (toQueue_ > 0 && queued_ < kQueueAhead) {
    ALuint name = playing_;
    alSourceQueueBuffers(alSource_, 1, &name);
    ++queued_;
    --toQueue_;
  }
}

void AudioSource::clearQueue() {
  alSourcei(alSource_, AL_BUFFER, 0);
  queued_ = 0;
  toQueue_ = 0;
}

void AudioSource::pause() {
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  if (alSource_) {
    device_->makeCurrent();
    alSourcePause(alSource_);
  } else {
    accountSilentTime();
  }
}

void AudioSource::stop() {
  state_ = State::Stopped;
  if (!alSource_) return;
  device_->makeCurrent();
  alSourceStop(alSource_);
  clearQueue();
}

void AudioSource::setGain(double gain) {
  // Gain that is not finite or not positive mutes the source, whereas bad pitch or position values
  // are ignored.
  gain_ = std::isfinite(gain) && gain > 0 ? gain : 0;
  if (!alSource_) return;
  device_->makeCurrent();
  alSourcef(alSource_, AL_GAIN, static_cast<ALfloat>(gain_));
}

void AudioSource::setPitch(double pitch) {
  if (!std::isfinite(pitch) || pitch <= 0) return;
  // Time so far is charged at the old pitch before the new one applies.
  if (!alSource_ && state_ == State::Playing) accountSilentTime();
  pitch_ = pitch;
  if (!alSource_) return;
  device_->makeCurrent();
  alSourcef(alSource_, AL_PITCH, static_cast<ALfloat>(pitch));
}

void AudioSource::setPosition(double x, double y, double z) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
  position_ = {x, y, z};
  if (!alSource_) return;
  device_->makeCurrent();
  alSource3f(alSource_, AL_POSITION, static_cast<ALfloat>(x), static_cast<ALfloat>(y), static_cast<ALfloat>(z));
}

void AudioSource::setLength(std::optional<std::int32_t> milliseconds) { length_ = milliseconds; }

void AudioSource::setOffset(std::int32_t milliseconds) { offset_ = std::max(milliseconds, 0); }

void AudioSource::setLoops(std::int32_t repeats) { loops_ = std::max(repeats, 0); }

double AudioSource::segmentMilliseconds() const {
  if (!buffer_ || buffer_->sampleRate() <= 0) return 0;
  return static_cast<double>(segmentEnd_ - segmentFirst_) * 1000.0 / buffer_->sampleRate();
}

void AudioSource::accountSilentTime() {
  std::int32_t now = Clock::milliseconds();
  // Example: 100 ms of clock time at pitch 2 counts as 200 ms of sound.
  silentPlayed_ += static_cast<double>(now - silentStamp_) * pitch_;
  silentStamp_ = now;
}

void AudioSource::update() {
  if (state_ != State::Playing) return;
  if (!alSource_) {
    accountSilentTime();
    if (silentPlayed_ >= silentTotal_) finish();
    return;
  }
  device_->makeCurrent();
  ALint processed = 0;
  alGetSourcei(alSource_, AL_BUFFERS_PROCESSED, &processed);
  // Each finished buffer is unqueued so its slot can take the next repeat.
  for (ALint i = 0; i < processed; ++i) {
    ALuint name = 0;
    alSourceUnqueueBuffers(alSource_, 1, &name);
    --queued_;
  }
  queueMore();
  ALint alState = AL_STOPPED;
  alGetSourcei(alSource_, AL_SOURCE_STATE, &alState);
  if (alState == AL_PLAYING || alState == AL_PAUSED) return;
  if (queued_ > 0) {
    // The queue ran dry between two frames (a very long frame): go on.
    alSourcePlay(alSource_);
    return;
  }
  // Stopped with nothing left queued means every play has been heard.
  finish();
}

void AudioSource::finish() {
  state_ = State::Stopped;
  if (alSource_) clearQueue();
  if (onComplete) {
    auto callback = onComplete;  // the callback may replace itself
    callback();
  }
}

void AudioSource::updateAll() {
  // Sources are locked into strong pointers first, so callbacks that create or drop sources during
  // the updates cannot disturb the walk or free a source mid-update.
  std::vector<std::shared_ptr<AudioSource>> sources;
  for (const auto& weak : liveSources()) {
    if (auto source = weak.lock()) sources.push_back(std::move(source));
  }
  for (const auto& source : sources) source->update();
}

}  // namespace orvane::platform
