/*
 * Keeps a path-keyed table of images and fills each one asynchronously from a decoded PNG, or from
 * a generated checker when loading fails. loadImage registers the image before loading begins, so
 * getImage finds it at once, even while it is still empty.
 */
#include "TextureSources.h"

#include <cstdint>
#include <span>

#include "orvane/Image.h"
#include "orvane/Log.h"
#include "orvane/platform/AssetLoader.h"
#include "orvane/platform/PixelBuffer.h"
#include "orvane/platform/Png.h"

using orvane::Image;
using orvane::platform::PixelBuffer;

std::map<std::string, std::shared_ptr<Image>> TextureSources::images;

namespace {

std::shared_ptr<PixelBuffer> missingLook() {
  constexpr std::uint32_t kSize = 16;
  auto pixels = std::make_shared<PixelBuffer>(kSize, kSize);
  for (std::uint32_t y = 0; y < kSize; ++y) {
    for (std::uint32_t x = 0; x < kSize; ++x) {
      // The squares are 8 pixels wide, and an even (x/8 + y/8) gives magenta. For x = 3 and y = 10
      // that is 0 + 1 = 1, so the pixel is black.
      bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
      pixels->setPixel32(x, y, magenta ? 0xFFFF00FFu : 0xFF000000u);
    }
  }
  return pixels;
}

}  // namespace

std::shared_ptr<Image> TextureSources::loadImage(const std::string& path) {
  auto image = std::make_shared<Image>();
  // A second request for the same path replaces the table entry, but the earlier image keeps its
  // own callbacks.
  images[path] = image;
  orvane::platform::AssetLoader::loadAsync<std::shared_ptr<PixelBuffer>>(
      path, [](std::span<const std::uint8_t> bytes) { return orvane::platform::Png::decode(bytes); },
      [image](std::shared_ptr<PixelBuffer> pixels) { image->fromData(std::move(pixels)); },
      [image, path](const std::string& error) {
        ORVANE_LOG("Warning: couldn't load the image " + path + ": " + error);
        image->fromData(missingLook());
      });
  return image;
}

std::shared_ptr<Image> TextureSources::getImage(const std::string& path) {
  auto found = images.find(path);
  return found == images.end() ? nullptr : found->second;
}
