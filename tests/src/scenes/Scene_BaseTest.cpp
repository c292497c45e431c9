/*
 * Tests Scene_Base's scene lifecycle and its static text drawing. The Journaled subclass appends
 * each phase name to a shared string, so the order in which init, logic and render reach a parent
 * and its children can be read back as one line. The DrawStringTest fixture puts an all-white
 * image under the font's asset key and resets the font and the text cache before and after each
 * test, so every test lays text out afresh and leaves the global maps as it found them. The text
 * tests check the scene's render queue, the cache entries keyed "t_" or "ts_" (shadow) plus text
 * plus suffix, the placement and scale, and how far long text is laid out.
 */
#include "scenes/Scene_Base.h"

#include <gtest/gtest.h>

#include <map>

#include "app/Fonts.h"
#include "app/TextCache.h"
#include "orvane/AssetManager.h"
#include "orvane/BitmapFontEntity.h"
#include "orvane/Image.h"
#include "orvane/Scene.h"

namespace {

// A scene that writes each phase into a shared journal.
class Journaled : public scenes::Scene_Base {
 public:
  // Keeps a raw pointer to the journal, so the string must outlive the scene.
  Journaled(std::string name, std::string* journal) : Scene_Base(std::move(name), nullptr), journal_(journal) {}
  void init() override {
    // Calls the base phase first and appends afterwards; the test below sees the child's entries
    // before the parent's, so the base phase is what runs the children.
    Scene_Base::init();
    *journal_ += "init:" + sceneName + " ";
  }
  void logic() override {
    Scene_Base::logic();
    *journal_ += "logic:" + sceneName + " ";
  }
  void render() override {
    Scene_Base::render();
    *journal_ += "render:" + sceneName + " ";
  }

 private:
  std::string* journal_;
};

TEST(Scene_Base, CreatingRunsTheSubclassInitAndPhasesReachTheChildrenFirst) {
  std::string journal;
  // create runs the subclass init at once, before any child is added.
  auto parent = scenes::Scene_Base::create<Journaled>("menu", &journal);
  EXPECT_EQ(journal, "init:menu ");
  parent->addChildScene(scenes::Scene_Base::create<Journaled>("sky", &journal));
  // Cleared so that only the two phases called below are compared.
  journal.clear();
  parent->logic();
  parent->render();
  EXPECT_EQ(journal, "logic:sky logic:menu render:sky render:menu ");
}

TEST(Scene_Base, AChildWithTheSameNameReplacesTheEarlierOne) {
  std::string journal;
  auto parent = scenes::Scene_Base::create<Journaled>("menu", &journal);
  auto first = scenes::Scene_Base::create<Journaled>("sky", &journal);
  auto second = scenes::Scene_Base::create<Journaled>("sky", &journal);
  parent->addChildScene(first);
  parent->addChildScene(second);
  // The second add replaces the first rather than appending: each list keeps one pair, and its
  // second member is the later scene.
  ASSERT_EQ(parent->childScenes.size(), 1u);
  ASSERT_EQ(parent->activeChildScenes.size(), 1u);
  EXPECT_EQ(parent->childScenes[0].second, second);
  EXPECT_EQ(parent->activeChildScenes[0].second, second);
}

}  // namespace

// --- text ------------------------------------------------------------------------

class DrawStringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saves the whole image map for TearDown, then registers a 512 by 462 all-white image under
    // the font key. The font and text cache are reset so the next draw loads and lays out from
    // that image.
    saved_ = orvane::AssetManager::images;
    orvane::AssetManager::images["font_jagged_dreams"] = std::make_shared<orvane::Image>(512, 462, 0xFFFFFFFFu);
    Fonts::jaggedDreams.reset();
    TextCache::entityCache.clear();
  }
  void TearDown() override {
    TextCache::entityCache.clear();
    Fonts::jaggedDreams.reset();
    orvane::AssetManager::images = saved_;
  }
  // 900 by 360. The long-text test treats 900 as the right edge and 360 as the height that bound
  // layout.
  orvane::Scene scene{900, 360};

 private:
  std::map<std::string, std::shared_ptr<orvane::Image>> saved_;
};

TEST_F(DrawStringTest, DefaultsGiveBlackLeftAlignedTextWithoutShadowOnLayer37) {
  auto entity = scenes::Scene_Base::drawString_static("Hello", 100, 50, 10, scene);
  ASSERT_EQ(scene.renderQueue.size(), 1u);
  EXPECT_EQ(scene.renderQueue[0], entity);
  EXPECT_EQ(entity->layer, 37);
  EXPECT_EQ(entity->utf8Text(), "Hello");
  EXPECT_TRUE(TextCache::entityCache.at("t_Hello").color.equals(orvane::Color(0xFF000000u)));
  // The scale is the size over 33, here 10/33. The anchor sits 4 scaled pixels right of x and 1
  // above y, giving 100 + 40/33 and 50 − 10/33.
  EXPECT_NEAR(entity->transform.getX(), 100 + 40.0 / 33, 1e-9);
  EXPECT_NEAR(entity->transform.getY(), 50 - 10.0 / 33, 1e-9);
  EXPECT_NEAR(entity->transform.values[0], 10.0 / 33, 1e-12);
}

TEST_F(DrawStringTest, AShadowGoesFirstThreeScaledPixelsLowerAndAlignmentMovesTheAnchor) {
  // After the scene these calls pass 1, the text colour, 0, the shadow colour, the alignment (1
  // centre, 2 right), the box width, true, and a key suffix. Each colour gains a full alpha byte,
  // so 0x112233 becomes 0xFF112233.
  auto entity = scenes::Scene_Base::drawString_static("Hi", 0, 100, 33, scene, 1, 0x112233, 0, 0x445566, 1, 600,
                                                      true, "_row");
  ASSERT_EQ(scene.renderQueue.size(), 2u);
  auto shadow = TextCache::entityCache.at("ts_Hi_row").entity;
  // The shadow is queued first, so the text lands at index 1 and draws over it.
  EXPECT_EQ(scene.renderQueue[1], entity);
  EXPECT_NEAR(shadow->transform.getY() - entity->transform.getY(), 3, 1e-9);
  EXPECT_TRUE(TextCache::entityCache.at("ts_Hi_row").color.equals(orvane::Color(0xFF445566u)));
  EXPECT_TRUE(TextCache::entityCache.at("t_Hi_row").color.equals(orvane::Color(0xFF112233u)));
  EXPECT_EQ(entity->textAlignment, orvane::TextAlignment::CENTER);
  EXPECT_NEAR(entity->transform.getX(), 300, 1e-9) << "centred in the 600-pixel box";
  auto right = scenes::Scene_Base::drawString_static("R", 10, 0, 33, scene, 1, 0, 0, std::nullopt, 2);
  EXPECT_EQ(right->textAlignment, orvane::TextAlignment::RIGHT);
  EXPECT_NEAR(right->transform.getX(), 610 - right->calculatedWidth, 1e-9) << "ends at the box's right edge";
}

TEST_F(DrawStringTest, EqualTextsNeedDifferentSuffixesToShowTwiceInOneFrame) {
  auto first = scenes::Scene_Base::drawString_static("Same", 0, 10, 33, scene, 1, 0, 0, std::nullopt, 0, 600, true,
                                                     "_a");
  auto second = scenes::Scene_Base::drawString_static("Same", 0, 50, 33, scene, 1, 0, 0, std::nullopt, 0, 600, true,
                                                      "_b");
  EXPECT_NE(first, second);
  EXPECT_NEAR(first->transform.getY(), 9, 1e-9);
  EXPECT_NEAR(second->transform.getY(), 49, 1e-9);

  auto again = scenes::Scene_Base::drawString_static("Same", 0, 90, 33, scene, 1, 0, 0, std::nullopt, 0, 600, true,
                                                     "_a");
  // A repeated key gives back the same entity and moves it. The queue still grows by one per call,
  // to three.
  EXPECT_EQ(again, first) << "one entity per key: moved to the later place";
  EXPECT_NEAR(first->transform.getY(), 89, 1e-9);
  EXPECT_EQ(scene.renderQueue.size(), 3u);
}

// A text from outside (a world's name in an edited list) can be of any
// length: only what the scene can show of it is laid out and cached.
TEST_F(DrawStringTest, ALeftAlignedTextIsLaidOutOnlyAsFarAsItsSceneShowsIt) {
  std::string name;
  while (name.size() < 10'000'000) name += "Soak the long named world ";
  // The entity's scale for size 20, which turns its laid-out width into scene pixels.
  const double s = 20.0 / 33;
  auto entity = scenes::Scene_Base::drawString_static(name, 100, 50, 20, scene, 1, 0, 0, 0x445566, 0, 170, true,
                                                      "_row");
  const std::string shown = entity->utf8Text();
  EXPECT_EQ(name.compare(0, shown.size(), shown), 0) << "it starts as the name does";
  EXPECT_LT(shown.size(), 200u);
  // Anchored near x 100 and scaled by s, the laid-out part still reaches x 900, so layout stops at
  // the scene's edge and not earlier.
  EXPECT_GE(entity->transform.getX() + entity->calculatedWidth * s, 900) << "it reaches the scene's right edge";
  EXPECT_EQ(TextCache::entityCache.at("ts_" + shown + "_row").entity->utf8Text(), shown) << "and so does its shadow";
  // Only the cut text and its shadow are cached.
  EXPECT_EQ(TextCache::entityCache.size(), 2u);

  auto swayed = scenes::Scene_Base::drawString_static(name, 103.5, 50, 20, scene, 1, 0, 0, 0x445566, 0, 170, true,
                                                      "_row");
  EXPECT_EQ(swayed, entity) << "a text moved a little keeps its entry";
  EXPECT_EQ(swayed->utf8Text(), shown);

  std::string lines;
  for (int i = 0; i < 100'000; ++i) lines += "Soak\n";
  auto tall = scenes::Scene_Base::drawString_static(lines, 0, 0, 20, scene);
  EXPECT_EQ(tall->lines.size(), 20u) << "the 19 lines that start in the scene's 360 pixels (the text's top a little "
                                        "above it, one line 20 pixels), and the closing entry";

  // No key holds the full ten-million-byte text.
  for (const auto& [key, entry] : TextCache::entityCache) EXPECT_LT(key.size(), 1000u);
  // A short centred text within its 170-pixel box is shown whole.
  auto centred = scenes::Scene_Base::drawString_static("Soak the long named world", 100, 50, 20, scene, 1, 0, 0,
                                                       std::nullopt, 1, 170);
  EXPECT_EQ(centred->utf8Text(), "Soak the long named world");
}
