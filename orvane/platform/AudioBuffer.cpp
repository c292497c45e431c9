/*
 * Decodes Ogg Vorbis data held in memory into mono 16-bit samples and puts them in an OpenAL
 * buffer on the current audio device. libvorbisfile reads through MemoryReader's callbacks, and
 * VorbisFile clears the decoder on every return path. Both factories end in fromSamples, whose
 * upload leaves the OpenAL buffer 0 when sound is off or OpenAL fails; the destructor frees it on
 * the device it was made on.
 */
#include "orvane/platform/AudioBuffer.h"

#include <AL/al.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "orvane/platform/AudioDevice.h"

namespace orvane::platform {
namespace {

// The game's sounds are seconds long; anything claiming more than ten minutes
// of audio is not a sound of ours and would only eat memory.
constexpr double kMaxSeconds = 600;

// Serves the byte span as a seekable stream; `at` is the read position and stays within 0 to
// bytes.size().
struct MemoryReader {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;

  static size_t read(void* out, size_t size, size_t count, void* self) {
    auto* r = static_cast<MemoryReader*>(self);
    if (size == 0) return 0;
    std::size_t want = size * count;
    std::size_t left = r->bytes.size() - r->at;
    // Only whole items are copied: with size 2, count 3 and 5 bytes left, min(6, 5) / 2 * 2 gives
    // 4 bytes, so 2 items are returned and 1 byte stays unread.
    std::size_t n = std::min(want, left) / size * size;
    if (n == 0) return 0;
    std::memcpy(out, r->bytes.data() + r->at, n);
    r->at += n;
    return n / size;
  }
  static int seek(void* self, ogg_int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(self);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->at)
                                                                   : static_cast<ogg_int64_t>(r->bytes.size());
    ogg_int64_t target = base + offset;
    // A target before the start or past the end fails with -1 and leaves the position unchanged.
    if (target < 0 || target > static_cast<ogg_int64_t>(r->bytes.size())) return -1;
    r->at = static_cast<std::size_t>(target);
    return 0;
  }
  static long tell(void* self) { return static_cast<long>(static_cast<MemoryReader*>(self)->at); }
};

struct VorbisFile {
  OggVorbis_File file;
  bool open = false;
  ~VorbisFile() {
    if (open) ov_clear(&file);
  }
};

}  // namespace

std::shared_ptr<AudioBuffer> AudioBuffer::fromOggVorbis(std::span<const std::uint8_t> bytes, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<AudioBuffer> {
    if (error) *error = why;
    return nullptr;
  };
  MemoryReader reader{bytes};
  ov_callbacks callbacks{&MemoryReader::read, &MemoryReader::seek, nullptr, &MemoryReader::tell};
  VorbisFile vorbis;
  if (ov_open_callbacks(&reader, &vorbis.file, nullptr, 0, callbacks) != 0) return fail("not an Ogg Vorbis stream");
  vorbis.open = true;
  vorbis_info* info = ov_info(&vorbis.file, -1);
  if (!info || info->channels < 1 || info->channels > 8 || info->rate < 1000 || info->rate > 192000) {
    return fail("unsupported channel count or sample rate");
  }
  int channels = info->channels;
  long rate = info->rate;
  ogg_int64_t total = ov_pcm_total(&vorbis.file, -1);
  // At 44100 Hz the limit is 600 × 44100 = 26,460,000 frames; a negative total passes here and is
  // caught by the same check inside the loop.
  if (total > static_cast<ogg_int64_t>(kMaxSeconds * static_cast<double>(rate))) return fail("sound too long");

  std::vector<std::int16_t> mono;
  if (total > 0) mono.reserve(static_cast<std::size_t>(total));
  std::vector<std::int16_t> chunk(4096 * static_cast<std::size_t>(channels));
  int section = 0;
  for (;;) {
    // Requests little-endian, signed 16-bit samples into a chunk of 4096 frames at the first
    // section's channel count; `got` counts bytes, not frames.
    long got = ov_read(&vorbis.file, reinterpret_cast<char*>(chunk.data()), static_cast<int>(chunk.size() * 2),
                       0 /* little endian */, 2, 1, &section);
    if (got == OV_HOLE) continue;  // a gap in the stream; decoding goes on after it
    if (got < 0) return fail("damaged Ogg Vorbis data");
    if (got == 0) break;
    // A chained stream may change its channel count between sections.
    vorbis_info* now = ov_info(&vorbis.file, section);
    int ch = now ? std::clamp(now->channels, 1, 8) : channels;
    // Example: 8192 bytes of stereo are 8192 / 2 / 2 = 2048 frames, each averaged over its two
    // channels into one sample.
    std::size_t frames = static_cast<std::size_t>(got) / 2 / static_cast<std::size_t>(ch);
    for (std::size_t f = 0; f < frames; ++f) {
      int sum = 0;
      for (int c = 0; c < ch; ++c) sum += chunk[f * static_cast<std::size_t>(ch) + static_cast<std::size_t>(c)];
      mono.push_back(static_cast<std::int16_t>(sum / ch));
    }
    if (mono.size() > static_cast<std::size_t>(kMaxSeconds * static_cast<double>(rate))) return fail("sound too long");
  }
  return fromSamples(std::move(mono), static_cast<int>(rate));
}

std::shared_ptr<AudioBuffer> AudioBuffer::fromSamples(std::vector<std::int16_t> samples, int sampleRate) {
  std::shared_ptr<AudioBuffer> buffer(new AudioBuffer());
  buffer->samples_ = std::move(samples);
  buffer->sampleRate_ = sampleRate;
  buffer->upload();
  return buffer;
}

// The device is recorded before anything can fail; pending OpenAL errors are cleared first so each
// alGetError check reflects only the call just before it.
void AudioBuffer::upload() {
  device_ = AudioDevice::current();
  if (!device_) return;
  device_->makeCurrent();
  alGetError();
  ALuint name = 0;
  alGenBuffers(1, &name);
  if (alGetError() != AL_NO_ERROR) return;
  alBufferData(name, AL_FORMAT_MONO16, samples_.data(), static_cast<ALsizei>(samples_.size() * sizeof(std::int16_t)),
               sampleRate_);
  // A failed upload deletes the name again and leaves alBuffer_ 0, so sources treat the sound as
  // silent.
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &name);
    return;
  }
  alBuffer_ = name;
}

AudioBuffer::~AudioBuffer() {
  if (alBuffer_ && device_) {
    device_->makeCurrent();
    alDeleteBuffers(1, &alBuffer_);
  }
}

}  // namespace orvane::platform
