/*
 * Plays a 0.2 s tone through a loopback mixer to check how Sound maps its settings onto its
 * AudioSource. Gain is the product of pause state, play volume, master volume and channel volume.
 * Pan becomes a position, offsets and durations become milliseconds, and loop counts become
 * repeats. The fixture keeps one application object alive so its enginePaused flag takes effect,
 * loads the tone for each test, and resets the static Audio volumes afterwards because they
 * outlive each test. mix.run advances the mix, and audibleSteps and mean read back what was heard;
 * the whole tone sounds for about 20 steps.
 */
#include "orvane/Sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "orvane/Audio.h"
#include "orvane/Orvane.h"
#include "orvane/platform/AssetLoader.h"
#include "orvane/platform/AudioBuffer.h"
#include "orvane/platform/AudioSource.h"
#include "orvane/platform/Clock.h"
#include "support/LoopbackMix.h"

using orvane::Audio;
using orvane::AudioTag;
using orvane::Sound;
using orvane::platform::AudioSource;
using orvane::test::LoopbackMix;

namespace {

// Sounds on the 0.2 s test tone, mixed through the loopback device, with the
// running application object present (its pause switch silences sounds) and
// the volumes back at 1 after each test.
class SoundTest : public testing::Test {
 protected:
  void SetUp() override {
    // A machine without the loopback device or the fixture file fails here at once, instead of in
    // every check.
    ASSERT_TRUE(mix.available());
    tone = orvane::platform::AssetLoader::loadAudioBuffer("tests/fixtures/sounds/tone.ogg");
    ASSERT_TRUE(tone);
  }
  void TearDown() override {
    // The volumes are statics shared by every Sound, so each test starts again from 1.
    Audio::masterVolume = Audio::sfxVolume = Audio::musicVolume = Audio::ambienceVolume = 1.0;
  }
  std::shared_ptr<Sound> loaded(AudioTag tag = AudioTag::SFX) {
    // The Sound gets no source of its own (nullptr) but is given the tone buffer, so a source
    // appears once it plays.
    auto sound = std::make_shared<Sound>(nullptr, tag);
    sound->fromBuffer(tone);
    return sound;
  }
  static bool tracked(const Sound& sound) {
    // Searches all three static channel lists for this exact object by address.
    for (auto* set : {&Audio::sfxChannel, &Audio::musicChannel, &Audio::ambienceChannel}) {
      for (Sound* s : *set) {
        if (s == &sound) return true;
      }
    }
    return false;
  }

  LoopbackMix mix;
  orvane::Orvane app;
  std::shared_ptr<orvane::platform::AudioBuffer> tone;
};

TEST_F(SoundTest, GainIsPauseTimesVolumeTimesMasterTimesChannel) {
  struct Case {
    AudioTag tag;
    double master, sfx, music, ambience, volume;
    bool paused;
    double gain;
  };
  // Worked first case: music at play volume 0.8, with master 0.5 and music 0.5, gives 0.8 × 0.5 ×
  // 0.5 = 0.2. A paused engine gives 0 whatever the volumes.
  for (Case c : {Case{AudioTag::MUSIC, 0.5, 1, 0.5, 1, 0.8, false, 0.2},
                 Case{AudioTag::SFX, 1, 0.25, 1, 1, 1, false, 0.25},
                 Case{AudioTag::AMBIENCE, 0.5, 1, 1, 0.5, 1, false, 0.25},
                 Case{AudioTag::SFX, 1, 1, 1, 1, 0.6, true, 0}}) {
    Audio::masterVolume = c.master;
    Audio::sfxVolume = c.sfx;
    Audio::musicVolume = c.music;
    Audio::ambienceVolume = c.ambience;
    app.enginePaused = c.paused;
    auto sound = loaded(c.tag);
    sound->play(c.volume);
    EXPECT_NEAR(sound->source->gain(), c.gain, 1e-12);
    sound->stop();
  }
}

TEST_F(SoundTest, PausingTheEngineSilencesPlayingSoundsAtOnceAndUnpausingRestoresThem) {
  auto music = loaded(AudioTag::MUSIC);
  Audio::musicVolume = 0.5;
  // Volume 0.8 and a loop count of 3 make the tone last across all three measurements.
  music->play(0.8, 0, 0, 0, 3);
  mix.run(50);
  double playing = mix.mean(1, 5).both();
  EXPECT_GT(playing, 0.05);

  app.enginePaused = true;
  // updateVolumes is called after each change of enginePaused so a playing sound picks up the new
  // gain at once: 0 while paused, then 0.8 × 0.5 = 0.4 again.
  Audio::updateVolumes();
  EXPECT_EQ(music->source->gain(), 0);
  mix.run(50);
  EXPECT_LT(mix.mean(6, 10).both(), 0.002);

  app.enginePaused = false;
  Audio::updateVolumes();
  EXPECT_NEAR(music->source->gain(), 0.4, 1e-12);
  mix.run(50);
  EXPECT_NEAR(mix.mean(11, 15).both() / playing, 1, 0.05);
}

TEST_F(SoundTest, PlayWithoutArgumentsPlaysOnceFromTheStartAtFullVolumeInTheMiddle) {
  auto sound = loaded();
  sound->play(0.3, 1, 0.1, 0.05, 4, true, 2);
  // The omitted arguments reset everything the earlier play set: gain 1, centred at (0,0,-1),
  // offset 0, no length limit, no repeats and pitch 1.
  sound->play();
  const AudioSource& source = *sound->source;
  EXPECT_EQ(source.gain(), 1);
  EXPECT_EQ(source.position(), (std::array<double, 3>{0, 0, -1}));
  EXPECT_EQ(source.offset(), 0);
  EXPECT_EQ(source.length(), std::nullopt);
  EXPECT_EQ(source.loops(), 0);
  EXPECT_EQ(source.pitch(), 1);
  mix.run(300);
  EXPECT_NEAR(mix.audibleSteps(), 20, 1);
}

TEST_F(SoundTest, SettersConvertToTheSourcesUnits) {
  auto sound = loaded();
  sound->play();
  AudioSource& source = *sound->source;
  // Seconds become whole milliseconds with the fraction dropped: 1.2345 s gives 1234 and 0.25 s
  // gives 250. A duration of zero or below removes the limit.
  sound->set_offset(1.2345);
  EXPECT_EQ(source.offset(), 1234);
  sound->set_duration(0.25);
  EXPECT_EQ(source.length(), 250);
  sound->set_duration(0);
  EXPECT_EQ(source.length(), std::nullopt);
  sound->set_duration(-1);
  EXPECT_EQ(source.length(), std::nullopt);
  // set_loops returns the number of plays, while the source counts repeats, which is one fewer.
  EXPECT_EQ(sound->set_loops(3), 3);
  EXPECT_EQ(source.loops(), 2);

  struct PanCase {
    double pan, x, z;
  };
  // Pan sets x and puts z on the unit circle in front: 0.6 gives z = -sqrt(1 - 0.36) = -0.8. A pan
  // of 3 is returned as given but places the source at (1,0,0).
  for (PanCase c : {PanCase{-1, -1, 0}, PanCase{0, 0, -1}, PanCase{0.6, 0.6, -0.8}, PanCase{3, 1, 0}}) {
    EXPECT_EQ(sound->set_pan(c.pan), c.pan);
    EXPECT_NEAR(source.position()[0], c.x, 1e-12) << c.pan;
    EXPECT_EQ(source.position()[1], 0);
    EXPECT_NEAR(source.position()[2], c.z, 1e-12) << c.pan;
  }

  double nan = std::numeric_limits<double>::quiet_NaN();
  double inf = std::numeric_limits<double>::infinity();
  // Non-finite input falls back: a NaN volume returns 1, an infinite pan 0, and a NaN offset and a
  // -inf duration 0.
  EXPECT_EQ(sound->set_volume(nan), 1);
  EXPECT_EQ(sound->set_pan(inf), 0);
  EXPECT_EQ(sound->set_offset(nan), 0);
  EXPECT_EQ(sound->set_duration(-inf), 0);
}

TEST_F(SoundTest, LoopsAndDurationShapeWhatIsHeard) {
  auto sound = loaded();
  // Three plays of the 0.2 s tone give about 60 audible steps; a 0.05 s duration cuts one play to
  // about 5.
  sound->play(1, 0, 0, 0, 3);
  mix.run(800);
  EXPECT_NEAR(mix.audibleSteps(), 60, 1);

  mix.clear();
  sound->play(1, 0, 0, 0.05);
  mix.run(300);
  EXPECT_NEAR(mix.audibleSteps(), 5, 1);
}

TEST_F(SoundTest, ASecondPlayRestartsUnlessToldNotTo) {
  auto sound = loaded();
  sound->play();
  // About 10 steps are heard before the restart and a full 20 after it, making about 30; without a
  // restart, the tone just finishes its 20.
  mix.run(100);
  sound->play();  // from the start again
  mix.run(300);
  EXPECT_NEAR(mix.audibleSteps(), 30, 1);

  mix.clear();
  sound->play();
  mix.run(100);
  sound->play(1, 0, 0, 0, 1, false);  // goes on
  mix.run(300);
  EXPECT_NEAR(mix.audibleSteps(), 20, 1);
}

TEST_F(SoundTest, SpeedZeroPausesAndALaterSpeedDoesNotResume) {
  std::int32_t now = 10000;
  // A fake clock in milliseconds: playTimestamp is kept in whole seconds (10000 becomes 10) and
  // playDuration in seconds.
  auto previous = orvane::platform::Clock::setSource([&] { return now; });
  auto sound = loaded();
  sound->play();
  EXPECT_EQ(sound->playTimestamp, 10);
  // play sets the speed before it stamps the time, so the time before this
  // play is counted too; only the growth from here matters.
  double base = sound->playDuration;
  now = 10500;
  // Speed 0 pauses and adds the 0.5 s since play. Speed 2 then sets the pitch but leaves the sound
  // paused, counting 10.5 to 11 s at speed 0 and restamping to 11. The pause at 11.25 s adds 0.25
  // × 2 = 0.5, for a total of 1.0.
  sound->set_speed(0);
  EXPECT_EQ(sound->source->state(), AudioSource::State::Paused);
  EXPECT_DOUBLE_EQ(sound->playDuration - base, 0.5);
  now = 11000;
  sound->set_speed(2);
  EXPECT_EQ(sound->source->state(), AudioSource::State::Paused);
  EXPECT_EQ(sound->source->pitch(), 2);
  EXPECT_DOUBLE_EQ(sound->playDuration - base, 0.5);  // the paused stretch counts at speed 0
  EXPECT_EQ(sound->playTimestamp, 11);
  now = 11250;
  sound->pause();
  EXPECT_DOUBLE_EQ(sound->playDuration - base, 1.0);
  // Restores the earlier clock source so later tests read real time.
  orvane::platform::Clock::setSource(previous);
}

TEST_F(SoundTest, ChannelsHoldPlayedSoundsUntilStoppedOrDestroyed) {
  auto never = loaded();
  // A stop before any play leaves the sound out of every channel; a second play does not list it
  // twice, and a sound that ends by itself stays listed until stop.
  never->stop();
  EXPECT_FALSE(tracked(*never));

  auto music = loaded(AudioTag::MUSIC);
  music->play();
  music->play();
  EXPECT_EQ(Audio::musicChannel, std::vector<Sound*>{music.get()});
  mix.run(300);  // finished by itself: stays
  EXPECT_TRUE(tracked(*music));
  music->stop();
  EXPECT_TRUE(Audio::musicChannel.empty());

  auto sfx = loaded();
  sfx->play();
  // The sound was listed under SFX when it played; destroying it still removes it from that list
  // after the tag change.
  sfx->tag = AudioTag::AMBIENCE;  // a changed tag does not strand the pointer
  sfx.reset();
  EXPECT_TRUE(Audio::sfxChannel.empty());
}

TEST_F(SoundTest, ASoundWithoutABufferDoesNothing) {
  // A default Sound is not loaded, so play makes no source. fromBuffer(nullptr) marks it loaded,
  // yet play still makes no source.
  Sound unloaded;
  EXPECT_FALSE(unloaded.loaded);
  unloaded.play();
  EXPECT_EQ(unloaded.source, nullptr);
  EXPECT_FALSE(tracked(unloaded));

  Sound failedLoad;
  failedLoad.fromBuffer(nullptr);  // what a sound file that cannot be read gives
  EXPECT_TRUE(failedLoad.loaded);
  failedLoad.play();
  EXPECT_EQ(failedLoad.source, nullptr);
}

TEST_F(SoundTest, OnlyAGivenSourceReportsCompletion) {
  // A sound wrapping a source it was given fires onComplete once when that source finishes; a
  // sound that made its own source does not fire it.
  auto given = AudioSource::create(tone);
  Sound connected(given);
  EXPECT_TRUE(connected.loaded);
  int heard = 0;
  connected.onComplete = [&] { ++heard; };
  given->play();
  mix.run(300);
  EXPECT_EQ(heard, 1);

  auto own = loaded();
  int ownHeard = 0;
  own->onComplete = [&] { ++ownHeard; };
  own->play();
  mix.run(300);
  EXPECT_EQ(ownHeard, 0);
}

}  // namespace
