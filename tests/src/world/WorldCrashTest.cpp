// A world killed at any moment of play loads again: no torn file, no crash.

#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "orvane/Log.h"
#include "orvane/platform/FileSystem.h"
#include "src/world/WorldFixture.h"
#include "support/SavingChild.h"

using testsupport::SaveReport;
using testsupport::SavingChild;

namespace {

constexpr const char* kName = "crash";

std::shared_ptr<World> open() {
  std::shared_ptr<World> world;
  World::fromSave(kName, [&](std::shared_ptr<World> w) { world = w; }, [] {});
  return world;
}

// Plays with saves every second of play and a full save now and then, until
// killed.
[[noreturn]] void playForever(unsigned seed, SaveReport& report) {
  try {
    orvane::Log::setSink([](const std::string&) {});
    std::shared_ptr<World> world = open();
    if (!world) world = World::fromNew(kName, fixture::worldStore(kName), 7, "survival");
    orvane::Random::seed(seed);
    std::mt19937 rng(seed);
    for (int step = 0;; ++step) {
      for (int edit = 0; edit < 20; ++edit) {
        double x = static_cast<int>(rng() % 600) - 300;
        double y = 190 + rng() % 30;
        switch (rng() % 6) {
          case 0: world->setFG(x, y, rng() % 2 ? "stone" : "dirt"); break;
          case 1: world->setBG(x, y, "sand"); break;
          case 2: world->mineFG(x, y, true); break;
          case 3: world->addDrop(false, "coal", x, y + 0.5, 2); break;
          case 4: world->addObject("chest", x, y, orvane::Value::map({{"items", orvane::Value::array()}})); break;
          default: world->setFG(x, y, "torch"); break;
        }
      }
      world->mobs.get("char").set("x", static_cast<double>(step));
      world->gameTime += 1;
      // A save lasts until its files have landed: the calls return with
      // the writes still going on in the background, and a kill must be
      // able to land inside those too.
      report.begin();
      world->runSaveCheck(1);
      orvane::platform::FileSystem::waitForBackgroundWrites();
      report.end();
      for (auto& [rx, region] : world->loadedRegions) {
        region->needsSave = true;
        region->nextSave = 1;
      }
      if (step % 7 == 6) {
        report.begin();
        world->saveAll();
        orvane::platform::FileSystem::waitForBackgroundWrites();
        report.end();
      }
    }
  } catch (...) {
  }
  _exit(1);
}

class WorldCrashTest : public WorldTestBase {};

}  // namespace

TEST_F(WorldCrashTest, AWorldKilledWhilePlayingAlwaysLoads) {
  world->close();
  world.reset();
  const std::string folder = storePath(kName);
  std::mt19937 random(11);
  int loaded = 0;
  std::set<std::string> tempFiles;
  int interruptedWrites = 0;
  for (int round = 0; round < 40; ++round) {
    SavingChild child([round](SaveReport& report) { playForever(static_cast<unsigned>(round) + 1, report); });
    ASSERT_GE(child.pid(), 0);
    ASSERT_TRUE(child.waitForAMomentInsideASave(random)) << "round " << round;
    ASSERT_EQ(kill(child.pid(), SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child.pid(), &status, 0), child.pid());
    ASSERT_TRUE(WIFSIGNALED(status)) << "the player stopped by itself in round " << round;
    // A temporary file not seen before shows that this kill landed inside a
    // write; earlier ones stay, for the loads to meet.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      std::string name = entry.path().string();
      if (name.find(".tmp-") != std::string::npos && tempFiles.insert(name).second) ++interruptedWrites;
    }

    orvane::LogCapture log;
    std::shared_ptr<World> back = open();
    if (!back) {
      ASSERT_FALSE(orvane::platform::FileSystem::exists(folder + "/data")) << "round " << round;
      continue;
    }
    ++loaded;
    for (int rx = -3; rx <= 2; ++rx) {
      Region* region = back->getRegion(rx * 150.0);
      ASSERT_TRUE(region->isLoaded) << "round " << round;
      back->getFG(rx * 150.0 + 3, 200);
    }
    EXPECT_FALSE(log.contains("could not be")) << log.text();
    EXPECT_FALSE(log.contains("Unreadable")) << log.text();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      ASSERT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
          << "torn file " << entry.path() << " in round " << round;
    }
    back->close();
  }
  EXPECT_GT(loaded, 30);
  RecordProperty("interruptedWrites", interruptedWrites);
  std::printf("%d rounds loaded, %d kills inside a write\n", loaded, interruptedWrites);
}
