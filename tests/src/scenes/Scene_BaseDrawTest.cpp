// The quad operations of the scene base, read back from a real quad pool as
// the game makes them (per-quad "color" and "colorOffset"); no GL.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/SW2Helpers.h"
#include "orvane/Image.h"
#include "orvane/QuadPoolEntity.h"
#include "scenes/Scene_Base.h"

namespace {

using orvane::Point;
using orvane::Rectangle;
using scenes::Scene_Base;

// What one slot of the pool holds.
struct QuadView {
  // Taken from the first vertex's x, y and the last vertex's x, y; with a negative horizontal
  // scale the right value is smaller than the left, as in the box {30, 40, 14, 56} below.
  std::array<double, 4> box;   // left, top, right, bottom of the quad
  std::array<double, 4> clip;  // texture x, y, width, height
  // All 24 values of the slot, four channels for each of its six vertices, in the layout perVertex
  // builds.
  std::vector<double> color;
  std::vector<double> colorOffset;
  // Set when the pool reports values of its own for the slot's "color" attribute, which these
  // tests read as the quad being tinted.
  bool tinted;
};

class QuadOperations : public ::testing::Test {
 protected:
  // Copies the slot's run out of each flat pool array. The vertex array holds 18 values per quad,
  // six vertices of three values, so the last vertex's x and y sit at 15 and 16, and slot 1 starts
  // at value 18. The slot must already have been drawn.
  QuadView quad(std::int32_t slot) const {
    auto at = [slot](const std::vector<double>& values, std::size_t perSlot) {
      auto from = values.begin() + static_cast<std::ptrdiff_t>(slot * perSlot);
      return std::vector<double>(from, from + static_cast<std::ptrdiff_t>(perSlot));
    };
    std::vector<double> vertices = at(*pool->mesh->getVertices(), 18);
    // The clip array keeps 24 values per quad; only its first four describe the texture rectangle.
    std::vector<double> clip = at(*pool->clip, 24);
    // The first vertex is the quad's top-left corner, the last its bottom-right.
    return {{vertices[0], vertices[1], vertices[15], vertices[16]},
            {clip[0], clip[1], clip[2], clip[3]},
            at(*pool->getAttrib("color")->value, 24),
            at(*pool->getAttrib("colorOffset")->value, 24),
            pool->hasCustomAttribValues("color", slot)};
  }
  // Repeats one four-channel value for each of a quad's six vertices, giving the 24 values a slot
  // holds.
  static std::vector<double> perVertex(double a, double b, double c, double d) {
    std::vector<double> values;
    for (int vertex = 0; vertex < 6; ++vertex) values.insert(values.end(), {a, b, c, d});
    return values;
  }

  // gtest builds a new fixture for each test, so every test starts with its own pool over a 256 by
  // 256 image.
  std::shared_ptr<orvane::QuadPoolEntity> pool =
      SW2Helpers::createQuadPoolEntity(std::make_shared<orvane::Image>(256, 256), 0);
  Rectangle clip{16, 32, 16, 16};
};

TEST_F(QuadOperations, DrawWithDefaultsShowsTheClipAtTheOriginAtItsOwnSizeUntinted) {
  Scene_Base::draw_static(*pool, clip);
  QuadView q = quad(0);
  EXPECT_EQ(q.box, (std::array<double, 4>{0, 0, 16, 16}));
  EXPECT_EQ(q.clip, (std::array<double, 4>{16, 32, 16, 16}));
  EXPECT_FALSE(q.tinted);
  EXPECT_EQ(q.color, perVertex(1, 1, 1, 1)) << "the pool's default colour";
  EXPECT_EQ(q.colorOffset, perVertex(0, 0, 0, 0));
}

// Every case passes the same green, blue, alpha and offsets; only red changes. The rgb offsets 51,
// 102, 255 are divided by 255 to give 0.2, 0.4, 1, while the alpha offset 0.5 passes through
// unchanged.
TEST_F(QuadOperations, OnlyARedMultiplierOfExactlyMinusOneLeavesTheQuadUntinted) {
  struct Case {
    const char* what;
    double red;
    bool tinted;
  } cases[] = {{"-1", -1, false}, {"-0.5", -0.5, true}, {"0", 0, true}, {"1", 1, true}};
  for (const Case& c : cases) {
    // Empties the pool first, so the quad read back at slot 0 is always the one this case draws.
    pool->clearPool(true);
    Scene_Base::draw_static(*pool, clip, 1, 0, 0, 1, 0, 0, c.red, 0.25, 0.5, 0.75, 51, 102, 255, 0.5);
    QuadView q = quad(0);
    EXPECT_EQ(q.tinted, c.tinted) << c.what;
    if (c.tinted) {
      EXPECT_EQ(q.color, perVertex(c.red, 0.25, 0.5, 0.75)) << c.what;
      EXPECT_EQ(q.colorOffset, perVertex(0.2, 0.4, 1, 0.5)) << c.what << ": rgb offsets in 0..255, alpha in 0..1";
    } else {
      EXPECT_EQ(q.color, perVertex(1, 1, 1, 1)) << c.what;
      EXPECT_EQ(q.colorOffset, perVertex(0, 0, 0, 0)) << c.what;
    }
  }
}

// Width and height are multiplied by a and d, and tx, ty move the top-left corner. The 16 by 16
// clip with a = 2 and d = 0.5 ends at 32, 8; moved to 30, 40 at scale 1 it ends at 46, 56.
TEST_F(QuadOperations, ScaleAndPlacementFollowAAndDAndTheSkewArgumentsChangeNothing) {
  struct Case {
    const char* what;
    double a, b, c, d, tx, ty;
    std::array<double, 4> box;
  } cases[] = {
      {"a = 2, d = 0.5 on 16 by 16", 2, 0, 0, 0.5, 0, 0, {0, 0, 32, 8}},
      {"b and c ignored", 2, 5, -7, 0.5, 0, 0, {0, 0, 32, 8}},
      {"placed at tx, ty", 1, 0, 0, 1, 30, 40, {30, 40, 46, 56}},
      {"negative a extends to the left", -1, 0, 0, 1, 30, 40, {30, 40, 14, 56}},
  };
  for (const Case& c : cases) {
    pool->clearPool(true);
    Scene_Base::draw_static(*pool, clip, c.a, c.b, c.c, c.d, c.tx, c.ty);
    EXPECT_EQ(quad(0).box, c.box) << c.what;
    EXPECT_EQ(quad(0).clip, (std::array<double, 4>{16, 32, 16, 16})) << c.what;
  }
}

TEST_F(QuadOperations, AReusedSlotThatWasTintedIsUntintedAgainWhenDrawnWithoutTint) {
  Scene_Base::draw_static(*pool, clip, 1, 0, 0, 1, 0, 0, 0.5, 0.5, 0.5, 0.5);
  // The size check below shows the next draw landing on this same slot, so the earlier tint must
  // not linger there.
  pool->clearPool();
  Scene_Base::draw_static(*pool, clip);
  EXPECT_EQ(pool->size, 1) << "the freed slot is reused";
  QuadView q = quad(0);
  EXPECT_FALSE(q.tinted);
  EXPECT_EQ(q.color, perVertex(1, 1, 1, 1));
}

// The multiplier is all zero, so the colour comes from the offset alone. For example, 0xFF336699
// splits into alpha 1 and red, green, blue 0x33, 0x66, 0x99 over 255. The rectangle at 10, 20 of
// size 30 by 5 ends at 40, 25.
TEST_F(QuadOperations, FillRectPaintsWithTheOffsetAloneFromOneTexel) {
  struct Case {
    const char* what;
    std::uint32_t color;
    std::vector<double> offset;
  } cases[] = {
      {"alpha 0: invisible", 0x00FF0000u, perVertex(1, 0, 0, 0)},
      {"half-transparent black", 0x80000000u, perVertex(0, 0, 0, 128.0 / 255)},
      {"opaque colour", 0xFF336699u, perVertex(0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0, 1)},
  };
  for (const Case& c : cases) {
    pool->clearPool(true);
    Scene_Base::fillRect_static(*pool, Rectangle(10, 20, 30, 5), c.color);
    QuadView q = quad(0);
    EXPECT_EQ(q.box, (std::array<double, 4>{10, 20, 40, 25})) << c.what;
    EXPECT_EQ(q.clip, (std::array<double, 4>{0, 0, 1, 1})) << c.what;
    EXPECT_EQ(q.color, perVertex(0, 0, 0, 0)) << c.what;
    EXPECT_EQ(q.colorOffset, c.offset) << c.what;
  }
}

TEST_F(QuadOperations, CopyPixelsSamplesTheSourceRectWithinTheSourceRegion) {
  // The source rectangle at 4, 4 is read relative to the region at 100, 50, giving texture 104,
  // 54. The 8 by 8 result is placed at 7, 9, so it ends at 15, 17, or at 23, 25 with the scale of
  // 2 in the second call.
  Scene_Base::copyPixels_static(*pool, Rectangle(100, 50, 64, 64), Rectangle(4, 4, 8, 8), Point(7, 9));
  Scene_Base::copyPixels_static(*pool, Rectangle(100, 50, 64, 64), Rectangle(4, 4, 8, 8), Point(7, 9), 2);
  EXPECT_EQ(quad(0).clip, (std::array<double, 4>{104, 54, 8, 8})) << "texture pixels 104 to 112 and 54 to 62";
  EXPECT_EQ(quad(0).box, (std::array<double, 4>{7, 9, 15, 17}));
  EXPECT_FALSE(quad(0).tinted);
  EXPECT_EQ(quad(1).box, (std::array<double, 4>{7, 9, 23, 25})) << "scale 2";
}

TEST_F(QuadOperations, CopyPixelsMayBeGivenTheScratchObjectsThemselves) {
  // The static scratch arrays are themselves passed as arguments, and the result must match
  // separate objects: 100 + 2 and 50 + 3 give the clip origin 102, 53.
  Scene_Base::tempDrawPoints[0].set(30, 40);
  Scene_Base::tempDrawRectangles[0].set(2, 3, 8, 6);
  Scene_Base::copyPixels_static(*pool, Rectangle(100, 50, 64, 64), Scene_Base::tempDrawRectangles[0],
                                Scene_Base::tempDrawPoints[0]);
  EXPECT_EQ(quad(0).box, (std::array<double, 4>{30, 40, 38, 46}));
  EXPECT_EQ(quad(0).clip, (std::array<double, 4>{102, 53, 8, 6}));
}

TEST_F(QuadOperations, TheInstanceTwinsForwardEverything) {
  Scene_Base base("base", nullptr);
  // Box: 3 + 16 × 2 = 35 and 4 + 16 × 0.5 = 12. The red offset of 255 becomes 1, and the fillRect
  // colour 0xFF0000FF becomes the offset 0, 0, 1, 1 in slot 1.
  base.draw(*pool, clip, 2, 0, 0, 0.5, 3, 4, 0.5, 0.25, 1, 1, 255, 0, 0, 0);
  base.fillRect(*pool, Rectangle(1, 2, 3, 4), 0xFF0000FFu);
  base.copyPixels(*pool, Rectangle(100, 50, 64, 64), Rectangle(4, 4, 8, 8), Point(7, 9), 2);
  EXPECT_EQ(quad(0).box, (std::array<double, 4>{3, 4, 35, 12}));
  EXPECT_EQ(quad(0).color, perVertex(0.5, 0.25, 1, 1));
  EXPECT_EQ(quad(0).colorOffset, perVertex(1, 0, 0, 0));
  EXPECT_EQ(quad(1).colorOffset, perVertex(0, 0, 1, 1));
  EXPECT_EQ(quad(2).box, (std::array<double, 4>{7, 9, 23, 25}));
}

}  // namespace
