#include "scenes/Scene_Base.h"

#include <gtest/gtest.h>

namespace {

// A scene that writes each phase into a shared journal.
class Journaled : public scenes::Scene_Base {
 public:
  Journaled(std::string name, std::string* journal) : Scene_Base(std::move(name), nullptr), journal_(journal) {}
  void init() override {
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
  auto parent = scenes::Scene_Base::create<Journaled>("menu", &journal);
  EXPECT_EQ(journal, "init:menu ");
  parent->addChildScene(scenes::Scene_Base::create<Journaled>("sky", &journal));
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
  ASSERT_EQ(parent->childScenes.size(), 1u);
  ASSERT_EQ(parent->activeChildScenes.size(), 1u);
  EXPECT_EQ(parent->childScenes[0].second, second);
  EXPECT_EQ(parent->activeChildScenes[0].second, second);
}

}  // namespace
