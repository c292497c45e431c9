/*
 * Checks that a new Main becomes the engine's instance with a SplashScreen as its start-up screen,
 * that its set-up builds a 900 by 360 scene, resizes the window to it and queues no images, and
 * that key and mouse events reach the engine's input state.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Main.h"
#include "orvane/AssetManager.h"
#include "orvane/Scene.h"
#include "orvane/screens/SplashScreen.h"
#include "support/FakeWindow.h"

namespace {

TEST(MainTest, TheRootIsTheRunningInstanceWithTheLogoAsItsStartUpScreen) {
  Main app;
  EXPECT_EQ(Main::Instance, &app);
  EXPECT_EQ(orvane::Orvane::instance(), &app);
  EXPECT_TRUE(std::dynamic_pointer_cast<orvane::screens::SplashScreen>(app.splash));
}

TEST(MainTest, ItsSetUpMakesTheSceneAndAsksForNoAssetsOfItsOwn) {
  orvane::test::FakeWindow window{1280, 720};
  Main app;
  app.setWindow(&window);
  // Zeroing the counter means any image request from loadAssets would show up as growth.
  orvane::AssetManager::numImages = 0;
  app.loadAssets();
  EXPECT_EQ(orvane::AssetManager::numImages, 0);
  app.initialize();
  EXPECT_EQ(app.scene->get_width(), 900);
  EXPECT_EQ(app.scene->get_height(), 360);
  EXPECT_EQ(app.scene->backgroundColor->get_hex(), 0xFF011F2Du);
  EXPECT_EQ(app.viewportScale, 0);
  EXPECT_EQ(window.width(), 900) << "the window follows the scene";
}

TEST(MainTest, KeysAndReleasesReachTheEnginesInputState) {
  orvane::test::FakeWindow window;
  Main app;
  app.setWindow(&window);
  app.scene->setDimensions(900, 360, true);
  app.onKeyDown('w', 0);
  EXPECT_EQ(app.keyDown('w'), 1);
  // A press and release at one point count as a release, and the window records one cancelled
  // mouse-up.
  app.onMouseDown(30, 40, 0);
  app.onMouseUp(30, 40, 0);
  EXPECT_EQ(app.mouseDown(), 0);
  EXPECT_EQ(app.mouseUp(), 1);
  EXPECT_EQ(window.mouseUpCancels, 1);
}

}  // namespace
