#include "app/UI.h"

#include <gtest/gtest.h>

#include "orvane/Orvane.h"
#include "orvane/Scene.h"

namespace {

TEST(UI, TheMouseMustBeStrictlyInsideTheRectangleCutToTheScene) {
  orvane::Orvane engine;
  engine.scene->setDimensions(900, 360, true);
  struct Case {
    double mx, my, x, y, w, h;
    bool over;
  } cases[] = {
      {10, 10, 10, 0, 50, 50, false},   // on the left edge
      {11, 10, 10, 0, 50, 50, true},    //
      {60, 10, 10, 0, 50, 50, false},   // on the right edge
      {0, 10, -50, 0, 100, 50, false},  // cut to the scene: the left bound is 0
      {1, 10, -50, 0, 100, 50, true},   //
      {899.5, 10, 800, 0, 500, 50, true},
      {900, 10, 800, 0, 500, 50, false},  // the scene's right edge
      {20, 20, 10, 10, 0, 50, false},     // no width
      {20, 20, 10, 10, 50, -5, false},    // negative height
  };
  for (const Case& c : cases) {
    engine.mouse.x = c.mx;
    engine.mouse.y = c.my;
    EXPECT_EQ(UI::mouseIsOver(c.x, c.y, c.w, c.h), c.over) << c.mx << "," << c.my << " in " << c.x << "," << c.y
                                                            << " " << c.w << "x" << c.h;
  }
}

}  // namespace
