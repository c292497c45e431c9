/*
 * Tests the static asset registry. Images come back at once as empty placeholders and are filled
 * later, when queued main-thread jobs run, while counters track how many were requested, finished
 * and failed. Sounds load at the time of the call, are keyed by their id or else their path, and
 * can be registered as numbered copies that share one buffer. The registry and its counters
 * outlive each test, so the fixture clears them first. Image tests must call settle before they
 * check pixels.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "orvane/AssetManager.h"
#include "orvane/Image.h"
#include "orvane/Log.h"
#include "orvane/Sound.h"
#include "orvane/platform/AudioBuffer.h"
#include "orvane/platform/MainThreadQueue.h"
#include "support/DrainUntil.h"

using orvane::AssetManager;
using orvane::AudioTag;

namespace {

constexpr const char* kTone = "tests/fixtures/sounds/tone.ogg";
constexpr const char* kTiny = "tests/fixtures/images/tiny.png";
// The test expects this file to fail decoding, which drives the failure path.
constexpr const char* kNotAnImage = "tests/fixtures/images/not-an-image.png";

// Runs main-thread jobs until every image asked for has finished loading.
void settle() {
  // Using >= rather than == lets the loop end even if the loaded count overshoots; the assert
  // below then reports the mismatch.
  testsupport::drainUntil([] { return AssetManager::numImagesLoaded >= AssetManager::numImages; });
  ASSERT_EQ(AssetManager::numImagesLoaded, AssetManager::numImages);
}

// The registry is static: each test starts from an empty one.
class AssetManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    AssetManager::sounds.clear();
    AssetManager::numSounds = 0;
    AssetManager::images.clear();
    AssetManager::numImages = AssetManager::numImagesLoaded = AssetManager::numImagesFailed = 0;
  }
  // The counters are not reset here because the next SetUp zeroes them; clearing the maps drops
  // the registry's pointers to this test's assets.
  void TearDown() override {
    AssetManager::sounds.clear();
    AssetManager::images.clear();
  }
};

TEST_F(AssetManagerTest, AnImageIsAnEmptyPlaceholderAtOnceAndFilledBetweenFrames) {
  // The result is usable at once: registered, width 0, and counted as requested but not loaded.
  auto image = AssetManager::loadImage(kTiny);
  ASSERT_TRUE(image);
  EXPECT_EQ(AssetManager::getImage(kTiny), image);
  EXPECT_EQ(image->width, 0u);
  EXPECT_EQ(AssetManager::numImages, 1);
  EXPECT_EQ(AssetManager::numImagesLoaded, 0);
  settle();
  EXPECT_EQ(image->width, 2u);
  EXPECT_EQ(image->height, 2u);
  EXPECT_TRUE(image->imageLoaded);
  EXPECT_EQ(image->getPixel(1, 0), 0x00FF00u);
  EXPECT_EQ(AssetManager::numImagesFailed, 0);
  EXPECT_EQ(AssetManager::getImage("never asked for"), nullptr);
}

TEST_F(AssetManagerTest, EveryRequestCountsAndALoadFillsWhatItsIdNamesWhenItCompletes) {
  // Both calls use the id "picture", so the second replaces the first in the map.
  auto first = AssetManager::loadImage(kTiny, "picture");
  auto second = AssetManager::loadImage(kTiny, "picture");
  // These two are keyed by the path and also replace each other, which leaves 2 entries in the map
  // for 4 requests.
  AssetManager::loadImage(kTiny);
  AssetManager::loadImage(kTiny);
  EXPECT_NE(first, second);
  EXPECT_EQ(AssetManager::getImage("picture"), second);
  EXPECT_EQ(AssetManager::images.size(), 2u);
  EXPECT_EQ(AssetManager::numImages, 4);
  settle();
  // The load fills whatever the id names when it completes, so the replaced image stays at width
  // 0.
  EXPECT_EQ(first->width, 0u) << "replaced before its picture came";
  EXPECT_EQ(second->width, 2u);
}

TEST_F(AssetManagerTest, AnImageThatFailsIsLoggedCountedAsFinishedAndShowsTheMissingLook) {
  orvane::LogCapture log;
  auto broken = AssetManager::loadImage(kNotAnImage, "broken");
  settle();
  EXPECT_TRUE(log.contains("Warning! Image 'broken' failed to load (")) << log.text();
  EXPECT_EQ(AssetManager::numImagesFailed, 1);
  EXPECT_EQ(broken->width, 16u);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // A 16 by 16 checkerboard of 4 by 4 squares: for example, x 5 and y 2 give 1 + 0, which is
      // odd, so the pixel is 0; x 1 and y 1 give 0, so it is 0xFF00DC.
      std::uint32_t expected = (x / 4 + y / 4) % 2 == 0 ? 0xFF00DCu : 0u;
      ASSERT_EQ(broken->getPixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(AssetManagerTest, ASoundIsRegisteredUnderItsIdOrItsPath) {
  auto byPath = AssetManager::loadSound(kTone);
  auto byId = AssetManager::loadSound(kTone, "tone", AudioTag::MUSIC);
  EXPECT_EQ(AssetManager::getSound(kTone), byPath);
  EXPECT_EQ(AssetManager::getSound("tone"), byId);
  EXPECT_EQ(byId->tag, AudioTag::MUSIC);
  EXPECT_TRUE(byId->loaded);
  ASSERT_TRUE(byId->buffer);
  EXPECT_EQ(byId->buffer->frames(), 8820u);
  // With the default single copy, the id is used bare and no "_0" key is made.
  EXPECT_FALSE(AssetManager::sounds.contains("tone_0"));
  EXPECT_EQ(AssetManager::numSounds, 2);
}

TEST_F(AssetManagerTest, CopiesAreNumberedShareOneBufferAndCountAsOneLoad) {
  // A count of 3 makes hit_0 to hit_2 and adds 1 to numSounds, and the bare "hit" is never
  // registered.
  auto first = AssetManager::loadSound(kTone, "hit", AudioTag::SFX, 3);
  EXPECT_EQ(AssetManager::numSounds, 1);
  ASSERT_EQ(AssetManager::sounds.size(), 3u);
  EXPECT_EQ(AssetManager::getSound("hit_0"), first);
  auto second = AssetManager::getSound("hit_1");
  auto third = AssetManager::getSound("hit_2");
  EXPECT_NE(second, first);
  EXPECT_EQ(second->buffer, first->buffer);
  EXPECT_EQ(third->buffer, first->buffer);
  EXPECT_EQ(AssetManager::getSound("hit"), AssetManager::blankSound);

  // Counts of 1 or less all register one sound under the bare id.
  for (int count : {1, 0, -4}) {
    AssetManager::loadSound(kTone, "single" + std::to_string(count), AudioTag::SFX, count);
    EXPECT_TRUE(AssetManager::sounds.contains("single" + std::to_string(count)));
    EXPECT_FALSE(AssetManager::sounds.contains("single" + std::to_string(count) + "_0"));
  }
}

TEST_F(AssetManagerTest, RegisteringAnIdAgainReplacesTheSound) {
  auto before = AssetManager::loadSound(kTone, "x");
  auto after = AssetManager::loadSound(kTone, "x");
  EXPECT_NE(before, after);
  EXPECT_EQ(AssetManager::getSound("x"), after);
  // Replacing a sound still counts a second load.
  EXPECT_EQ(AssetManager::numSounds, 2);
}

TEST_F(AssetManagerTest, UnknownIdsGiveTheSilentSoundAndUnreadableFilesLoadNoBuffer) {
  auto blank = AssetManager::getSound("nothing here");
  ASSERT_TRUE(blank);
  EXPECT_EQ(blank, AssetManager::blankSound);
  EXPECT_FALSE(blank->buffer);
  blank->play();  // harmless

  orvane::LogCapture log;
  // An unreadable file still marks the sound as loaded, with no buffer in it or its copies; play
  // then leaves source null.
  auto broken = AssetManager::loadSound("tests/fixtures/sounds/not-a-sound.ogg", "broken", AudioTag::SFX, 2);
  EXPECT_TRUE(broken->loaded);
  EXPECT_FALSE(broken->buffer);
  EXPECT_FALSE(AssetManager::getSound("broken_1")->buffer);
  broken->play();
  EXPECT_EQ(broken->source, nullptr);
}

}  // namespace
