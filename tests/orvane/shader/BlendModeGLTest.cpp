/*
 * Draws two opaque source pixels over two opaque backgrounds in every blend mode and compares each
 * channel with a reference formula, then checks particular behaviours: pin light per channel, the
 * background being sampled under the quad rather than at the clip offset, a transparent texel
 * under a tint, and ADD done by GL blending. blendChannel works on 0..1 values, and expected
 * clamps and rounds its result to a byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "orvane/Image.h"
#include "orvane/Scene.h"
#include "orvane/shader/BlendMode.h"
#include "support/GLTestContext.h"

namespace orvane {
namespace {

using shader::BlendMode;
using test::Rgba;

// The blend formulas per channel, on 0..1 values, as the shaders compute them.
double blendChannel(BlendMode mode, double s, double d) {
  // Each enumerator has a case; the return after the switch only serves values outside them.
  switch (mode) {
    case BlendMode::NORMAL:
      return s;
    case BlendMode::ADD:
      return s + d;
    case BlendMode::MULTIPLY:
      return s * d;
    case BlendMode::SUBTRACT:
      return s - d;
    case BlendMode::DARKEN:
      return std::min(s, d);
    case BlendMode::COLOR_BURN:
      // The s == 0 test keeps the division from running on a zero source; COLOR_DODGE guards s ==
      // 1 in the same way.
      return s == 0 ? 0 : 1 - (1 - d) / s;
    case BlendMode::LINEAR_BURN:
      return s + d - 1;
    case BlendMode::LIGHTEN:
      return std::max(s, d);
    case BlendMode::SCREEN:
      return s + d - s * d;
    case BlendMode::COLOR_DODGE:
      return s == 1 ? 1 : std::min(1.0, d / (1 - s));
    case BlendMode::OVERLAY:
      return d <= 0.5 ? 2 * s * d : 1 - 2 * (1 - d) * (1 - s);
    case BlendMode::SOFT_LIGHT:
      if (s <= 0.5) return d - (1 - 2 * s) * d * (1 - d);
      // Soft light has three branches, split on the source at 0.5 and then on the destination at
      // 0.25.
      if (d <= 0.25) return d + (2 * s - 1) * (4 * d * (4 * d + 1) * (d - 1) + 7 * d);
      return d + (2 * s - 1) * (std::sqrt(d) - d);
    case BlendMode::HARD_LIGHT:
      return s <= 0.5 ? 2 * s * d : 1 - 2 * (1 - s) * (1 - d);
    case BlendMode::VIVID_LIGHT:
      return s <= 0.5 ? 1 - (1 - d) / (2 * s) : d / (2 * (1 - s));
    case BlendMode::LINEAR_LIGHT:
      return 2 * s + d - 1;
    case BlendMode::PIN_LIGHT:
      return s > 0.5 ? std::max(d, 2 * (s - 0.5)) : std::min(d, 2 * s);
    case BlendMode::DIFFERENCE:
      return std::abs(d - s);
    case BlendMode::EXCLUSION:
      return s + d - 2 * s * d;
  }
  return s;
}

int expected(BlendMode mode, int src, int dst) {
  // Results are clamped before rounding: ADD with 0xE6 over 0x1A is (230 + 26) / 255, just over 1,
  // and gives 255.
  double value = std::clamp(blendChannel(mode, src / 255.0, dst / 255.0), 0.0, 1.0);
  return static_cast<int>(std::lround(value * 255));
}

class BlendModeGLTest : public test::GLTest {};

// Two opaque source pixels over two opaque background pixels, picked so that
// the per-channel formulas take both of their branches.
TEST_F(BlendModeGLTest, EveryModeAppliesItsFormulaPerChannel) {
  // 0xE6 is 230 (about 0.9) and 0x33 is 51 (0.2), over 0x1A at 26 (0.1) and 0x80 at 128 (0.5), so
  // source and destination fall on both sides of 0.5.
  const std::uint32_t sources[2] = {0xFFE633E6u, 0xFF40C880u};
  const std::uint32_t backgrounds[2] = {0xFF1A801Au, 0xFFC84064u};
  auto source = std::make_shared<Image>(2, 1);
  source->setPixel(0, 0, sources[0]).setPixel(1, 0, sources[1]);

  for (std::int32_t m = 0; m < shader::kBlendModeCount; ++m) {
    auto mode = static_cast<BlendMode>(m);
    SCOPED_TRACE(std::string(shader::blendModeName(mode)));
    // A fresh scene for each mode keeps earlier modes' results out of the background.
    auto scene = std::make_shared<Scene>(1, 1);
    scene->setup2D(2, 1, Color(0xFF000000u));
    scene->fillRect(Rectangle(0, 0, 1, 1), Color(backgrounds[0]));
    scene->fillRect(Rectangle(1, 0, 1, 1), Color(backgrounds[1]));
    Draw2DOptions options;
    options.blendMode = mode;
    scene->draw2D(source, options);
    auto image = scene->toImage();
    for (int x = 0; x < 2; ++x) {
      Rgba want{255, 255, 255, 255};
      for (int c = 0; c < 3; ++c) {
        // Shifts of 16, 8 and 0 pick red, green and blue from the ARGB word.
        int shift = 16 - 8 * c;
        want[c] = expected(mode, (sources[x] >> shift) & 0xFF, (backgrounds[x] >> shift) & 0xFF);
      }
      SCOPED_TRACE("pixel " + std::to_string(x));
      EXPECT_RGBA_NEAR(test::pixelOf(*image, x, 0), want, 2);
    }
  }
  // A single error check after every mode has drawn catches a failure in any of them.
  EXPECT_EQ(test::glError(), 0u);
}

TEST_F(BlendModeGLTest, PinLightTestsEachChannelAgainstItsOwnSource) {
  // Source (0.9, 0.2, 0.9) over (0.1, 0.5, 0.1) gives (0.8, 0.4, 0.8).
  auto scene = std::make_shared<Scene>(1, 1);
  scene->setup2D(1, 1, Color(0xFF1A801Au));
  scene->render();
  Draw2DOptions options;
  options.blendMode = BlendMode::PIN_LIGHT;
  scene->draw2D(test::solidImage(1, 1, 0xFFE633E6u), options);
  // Red: 0.9 > 0.5 gives max(0.1, 0.8) = 0.8, that is 204; green: min(0.5, 0.4) = 0.4, that is
  // 102; the tolerance of 1 covers 205.
  EXPECT_RGBA_NEAR(test::pixelAt(*scene, 0, 0), (Rgba{205, 102, 205, 255}), 1);
}

TEST_F(BlendModeGLTest, TheBackgroundIsSampledUnderTheQuadWhateverTheSourceClip) {
  // Background: left half grey, right half white. The source's right half
  // (white) is multiplied in at the left: the result must be the grey under
  // it, not the white at the clip's own offset.
  auto scene = std::make_shared<Scene>(1, 1);
  scene->setup2D(4, 2, Color(0xFFFFFFFFu));
  scene->fillRect(Rectangle(0, 0, 2, 2), Color(0xFF808080u));
  auto source = std::make_shared<Image>(4, 2);
  source->fillRect(Rectangle(0, 0, 2, 2), 0xFF000000u).fillRect(Rectangle(2, 0, 2, 2), 0xFFFFFFFFu);
  Draw2DOptions options;
  options.blendMode = BlendMode::MULTIPLY;
  // The clip takes the white lower-right 2 by 1 of the source, and the position puts it over the
  // grey at row 1, so multiply must give 128 there, while column 2 lies outside the quad and keeps
  // its white.
  options.clip = Rectangle(2, 1, 2, 1);
  options.position = Point(0, 1);
  scene->draw2D(source, options);
  EXPECT_RGBA_NEAR(test::pixelAt(*scene, 0, 1), (Rgba{128, 128, 128, 255}), 1);
  EXPECT_RGBA_NEAR(test::pixelAt(*scene, 1, 1), (Rgba{128, 128, 128, 255}), 1);
  EXPECT_EQ(test::pixelAt(*scene, 2, 1), (Rgba{255, 255, 255, 255}));
}

TEST_F(BlendModeGLTest, ATransparentTexelStaysTransparentUnderATint) {
  // A tinted image with a fully transparent texel leaves the background
  // there as it was: the sample has no colour to un-premultiply.
  auto scene = std::make_shared<Scene>(1, 1);
  scene->setup2D(2, 1, Color(0xFF3366CCu));
  scene->render();
  auto source = std::make_shared<Image>(2, 1);
  source->setPixel(1, 0, 0xFFFFFFFFu);
  Draw2DOptions options;
  options.color = Color(0xFFFF8000u);
  scene->draw2D(source, options);
  EXPECT_EQ(test::pixelAt(*scene, 0, 0), (Rgba{0x33, 0x66, 0xCC, 255}));
  // The white texel times the tint 0xFF8000 gives (255, 128, 0).
  EXPECT_EQ(test::pixelAt(*scene, 1, 0), (Rgba{255, 128, 0, 255}));

  // With an offset, the offset alone lands there (0/0 would wipe it out).
  options.colorOffset = Color(0x00202020u);
  scene->draw2D(source, options);
  // 0x33 + 0x20 = 0x53, 0x66 + 0x20 = 0x86, 0xCC + 0x20 = 0xEC.
  EXPECT_EQ(test::pixelAt(*scene, 0, 0), (Rgba{0x53, 0x86, 0xEC, 255}));
}

TEST_F(BlendModeGLTest, AddIsGlBlendingOverTheNormalProgram) {
  auto scene = std::make_shared<Scene>(1, 1);
  scene->setup2D(1, 1, Color(0xFF402010u));
  scene->render();
  Draw2DOptions options;
  options.blendMode = BlendMode::ADD;
  scene->draw2D(test::solidImage(1, 1, 0xFF30F020u), options);
  // 0x40 + 0x30 = 0x70, 0x20 + 0xF0 goes past 0xFF and saturates, and 0x10 + 0x20 = 0x30.
  EXPECT_EQ(test::pixelAt(*scene, 0, 0), (Rgba{0x70, 0xFF, 0x30, 255}));
  // ADD reuses the NORMAL program and leaves the blending to the entity's blend mode.
  EXPECT_EQ(scene->draw2DEntity->shaderProgram->id, "orvane.shader.BasicTexture.NORMAL");
  EXPECT_EQ(scene->draw2DEntity->blendMode, BlendMode::ADD);
}

}  // namespace
}  // namespace orvane
