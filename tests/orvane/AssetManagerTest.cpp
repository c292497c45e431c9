#include "orvane/AssetManager.h"

#include <gtest/gtest.h>

#include "orvane/Log.h"
#include "orvane/Sound.h"
#include "orvane/platform/AudioBuffer.h"

using orvane::AssetManager;
using orvane::AudioTag;

namespace {

constexpr const char* kTone = "tests/fixtures/sounds/tone.ogg";

// The registry is static: each test starts from an empty one.
class AssetManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    AssetManager::sounds.clear();
    AssetManager::numSounds = 0;
  }
  void TearDown() override { AssetManager::sounds.clear(); }
};

TEST_F(AssetManagerTest, ASoundIsRegisteredUnderItsIdOrItsPath) {
  auto byPath = AssetManager::loadSound(kTone);
  auto byId = AssetManager::loadSound(kTone, "tone", AudioTag::MUSIC);
  EXPECT_EQ(AssetManager::getSound(kTone), byPath);
  EXPECT_EQ(AssetManager::getSound("tone"), byId);
  EXPECT_EQ(byId->tag, AudioTag::MUSIC);
  EXPECT_TRUE(byId->loaded);
  ASSERT_TRUE(byId->buffer);
  EXPECT_EQ(byId->buffer->frames(), 8820u);
  EXPECT_FALSE(AssetManager::sounds.contains("tone_0"));
  EXPECT_EQ(AssetManager::numSounds, 2);
}

TEST_F(AssetManagerTest, CopiesAreNumberedShareOneBufferAndCountAsOneLoad) {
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
  EXPECT_EQ(AssetManager::numSounds, 2);
}

TEST_F(AssetManagerTest, UnknownIdsGiveTheSilentSoundAndUnreadableFilesLoadNoBuffer) {
  auto blank = AssetManager::getSound("nothing here");
  ASSERT_TRUE(blank);
  EXPECT_EQ(blank, AssetManager::blankSound);
  EXPECT_FALSE(blank->buffer);
  blank->play();  // harmless

  orvane::LogCapture log;
  auto broken = AssetManager::loadSound("tests/fixtures/sounds/not-a-sound.ogg", "broken", AudioTag::SFX, 2);
  EXPECT_TRUE(broken->loaded);
  EXPECT_FALSE(broken->buffer);
  EXPECT_FALSE(AssetManager::getSound("broken_1")->buffer);
  broken->play();
  EXPECT_EQ(broken->source, nullptr);
}

}  // namespace
