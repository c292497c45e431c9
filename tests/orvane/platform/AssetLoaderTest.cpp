/*
 * Tests AssetLoader on embedded files. loadAsync runs the caller's decoder on a worker thread and
 * delivers the result or an error on the main thread once its queue is drained. loadAudioBuffer
 * decodes Ogg Vorbis to mono 16-bit samples, logging a line and returning null on failure.
 * Truncated sound data is also fed straight to AudioBuffer::fromOggVorbis.
 */
#include "orvane/platform/AssetLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <thread>

#include "orvane/Log.h"
#include "orvane/platform/AudioBuffer.h"
#include "orvane/platform/EmbeddedFiles.h"
#include "orvane/platform/MainThreadQueue.h"
#include "support/DrainUntil.h"

using namespace orvane::platform;

namespace {

constexpr const char* kTiny = "tests/fixtures/images/tiny.png";

double peak(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
  double m = 0;
  // Each sample is divided by 32768 so full scale is 1. The range is clipped to the sample count,
  // and an empty range gives 0.
  for (std::size_t i = from; i < to && i < samples.size(); ++i) m = std::max(m, std::abs(samples[i] / 32768.0));
  return m;
}

TEST(AssetLoaderTest, DecodesOnAWorkerAndCompletesOnTheMainThreadLater) {
  std::thread::id mainThread = std::this_thread::get_id();
  std::thread::id decodedOn;
  std::size_t size = 0;
  bool completed = false, failed = false;
  AssetLoader::loadAsync<std::size_t>(
      kTiny,
      [&](std::span<const std::uint8_t> bytes) {
        decodedOn = std::this_thread::get_id();
        return bytes.size();
      },
      [&](std::size_t result) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        size = result;
        completed = true;
      },
      [&](const std::string&) { failed = true; });
  EXPECT_FALSE(completed);  // never inside the call
  // Completion comes only through the main-thread queue, so the test must drain it; the wait stops
  // on either outcome so a failure also ends it.
  testsupport::drainUntil([&] { return completed || failed; });
  ASSERT_TRUE(completed);
  EXPECT_NE(decodedOn, mainThread);
  // The decoder returns bytes.size(), so 82 is the fixture file's length in bytes.
  EXPECT_EQ(size, 82u);
}

TEST(AssetLoaderTest, AMissingFileOrAFailingDecoderGoesToTheErrorHandler) {
  struct Case {
    const char* path;
    bool decoderThrows;
    const char* error;
  };
  for (Case c : {Case{"tests/fixtures/images/absent.png", false, "no embedded file 'tests/fixtures/images/absent.png'"},
                 Case{"Tests/Fixtures/Images/Tiny.png", false, "no embedded file"},
                 Case{kTiny, true, "bad picture"}}) {
    SCOPED_TRACE(c.path);
    std::string error;
    bool completed = false;
    AssetLoader::loadAsync<int>(
        c.path,
        [&](std::span<const std::uint8_t>) -> int {
          // The thrown message reaches the error handler, as the expected "bad picture" shows.
          if (c.decoderThrows) throw std::runtime_error("bad picture");
          return 1;
        },
        [&](int) { completed = true; }, [&](const std::string& e) { error = e; });
    testsupport::drainUntil([&] { return completed || !error.empty(); });
    EXPECT_FALSE(completed);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(AssetLoaderTest, SoundsDecodeToMonoSamples) {
  auto tone = AssetLoader::loadAudioBuffer("tests/fixtures/sounds/tone.ogg");
  ASSERT_TRUE(tone);
  EXPECT_EQ(tone->sampleRate(), 44100);
  // 0.2 s at 44100 Hz gives 8820 frames.
  EXPECT_EQ(tone->frames(), 8820u);
  EXPECT_NEAR(tone->seconds(), 0.2, 1e-9);
  // Samples 1000..8000 stay away from both ends of the tone.
  EXPECT_NEAR(peak(tone->samples(), 1000, 8000), 0.5, 0.03);

  // A stereo file is mixed down: the left-only tone comes out at half level.
  auto stereo = AssetLoader::loadAudioBuffer("tests/fixtures/sounds/tone-left-stereo.ogg");
  ASSERT_TRUE(stereo);
  EXPECT_EQ(stereo->frames(), 4410u);
  // Mixing a 0.5 left channel with a silent right gives a peak of about 0.25.
  EXPECT_NEAR(peak(stereo->samples(), 500, 4000), 0.25, 0.03);
}

TEST(AssetLoaderTest, AnUnreadableOrMissingSoundGivesNoBufferAndALine) {
  orvane::LogCapture log;
  EXPECT_EQ(AssetLoader::loadAudioBuffer("tests/fixtures/sounds/not-a-sound.ogg"), nullptr);
  EXPECT_TRUE(log.contains("Cannot load the sound 'tests/fixtures/sounds/not-a-sound.ogg': not an Ogg Vorbis stream"));
  EXPECT_EQ(AssetLoader::loadAudioBuffer("tests/fixtures/sounds/absent.ogg"), nullptr);
  EXPECT_TRUE(log.contains("no such embedded file"));
}

TEST(AssetLoaderTest, TruncatedSoundDataIsRefusedOrCutShortButNeverOverread) {
  auto whole = AssetLoader::loadAudioBuffer("tests/fixtures/sounds/tone.ogg");
  ASSERT_TRUE(whole);
  const auto* file = EmbeddedFiles::find("tests/fixtures/sounds/tone.ogg");
  ASSERT_NE(file, nullptr);
  // The file is cut at 0 bytes, 10 bytes, a third, and one byte short. Each cut must either fail
  // with a message or give no more frames than the whole file.
  for (std::size_t cut : {std::size_t{0}, std::size_t{10}, file->size / 3, file->size - 1}) {
    std::vector<std::uint8_t> part(file->data, file->data + cut);
    std::string error;
    auto buffer = AudioBuffer::fromOggVorbis(part, &error);
    if (buffer) {
      EXPECT_LE(buffer->frames(), whole->frames());
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
