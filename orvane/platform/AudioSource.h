#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace orvane::platform {

class AudioBuffer;
class AudioDevice;

// One playing voice on a decoded buffer: a mono OpenAL source placed relative
// to the listener, so its position pans it.
//
// A play runs from the start offset for the length (or to the end of the
// buffer), then repeats that stretch `loops` more times without a gap, then
// stops and tells `onComplete`. The stretch is cut into a buffer of its own
// and queued once per repeat, so loop counts and lengths are sample-exact
// and need no timer. Completion is noticed by `updateAll`, which the event
// loop calls once per frame, so `onComplete` always runs on the main thread.
//
// Without a sound device the source plays silently: it keeps time by the
// platform clock, and completes when the sound would have ended.
class AudioSource : public std::enable_shared_from_this<AudioSource> {
 public:
  enum class State : std::uint8_t { Stopped, Playing, Paused };

  static std::shared_ptr<AudioSource> create(std::shared_ptr<AudioBuffer> buffer);
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // A stopped source starts from its offset; a paused one resumes; a playing
  // one goes on. Throws std::runtime_error when OpenAL refuses to start it.
  void play();
  void pause();
  // Stops without telling `onComplete`.
  void stop();

  void setGain(double gain);
  void setPitch(double pitch);  // ignored unless above 0 and finite
  void setPosition(double x, double y, double z);
  // Milliseconds to play from the offset; none: to the end. Takes effect at
  // the next start.
  void setLength(std::optional<std::int32_t> milliseconds);
  void setOffset(std::int32_t milliseconds);
  // Repeats after the first play; 0 plays once.
  void setLoops(std::int32_t repeats);

  double gain() const { return gain_; }
  double pitch() const { return pitch_; }
  const std::array<double, 3>& position() const { return position_; }
  std::optional<std::int32_t> length() const { return length_; }
  std::int32_t offset() const { return offset_; }
  std::int32_t loops() const { return loops_; }
  State state() const { return state_; }
  // Whether the source plays through a sound device (false: silently).
  bool audible() const { return alSource_ != 0; }
  const std::shared_ptr<AudioBuffer>& buffer() const { return buffer_; }

  std::function<void()> onComplete;

  // Refills repeat queues and reports finished sources. Main thread, once
  // per frame.
  static void updateAll();

 private:
  explicit AudioSource(std::shared_ptr<AudioBuffer> buffer);
  void start();
  void update();
  void finish();
  void queueMore();
  void clearQueue();
  unsigned segmentBuffer(std::size_t first, std::size_t end);
  double segmentMilliseconds() const;
  void accountSilentTime();

  std::shared_ptr<AudioBuffer> buffer_;
  std::shared_ptr<AudioDevice> device_;
  unsigned alSource_ = 0;
  unsigned segment_ = 0;  // own buffer for a part of the sound, or 0
  std::size_t segmentFirst_ = 0, segmentEnd_ = 0;
  unsigned playing_ = 0;  // the buffer being queued this play
  std::int64_t toQueue_ = 0;
  int queued_ = 0;

  State state_ = State::Stopped;
  double gain_ = 1, pitch_ = 1;
  std::array<double, 3> position_{0, 0, 0};
  std::optional<std::int32_t> length_;
  std::int32_t offset_ = 0;
  std::int32_t loops_ = 0;

  // Silent time keeping: content milliseconds played and still to play.
  double silentPlayed_ = 0, silentTotal_ = 0;
  std::int32_t silentStamp_ = 0;
};

}  // namespace orvane::platform
