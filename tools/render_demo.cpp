// Renders one picture through the engine and writes it as a PNG: fills (one
// translucent, one replacing), a textured quad from the embedded title art
// (plain, tinted, rotated and flipped), a pool of 1,000 quads in one draw
// call, and a strip of every blend mode over a colour ramp.
//
//   SDL_VIDEODRIVER=offscreen build/render_demo out.png
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <string_view>

#include "orvane/Image.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Renderer.h"
#include "orvane/Scene.h"
#include "orvane/platform/EmbeddedFiles.h"
#include "orvane/platform/FileSystem.h"
#include "orvane/platform/OffscreenGL.h"
#include "orvane/platform/Png.h"

using namespace orvane;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 360;

std::uint32_t rgb(double r, double g, double b, double a = 1) {
  auto channel = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

// A hue wheel colour, hue 0..1.
std::uint32_t hue(double h, double alpha = 1) {
  auto wave = [&](double offset) { return 0.5 + 0.5 * std::cos(2 * std::numbers::pi * (h - offset)); };
  return rgb(wave(0), wave(1.0 / 3), wave(2.0 / 3), alpha);
}

void drawFills(Scene& scene) {
  scene.fillRect(Rectangle(8, 8, 100, 60), Color(0xFFC03030u));
  scene.fillRect(Rectangle(40, 30, 100, 60), Color(0x8030C030u));          // half over the red
  scene.fillRect(Rectangle(72, 52, 100, 60), Color(0x403060FFu));          // a quarter over both
  scene.fillRect(Rectangle(20, 80, 40, 24), Color(0x00000000u), 0, true);  // punched out: transparent
}

void drawTexturedQuads(Scene& scene) {
  std::shared_ptr<Image> art;
  if (const auto* file = platform::EmbeddedFiles::find("assets/images/header.png")) {
    art = std::make_shared<Image>();
    art->fromData(platform::Png::decode(file->bytes()));
  } else {
    // Without the embedded art, a checker of our own.
    art = std::make_shared<Image>(64, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 64; ++x) art->setPixel(x, y, ((x / 4 + y / 4) % 2) ? 0xFFE0E0E0u : 0x80202020u);
  }
  double scale = 220.0 / art->width;
  Draw2DOptions plain;
  plain.position = Point(190, 8);
  plain.scale = scale;
  scene.draw2D(art, plain);

  Draw2DOptions tinted = plain;
  tinted.position = Point(190, 8 + art->height * scale + 4);
  tinted.color = Color(0xFFFFA040u);
  tinted.flipY = true;
  scene.draw2D(art, tinted);

  Draw2DOptions turned;
  turned.position = Point(250, 80);
  // A square around the title's first letter.
  turned.clip = Rectangle(art->width * 0.27, 0, art->height, art->height);
  turned.scale = 60.0 / art->height;
  turned.rotation = std::numbers::pi / 8;
  scene.draw2D(art, turned);
}

void drawPool(Scene& scene) {
  // An atlas of 16 hues and white, one texel each.
  auto atlas = std::make_shared<Image>(17, 1);
  for (int i = 0; i < 16; ++i) atlas->setPixel(i, 0, hue(i / 16.0));
  atlas->setPixel(16, 0, 0xFFFFFFFFu);
  auto pool = std::make_shared<QuadPoolEntity>(atlas);
  for (int i = 0; i < 1000; ++i) {
    int column = i % 50, row = i / 50;
    double dx = column - 24.5, dy = row - 9.5;
    double angle = std::atan2(dy, dx) / (2 * std::numbers::pi) + 0.5;
    double ring = std::hypot(dx, dy * 2.5) / 4;
    QuadPoolEntity::Quad quad;
    quad.position = Vector3(8 + column * 6, 130 + row * 6, 0);
    quad.clipPosition = Point(std::floor(std::fmod(angle * 16 + ring, 16.0)), 0);
    quad.clipSize = Point(1, 1);
    quad.quadSize = Point(5, 5);
    pool->addQuad(quad);
  }
  // Every tenth quad is freed (kept in place) and the slots refilled white,
  // lowest first; a refilled slot keeps its position.
  for (int i = 0; i < 1000; i += 10) pool->removeQuad(i, false);
  QuadPoolEntity::Quad white;
  white.clipPosition = Point(16, 0);
  white.clipSize = Point(1, 1);
  white.quadSize = Point(5, 5);
  for (int i = 0; i < 100; ++i) pool->addQuad(white);
  pool->setColorOffset(0.15, 0.15, 0.15, 0);
  Renderer::resetCallCount();
  scene.draw(pool);
  scene.render();
  std::printf("pool: %d quads in %d draw call(s)\n", pool->numQuads, Renderer::callCount);
}

void drawBlendStrip(Scene& scene) {
  // The background: a ramp from dark blue to light orange under every tile.
  auto ramp = std::make_shared<Image>(kWidth - 16, 80);
  for (std::uint32_t x = 0; x < ramp->width; ++x) {
    double t = x / static_cast<double>(ramp->width - 1);
    ramp->fillRect(Rectangle(x, 0, 1, 80), rgb(0.1 + 0.85 * t, 0.15 + 0.55 * t, 0.5 - 0.3 * t));
  }
  Draw2DOptions band;
  band.position = Point(8, 270);
  scene.draw2D(ramp, band);
  // The source tile: from black through a violet to white, top to bottom.
  double step = (kWidth - 16) / 18.0;
  auto tile = std::make_shared<Image>(std::floor(step) - 4, 64);
  for (int y = 0; y < 64; ++y) {
    double t = y / 63.0;
    std::uint32_t colour = t < 0.5 ? rgb(1.8 * t, 0.6 * t, 1.2 * t)
                                   : rgb(0.9 + 0.2 * (t - 0.5), 0.3 + 1.4 * (t - 0.5), 0.6 + 0.8 * (t - 0.5));
    tile->fillRect(Rectangle(0, y, tile->width, 1), colour);
  }
  for (std::int32_t m = 0; m < shader::kBlendModeCount; ++m) {
    Draw2DOptions options;
    options.blendMode = static_cast<shader::BlendMode>(m);
    options.position = Point(std::floor(8 + m * step + 2), 278);
    scene.draw2D(tile, options);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s out.png\n", argv[0]);
    return 2;
  }
  platform::OffscreenGL context(kWidth, kHeight);
  if (!context.ok()) {
    std::fprintf(stderr, "no GL: %s\n", context.error().c_str());
    return 1;
  }
  Renderer::globalInitialize();
  auto scene = std::make_shared<Scene>(1, 1);
  scene->setup2D(kWidth, kHeight, Color(0xFF011F2Du));
  scene->clear().render();
  drawFills(*scene);
  drawTexturedQuads(*scene);
  drawPool(*scene);
  drawBlendStrip(*scene);
  auto image = scene->toImage();
  std::vector<std::uint8_t> png = platform::Png::encode(*image->data, true);
  platform::FileSystem::writeAtomic(argv[1], std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  std::printf("wrote %s (%ux%u)\n", argv[1], image->width, image->height);
  return 0;
}
