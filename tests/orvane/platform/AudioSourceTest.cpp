/*
 * Plays the tone fixture through an OpenAL loopback mix and measures per-step levels. It checks
 * that AudioSource timing follows plays, loops, offset, length, pause, stop and pitch, that gain
 * and position shape the output, and that onComplete fires once after the last repeat but never
 * after stop. A last test opens a device that is not there and checks that sources keep the same
 * timing silently, against a Clock source the test sets and AudioSource::updateAll.
 */
#include "orvane/platform/AudioSource.h"

#include <gtest/gtest.h>

#include "orvane/Log.h"
#include "orvane/platform/AssetLoader.h"
#include "orvane/platform/AudioBuffer.h"
#include "orvane/platform/AudioDevice.h"
#include "orvane/platform/Clock.h"
#include "support/LoopbackMix.h"

using namespace orvane::platform;
using orvane::test::LoopbackMix;

namespace {

// A 0.2 s steady tone at half scale (tests/fixtures/sounds/tone.ogg).
class AudioSourceTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mix.available()) << "OpenAL has no loopback device";
    tone = AssetLoader::loadAudioBuffer("tests/fixtures/sounds/tone.ogg");
    ASSERT_TRUE(tone);
    source = AudioSource::create(tone);
    ASSERT_TRUE(source->audible());
    // Counting completions lets each test check that onComplete fires exactly once per finished
    // play.
    source->onComplete = [this] { ++completions; };
  }

  LoopbackMix mix;
  std::shared_ptr<AudioBuffer> tone;
  std::shared_ptr<AudioSource> source;
  int completions = 0;
};

TEST_F(AudioSourceTest, APlayRunsToTheEndAndThenCompletesOnce) {
  source->play();
  mix.run(400);
  // Each mix step is 10 ms, so 0.2 s of tone gives 20 audible steps.
  EXPECT_NEAR(mix.audibleSteps(), 20, 1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(source->state(), AudioSource::State::Stopped);
}

TEST_F(AudioSourceTest, RepeatsFollowWithoutAGapAndCompleteAfterTheLast) {
  // Two loops mean three plays: 600 ms, or 60 steps.
  source->setLoops(2);
  source->play();
  mix.run(300);
  // At 300 ms the second play is still sounding, so nothing has completed.
  EXPECT_EQ(completions, 0);
  // No dip at the joins: every step of the first half second carries the tone.
  mix.run(400);
  EXPECT_NEAR(mix.audibleSteps(), 60, 1);
  // The first and last steps are skipped, since the tone may start or end part way through them.
  for (std::size_t step = 1; step < 59; ++step) EXPECT_GT(mix.levels()[step].both(), 0.1) << step;
  EXPECT_EQ(completions, 1);
}

TEST_F(AudioSourceTest, ManyRepeatsAreQueuedAsTheyArePlayed) {
  auto blip = AudioBuffer::fromSamples(std::vector<std::int16_t>(480, 8000), 48000);  // 10 ms
  auto many = AudioSource::create(blip);
  int done = 0;
  many->onComplete = [&] { ++done; };
  many->setLoops(99);  // 100 plays: a second of sound, more than the queue holds at once
  many->play();
  mix.run(1200);
  // 100 plays of 10 ms give 100 steps.
  EXPECT_NEAR(mix.audibleSteps(0.1), 100, 1);
  EXPECT_EQ(done, 1);
}

TEST_F(AudioSourceTest, OffsetAndLengthCutTheStretchThatIsPlayedAndRepeated) {
  // Skipping 150 of 200 ms leaves 50 ms, which is 5 steps.
  source->setOffset(150);  // 50 ms left of the tone
  source->play();
  mix.run(200);
  EXPECT_NEAR(mix.audibleSteps(), 5, 1);
  EXPECT_EQ(completions, 1);

  mix.clear();
  source->setOffset(20);
  // Offset 20 with length 30 plays 30 ms; with one loop that is two plays, 60 ms, or 6 steps.
  source->setLength(30);
  source->setLoops(1);
  source->play();
  mix.run(200);
  EXPECT_NEAR(mix.audibleSteps(), 6, 1);
  EXPECT_EQ(completions, 2);

  mix.clear();
  source->setOffset(500);  // past the end: nothing to hear, but it completes
  source->setLength(std::nullopt);
  source->setLoops(0);
  source->play();
  mix.run(50);
  EXPECT_EQ(mix.audibleSteps(), 0);
  // A play past the end still completes once.
  EXPECT_EQ(completions, 3);
}

TEST_F(AudioSourceTest, GainScalesTheMixAndPositionPans) {
  source->setLoops(5);
  source->play();
  mix.run(100);
  // The mean over steps 2 to 10 lies inside the first 100 ms run, before the gain changes.
  double full = mix.mean(2, 10).both();
  source->setGain(0.25);
  mix.run(100);
  // Steps 12 to 20 fall in the second run, after setGain(0.25), so their mean is a quarter of the
  // full level.
  EXPECT_NEAR(mix.mean(12, 20).both() / full, 0.25, 0.02);

  source->setGain(1);
  source->setPosition(-1, 0, 0);
  mix.run(100);
  auto left = mix.mean(22, 30);
  // At x = −1 the left channel carries over four times the right.
  EXPECT_GT(left.left, 4 * left.right);
  source->setPosition(1, 0, 0);
  mix.run(100);
  auto right = mix.mean(32, 40);
  EXPECT_GT(right.right, 4 * right.left);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndStopNeverCompletes) {
  source->play();
  mix.run(100);
  source->pause();
  mix.run(200);
  EXPECT_EQ(completions, 0);
  // Nothing sounds while paused, so 300 ms hold only the 10 steps played before.
  EXPECT_NEAR(mix.audibleSteps(), 10, 1);
  source->play();  // resumes where it was
  mix.run(200);
  // Resuming adds the remaining 100 ms, for 20 steps in all.
  EXPECT_NEAR(mix.audibleSteps(), 20, 1);
  EXPECT_EQ(completions, 1);

  source->play();
  mix.run(50);
  source->stop();
  mix.run(300);
  // stop ends the play without calling onComplete.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(source->state(), AudioSource::State::Stopped);
}

TEST_F(AudioSourceTest, PlayingAPlayingSourceGoesOn) {
  source->play();
  mix.run(100);
  source->play();
  mix.run(200);
  // A second play while playing does not restart: the total stays 20 steps with one completion.
  EXPECT_NEAR(mix.audibleSteps(), 20, 1);
  EXPECT_EQ(completions, 1);
}

TEST_F(AudioSourceTest, PitchSpeedsThePlayUp) {
  source->setPitch(2);
  source->setPitch(0);  // refused: keeps 2
  source->setPitch(-1);
  EXPECT_EQ(source->pitch(), 2);
  source->play();
  mix.run(300);
  // At pitch 2 the 200 ms tone takes 100 ms, which is 10 steps.
  EXPECT_NEAR(mix.audibleSteps(), 10, 1);
  EXPECT_EQ(completions, 1);
}

// Without a sound device everything still works, silently, on the clock.
TEST(AudioWithoutDeviceTest, NoDeviceIsLoggedOnceAndSourcesKeepTimeSilently) {
  orvane::LogCapture log;
  AudioDevice::openNamed("Stonewick test: a sound card that is not there");
  std::int32_t now = 0;
  // setSource returns the previous source, which is put back at the end.
  auto previous = Clock::setSource([&] { return now; });

  auto tone = AssetLoader::loadAudioBuffer("tests/fixtures/sounds/tone.ogg");
  ASSERT_TRUE(tone);  // still decoded
  // With no device, alBuffer is 0: the buffer holds decoded samples only.
  EXPECT_EQ(tone->alBuffer(), 0u);
  // A second load checks below that the "No sound" line is not logged again.
  auto other = AssetLoader::loadAudioBuffer("tests/fixtures/sounds/tone.ogg");
  auto source = AudioSource::create(tone);
  EXPECT_FALSE(source->audible());
  int completions = 0;
  source->onComplete = [&] { ++completions; };

  source->setLoops(1);
  source->setGain(0.5);
  source->setPosition(1, 0, 0);
  source->play();  // two plays of 200 ms
  now = 150;
  AudioSource::updateAll();
  source->pause();
  now = 1000;
  // The 850 ms spent paused do not count toward the play.
  AudioSource::updateAll();
  EXPECT_EQ(completions, 0);
  source->play();
  source->setPitch(2);  // the remaining 250 ms pass in 125
  // Traced: 150 ms played before the pause leaves 400 − 150 = 250 ms. At pitch 2 that takes 125 ms
  // from 1000, so at 1124 the play is still going and at 1125 it completes.
  now = 1124;
  AudioSource::updateAll();
  EXPECT_EQ(completions, 0);
  now = 1125;
  AudioSource::updateAll();
  EXPECT_EQ(completions, 1);

  std::string text = log.text();
  std::size_t first = text.find("No sound: no audio device could be opened; the game runs silently");
  EXPECT_NE(first, std::string::npos) << text;
  // A search from just past the first match finds no second line.
  EXPECT_EQ(text.find("No sound", first + 1), std::string::npos) << "logged more than once";

  Clock::setSource(previous);
  // Puts back the earlier clock and resets the audio device for the tests that follow.
  AudioDevice::reset();
}

}  // namespace
