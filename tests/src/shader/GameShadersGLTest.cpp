// The game's four programs on tiny textures, read back from a clear target
// (which then holds exactly what the fragment stage wrote, premultiplied).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/SW2Helpers.h"
#include "orvane/Image.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Scene.h"
#include "orvane/shader/BasicTexture.h"
#include "shader/ColorTextures.h"
#include "shader/ColorTexturesWithMask.h"
#include "shader/LightingShader.h"
#include "shader/ScaledText.h"
#include "support/GLTestContext.h"

namespace {

using orvane::Image;
using orvane::Point;
using orvane::QuadPoolEntity;
using orvane::Scene;
using orvane::Vector3;
using orvane::test::pixelAt;
using orvane::test::Rgba;

// Colours are packed as alpha, red, green, blue, so 0x80FF8040 below is (1, 0.5, 0.25) at alpha
// 0.5.
constexpr std::uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;

// Builds a texture one pixel high with one texel per colour. Smoothing selects filtered sampling,
// which the half-texel and lighting tests rely on.
std::shared_ptr<Image> row(const std::vector<std::uint32_t>& colors, bool smoothing = false) {
  auto image = std::make_shared<Image>(colors.size(), 1, 0, smoothing);
  for (std::size_t x = 0; x < colors.size(); ++x) image->setPixel(static_cast<std::int32_t>(x), 0, colors[x]);
  return image;
}

// Repeats four values for each of a quad's six vertices, giving 24 values: the same length as the
// pools' default attribute arrays.
std::vector<double> perVertex(std::initializer_list<double> four) {
  std::vector<double> values;
  for (int vertex = 0; vertex < 6; ++vertex) values.insert(values.end(), four);
  return values;
}

class GameShadersGLTest : public orvane::test::GLTest {
 protected:
  // The scene's 1×1 size is replaced by setup2D, which gives a width×height target cleared to
  // colour 0, that is, transparent black.
  std::shared_ptr<Scene> target(int width, int height) {
    auto scene = std::make_shared<Scene>(1, 1);
    scene->setup2D(width, height, orvane::Color(0u));
    return scene;
  }
  // A quad of width by 1 pixels at (x, 0) showing clip (cx, 0, cw, 1).
  static QuadPoolEntity::Quad quad(double x, double width, double cx, double cw,
                                   const QuadPoolEntity::AttribValues* attributes = nullptr) {
    // Only the quad's position, clip and size are set. A null attributes pointer leaves the pool's
    // defaults, so that quad is drawn untinted.
    QuadPoolEntity::Quad q;
    q.position = Vector3(x, 0, 0);
    q.clipPosition = Point(cx, 0);
    q.clipSize = Point(cw, 1);
    q.quadSize = Point(width, 1);
    q.attribValues = attributes;
    return q;
  }
  // Each call clears the target first, so the pixel read back holds only this pool's draw and
  // nothing left from an earlier one.
  static Rgba drawn(const std::shared_ptr<Scene>& scene, const std::shared_ptr<QuadPoolEntity>& pool, int x,
                    int y = 0) {
    scene->clear();
    scene->draw(pool);
    scene->render();
    return pixelAt(*scene, x, y);
  }
  static std::vector<Rgba> rowOf(const std::shared_ptr<Scene>& scene, const std::shared_ptr<QuadPoolEntity>& pool,
                                 int width) {
    scene->clear();
    scene->draw(pool);
    scene->render();
    std::vector<Rgba> pixels;
    for (int x = 0; x < width; ++x) pixels.push_back(pixelAt(*scene, x, 0));
    return pixels;
  }
  // A pool with one of the game's uniform-coloured programs.
  static std::shared_ptr<QuadPoolEntity> plainPool(std::shared_ptr<Image> texture,
                                                   std::shared_ptr<orvane::ShaderProgram> program) {
    // NORMAL blending over a clear target leaves exactly what the program wrote, which is how the
    // tests read back the fragment output.
    auto pool =
        std::make_shared<QuadPoolEntity>(std::move(texture), orvane::shader::BlendMode::NORMAL, std::move(program));
    pool->isTransparent = true;
    return pool;
  }
};

TEST_F(GameShadersGLTest, ProgramsCarryTheirIdsAttributesAndUniformDefaults) {
  struct Case {
    std::shared_ptr<orvane::ShaderProgram> program;
    const char* id;
    std::vector<std::string> attributes;
    std::map<std::string, std::vector<double>> uniforms;
  } cases[] = {
      {shader::ColorTextures::getShader(),
       "shader.color_textures",
       {"texClip", "color", "colorOffset"},
       {{"texSize", {0, 0}}}},
      {shader::ColorTexturesWithMask::getShader(),
       "shader.color_textures_with_mask",
       {"texClip", "color", "colorOffset", "maskClip"},
       {{"texSize", {0, 0}}}},
      {shader::ScaledText::getShader(),
       "shader.ScaledText",
       {"texClip"},
       {{"texSize", {0, 0}},
        {"color", {1, 1, 1, 1}},
        {"colorOffset", {0, 0, 0, 0}},
        {"aliasBleed", {0.4}},
        {"mask", {-1, -1, -1, -1}}}},
      {shader::LightingShader::getShader(), "shader.lighting", {"texClip"}, {{"texSize", {0, 0}}, {"blockiness", {0}}}},
  };
  // Besides the id, each program must map the engine's built-in names to its own attribute and
  // uniform names; it must also have no normal.
  for (const auto& c : cases) {
    EXPECT_EQ(c.program->id, c.id);
    EXPECT_NE(c.program->glProgram(), 0u) << c.id;
    EXPECT_EQ(c.program->getBuiltin("vertex"), "vertexPosition") << c.id;
    EXPECT_EQ(c.program->getBuiltin("uv"), "uvPosition") << c.id;
    EXPECT_EQ(c.program->getBuiltin("modelMatrix"), "modelMatrix") << c.id;
    EXPECT_EQ(c.program->getBuiltin("viewMatrix"), "cameraMatrix") << c.id;
    EXPECT_EQ(c.program->getBuiltin("projectionMatrix"), "projectionMatrix") << c.id;
    EXPECT_EQ(c.program->getBuiltin("normal"), "") << c.id;
    for (const auto& name : c.attributes) {
      const auto* attribute = c.program->attribs.find(name);
      ASSERT_NE(attribute, nullptr) << c.id << " " << name;
      // A location of 0 or more means the linked program really uses the attribute, rather than
      // having dropped it.
      EXPECT_GE((*attribute)->location, 0) << c.id << " " << name << " is used by the program";
    }
    for (const auto& [name, value] : c.uniforms) {
      const auto* uniform = c.program->uniforms.find(name);
      ASSERT_NE(uniform, nullptr) << c.id << " " << name;
      EXPECT_EQ(uniform->value, value) << c.id << " " << name;
    }
  }
  // A second getShader call returns the cached static program instead of building a new one.
  EXPECT_EQ(shader::ColorTextures::getShader(), shader::ColorTextures::shader) << "built once";
  // The lighting program reuses the basic texture program's vertex stage.
  EXPECT_EQ(shader::LightingShader::getVertexShader(), orvane::shader::BasicTexture::getVertexShader());
  EXPECT_EQ(orvane::test::glError(), 0u);
}

TEST_F(GameShadersGLTest, EachProgramIsBuiltAnewUnderALaterContextAndKeptWhileItLives) {
  using Get = std::shared_ptr<orvane::ShaderProgram> (*)();
  const std::vector<std::pair<std::string, Get>> programs = {
      {"ColorTextures", &shader::ColorTextures::getShader},
      {"ColorTexturesWithMask", &shader::ColorTexturesWithMask::getShader},
      {"ScaledText", &shader::ScaledText::getShader},
      {"LightingShader", &shader::LightingShader::getShader}};
  std::vector<std::shared_ptr<orvane::ShaderProgram>> before;
  for (const auto& [name, get] : programs) before.push_back(get());
  // After the GL context is replaced, each getter must build a fresh program. A second call under
  // the new context must then return that same one.
  orvane::test::replaceContext();
  for (std::size_t i = 0; i < programs.size(); ++i) {
    auto now = programs[i].second();
    EXPECT_NE(now, before[i]) << programs[i].first << " kept a program of a context that is gone";
    EXPECT_EQ(programs[i].second(), now) << programs[i].first;
  }
  // The new colour program draws.
  auto pool = SW2Helpers::createQuadPoolEntity(row({kRed, kGreen}), 0);
  // The quad shows clip texel 1 over the 2 pixels, so pixel 1 must be green when the rebuilt
  // colour program draws.
  pool->addQuad(quad(0, 2, 1, 1));
  EXPECT_EQ(drawn(target(2, 1), pool, 1), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(orvane::test::glError(), 0u);
}

TEST_F(GameShadersGLTest, QuadPoolsComeWithTheColourProgramAndUntintedDefaults) {
  // The third argument, left out here, chooses the masked program. Default colour is 24 ones and
  // default offset is 24 zeros, so untinted quads look like their texture.
  auto plain = SW2Helpers::createQuadPoolEntity(row({kRed}), 7);
  EXPECT_EQ(plain->shaderProgram->id, "shader.color_textures");
  EXPECT_EQ(plain->layer, 7);
  EXPECT_TRUE(plain->isTransparent);
  ASSERT_EQ(plain->extraAttribsNamesAndDefaults.size(), 2u);
  EXPECT_EQ(plain->extraAttribsNamesAndDefaults[0], (std::pair{std::string("color"), std::vector<double>(24, 1.0)}));
  EXPECT_EQ(plain->extraAttribsNamesAndDefaults[1],
            (std::pair{std::string("colorOffset"), std::vector<double>(24, 0.0)}));
  EXPECT_EQ(plain->getAttrib("maskClip"), nullptr);

  auto masked = SW2Helpers::createQuadPoolEntity(row({kRed}), -2, true);
  EXPECT_EQ(masked->shaderProgram->id, "shader.color_textures_with_mask");
  EXPECT_EQ(masked->layer, -2);
  ASSERT_EQ(masked->extraAttribsNamesAndDefaults.size(), 3u);
  EXPECT_EQ(masked->extraAttribsNamesAndDefaults[2],
            (std::pair{std::string("maskClip"), std::vector<double>(24, 0.0)}));
}

TEST_F(GameShadersGLTest, ColorTexturesKeepsHalfATexelInsideTheClip) {
  // Filtered, a clip of green and blue stretched over 8 pixels: the outer
  // pixels show pure green and pure blue, never the red or white beside them.
  auto pool = SW2Helpers::createQuadPoolEntity(row({kRed, kGreen, kBlue, kWhite}, true), 0);
  // The clip starts at texel 1 and is 2 wide, covering green and blue. Since sampling stays half a
  // texel inside the clip, the filter never blends in the red at texel 0 or the white at texel 3.
  pool->addQuad(quad(0, 8, 1, 2));
  auto pixels = rowOf(target(8, 1), pool, 8);
  EXPECT_EQ(pixels[0], (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(pixels[7], (Rgba{0, 0, 255, 255}));
  EXPECT_GT(pixels[3][1], 0);
  EXPECT_GT(pixels[4][2], 0) << "filtered in between";
}

TEST_F(GameShadersGLTest, ColorTexturesRepeatsTheClipWhereUvRunsPastOne) {
  auto pool = SW2Helpers::createQuadPoolEntity(row({kRed, kGreen, kBlue}), 0);
  // Twelve values give a (u, v) pair for each of six vertices, with u running from 0 to 2. The
  // 2-texel clip (red, green) therefore repeats twice across 8 pixels.
  const double uvs[12] = {0, 0, 0, 1, 2, 0, 2, 0, 0, 1, 2, 1};
  auto q = quad(0, 8, 0, 2);
  q.uvs = std::span<const double>(uvs);
  pool->addQuad(q);
  auto pixels = rowOf(target(8, 1), pool, 8);
  const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255};
  EXPECT_EQ(pixels, (std::vector<Rgba>{red, red, green, green, red, red, green, green}));
}

TEST_F(GameShadersGLTest, ColorTexturesTintsTheStraightColourThenAddsTheOffset) {
  auto pool = SW2Helpers::createQuadPoolEntity(row({0x80FF8040u, 0x00000000u}), 0);
  QuadPoolEntity::AttribValues tinted{{"color", perVertex({0.5, 1, 1, 1})}, {"colorOffset", perVertex({0.1, 0, 0, 0})}};
  QuadPoolEntity::AttribValues saturated{{"colorOffset", perVertex({1, 0, 0, 0})}};
  QuadPoolEntity::AttribValues onClear{{"color", perVertex({0.5, 0.5, 0.5, 1})}};
  pool->addQuad(quad(0, 1, 0, 1));
  pool->addQuad(quad(1, 1, 0, 1, &tinted));
  pool->addQuad(quad(2, 1, 0, 1, &saturated));
  pool->addQuad(quad(3, 1, 1, 1, &onClear));
  auto pixels = rowOf(target(4, 1), pool, 4);
  // The texel is (1, 0.5, 0.25) at alpha 0.5: untinted it stays itself.
  EXPECT_RGBA_NEAR(pixels[0], (Rgba{128, 64, 32, 128}), 1);
  // (0.5, 0.5, 0.25) at 0.5, premultiplied, plus 0.1 red.
  EXPECT_RGBA_NEAR(pixels[1], (Rgba{90, 64, 32, 128}), 1);
  // An offset of 1 on red saturates that channel at 255, while green, blue and alpha stay as the
  // texel gives them.
  EXPECT_RGBA_NEAR(pixels[2], (Rgba{255, 64, 32, 128}), 1);
  EXPECT_EQ(pixels[3], (Rgba{0, 0, 0, 0})) << "a clear texel stays clear";
}

TEST_F(GameShadersGLTest, TheMaskCutsAlphaAndNoMaskIsThePlainProgram) {
  auto texture = row({kRed, 0x80FF8040u, 0x00000000u, 0x80FFFFFFu, kWhite});
  auto masked = SW2Helpers::createQuadPoolEntity(texture, 0, true);
  // Each maskClip points at one texel whose alpha scales the drawn alpha: texel 2 is clear (giving
  // 0), texel 3 has alpha 0.5 (giving half red), and texel 4 is opaque (giving full red).
  QuadPoolEntity::AttribValues clear{{"maskClip", perVertex({2, 0, 1, 1})}};
  QuadPoolEntity::AttribValues half{{"maskClip", perVertex({3, 0, 1, 1})}};
  QuadPoolEntity::AttribValues full{{"maskClip", perVertex({4, 0, 1, 1})}};
  QuadPoolEntity::AttribValues noWidth{{"maskClip", perVertex({2, 0, 0, 1})}};
  QuadPoolEntity::AttribValues tinted{{"color", perVertex({0.2, 0.9, 1, 0.7})},
                                      {"colorOffset", perVertex({0.1, 0, 0.05, 0})}};
  masked->addQuad(quad(0, 1, 0, 1, &clear));
  masked->addQuad(quad(1, 1, 0, 1, &half));
  masked->addQuad(quad(2, 1, 0, 1, &full));
  masked->addQuad(quad(3, 1, 0, 1, &noWidth));
  masked->addQuad(quad(4, 1, 1, 1, &tinted));
  auto scene = target(5, 1);
  auto pixels = rowOf(scene, masked, 5);
  EXPECT_EQ(pixels[0], (Rgba{0, 0, 0, 0}));
  EXPECT_RGBA_NEAR(pixels[1], (Rgba{128, 0, 0, 128}), 1);
  EXPECT_EQ(pixels[2], (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixels[3], (Rgba{255, 0, 0, 255})) << "a mask of no width masks nothing";

  auto plain = SW2Helpers::createQuadPoolEntity(texture, 0);
  plain->addQuad(quad(4, 1, 1, 1, &tinted));
  // The tinted quad has the same tint and offset in both pools, so the pixels must match when no
  // mask is set.
  EXPECT_EQ(drawn(scene, plain, 4), pixels[4]) << "without a mask both programs agree";
}

class ScaledTextGLTest : public GameShadersGLTest {
 protected:
  // White and clear, drawn over 4 pixels: the sample points fall at texel
  // 0.25, 0.75, 1.25 and 1.75.
  std::shared_ptr<QuadPoolEntity> text(std::shared_ptr<Image> texture = row({kWhite, 0x00000000u})) {
    auto pool = plainPool(std::move(texture), shader::ScaledText::getShader());
    pool->addQuad(quad(0, 4, 0, 2));
    return pool;
  }
  std::shared_ptr<Scene> scene_ = target(4, 1);
};

// With bleed 0 only the texel under the sample point counts, so pixels 0 and 1 are white and 2 and
// 3 are clear. With bleed 0.4, pixel 1 blends towards the clear texel, and the square root of the
// 0.7 weight gives about 213.
TEST_F(ScaledTextGLTest, BleedBlendsTowardsTheNextTexelAndTheRootSharpensIt) {
  auto pool = text();
  pool->setUniform("aliasBleed", 0.0);
  auto sharp = rowOf(scene_, pool, 4);
  EXPECT_EQ(sharp, (std::vector<Rgba>{{255, 255, 255, 255}, {255, 255, 255, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}}))
      << "no bleed: only the texel under the point counts, and clear stays clear";

  pool->setUniform("aliasBleed", 0.4);
  auto soft = rowOf(scene_, pool, 4);
  // At texel 0.75, f = (0.3, 0.2): weight 0.7 on white; the root of 0.7.
  EXPECT_RGBA_NEAR(soft[1], (Rgba{213, 213, 213, 213}), 1);
  EXPECT_EQ(soft[0], (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(soft[2], (Rgba{0, 0, 0, 0}));
}

// Worked: red is 1 × 0.65 = 166, plus the 0.2 offset (51), giving 217. Green is 0.5 × 0.65, which
// gives 83. The clear texel gets only the offset, 51 red at alpha 0, because the offset is added
// after premultiplying.
TEST_F(ScaledTextGLTest, ColourAlphaIsStrengthenedAndTheOffsetAddedLast) {
  auto pool = text();
  pool->setUniform("aliasBleed", 0.0);
  pool->setUniform("color", {1, 0.5, 1, 0.5});
  pool->setUniform("colorOffset", {0.2, 0, 0, 0});
  auto pixels = rowOf(scene_, pool, 4);
  // Alpha 0.5 × 1.3 = 0.65.
  EXPECT_RGBA_NEAR(pixels[0], (Rgba{217, 83, 166, 166}), 1);
  EXPECT_RGBA_NEAR(pixels[2], (Rgba{51, 0, 0, 0}), 1);
}

// The mask (1, 0, 2, 1) keeps x from 1 up to but not including 3, so pixels 1 and 2 stay and 0 and
// 3 are cut.
TEST_F(ScaledTextGLTest, TheMaskKeepsAHalfOpenRectangleOfTheEntitysOwnUnits) {
  auto pool = text(row({kWhite, kWhite}));
  pool->setUniform("aliasBleed", 0.0);
  pool->setUniform("mask", {1, 0, 2, 1});
  const Rgba white{255, 255, 255, 255}, none{0, 0, 0, 0};
  EXPECT_EQ(rowOf(scene_, pool, 4), (std::vector<Rgba>{none, white, white, none}));
  pool->setUniform("mask", {5, 5, -1, 5});
  EXPECT_EQ(rowOf(scene_, pool, 4), (std::vector<Rgba>{white, white, white, white})) << "width -1: no mask";
}

// The quad is 1.4 units wide, is snapped to 1 unit, and is then scaled by 4, so it covers pixels 0
// to 3 and leaves pixel 4 clear.
TEST_F(ScaledTextGLTest, VerticesSnapToWholeUnitsBeforeTheModelMatrix) {
  auto pool = plainPool(row({kWhite, kWhite}), shader::ScaledText::getShader());
  pool->addQuad(quad(0, 1.4, 0, 2));
  pool->transform.scale(4, 4, 1);
  auto scene = target(8, 4);
  auto pixels = rowOf(scene, pool, 8);
  EXPECT_EQ(pixels[3], (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(pixels[4], (Rgba{0, 0, 0, 0})) << "1.4 units became 1, not 5.6 pixels";
}

// Each of the 4 texels covers 4 of the 16 pixels, so the lit texel 1 lands on pixels 4 to 7.
TEST_F(GameShadersGLTest, LightingSamplesBlockCentresAndBlursWithTheFourNeighbours) {
  // A filtered light map: one lit texel. Stretched 4 times, so the pixels of
  // texel 1 sample it at 1.125 to 1.875.
  auto map = row({0xFF000000u, kWhite, 0xFF000000u, 0xFF000000u}, true);
  auto pool = plainPool(map, shader::LightingShader::getShader());
  pool->addQuad(quad(0, 16, 0, 4));
  auto scene = target(16, 1);

  // At blockiness 1, a lit pixel is 0.5 of itself plus an eighth of each of four neighbours. Left
  // and right are black and the clamped rows above and below are the lit texel itself, so 0.5 +
  // 0.25 = 0.75, about 191. Texel 0 gets only an eighth of its lit right neighbour, giving 32.
  // Texel 3 has no lit neighbour and stays black.
  pool->setUniform("blockiness", 1.0);
  auto blocky = rowOf(scene, pool, 16);
  // Lit texel: half of itself, an eighth of each neighbour; the row above and
  // below are the texel itself again (one row, clamped at the edges).
  for (int x = 4; x < 8; ++x) {
    SCOPED_TRACE(x);
    EXPECT_RGBA_NEAR(blocky[x], (Rgba{191, 191, 191, 255}), 1);
  }
  for (int x = 0; x < 4; ++x) {
    SCOPED_TRACE(x);
    EXPECT_RGBA_NEAR(blocky[x], (Rgba{32, 32, 32, 255}), 1);
  }
  for (int x = 12; x < 16; ++x) EXPECT_EQ(blocky[x], (Rgba{0, 0, 0, 255})) << x;

  // Blockiness 16 snaps sample points to sixteenths of a texel instead of whole texels, so
  // neighbouring pixels inside texel 1 sample different points and the filter gives a gradient.
  pool->setUniform("blockiness", 16.0);
  auto smooth = rowOf(scene, pool, 16);
  // At 1.15625 the filter gives 0.65625 of the lit texel, 0.34375 at 2.15625.
  EXPECT_RGBA_NEAR(smooth[4], (Rgba{136, 136, 136, 255}), 2);
  EXPECT_LT(smooth[4][0], smooth[5][0]) << "sixteenth-texel steps: a gradient, not a block";
}

}  // namespace
