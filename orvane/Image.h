#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "orvane/Rectangle.h"
#include "orvane/platform/GLObject.h"
#include "orvane/platform/PixelBuffer.h"
#include "orvane/platform/PlatformRectangle.h"

namespace orvane {

class Entity;
class Scene;

// A picture: a GL texture paired with a pixel copy in memory. Either side
// can be the current one: an image made from pixels uploads them the next
// time it is bound for drawing; an image that views a texture (a render
// target's) reads it back before its first pixel access.
//
// Colours at this interface are 0xAARRGGBB with straight alpha; the texture
// receives premultiplied colour while `premultiplied` is true (the default).
// Images are held by shared_ptr.
class Image : public std::enable_shared_from_this<Image> {
 public:
  // Sizes are made whole and positive (−3.7 × 2.2 gives 3 × 2); width 0 makes
  // an empty image. A colour other than 0 fills the picture.
  explicit Image(double width = 0, double height = 0, std::uint32_t color = 0, bool smoothing = false);
  virtual ~Image() = default;
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  bool get_premultiplied() const { return premultiplied_; }
  // Converts the stored pixels to the requested form.
  bool set_premultiplied(bool value);

  void setDimensions(std::uint32_t width = 0, std::uint32_t height = 0);
  // Adopts a pixel copy, with a texture that already shows it or without.
  Image& fromData(std::shared_ptr<platform::PixelBuffer> image, platform::GLTexture texture = nullptr);
  // A view of a texture (shared with its owner).
  Image& fromGLTexture(std::int32_t width, std::int32_t height, platform::GLTexture texture);
  Image& fromScene(Scene& scene);

  // Uploads pending pixel changes, then answers the texture's GL name.
  std::uint32_t getTextureBuffer();
  virtual void updateTextureBuffer();
  Image& updateImageFromTexture();
  void updateImageIfNotLoaded();

  // 0x00RRGGBB of the pixel at (floor x, floor y); 0 outside.
  std::uint32_t getPixel(double x, double y);
  Image& setPixel(std::int32_t x, std::int32_t y, std::uint32_t color, bool withAlpha = true);
  // 4 bytes a pixel (alpha, red, green, blue), rows top to bottom.
  std::vector<std::uint8_t> getPixels(std::optional<Rectangle> rect = std::nullopt);
  Image& setPixels(std::span<const std::uint8_t> bytes, std::optional<Rectangle> rect = std::nullopt);
  Image& fillRect(std::optional<Rectangle> rect = std::nullopt, std::uint32_t color = 0, bool withAlpha = true);

  // A textured quad showing the image (or a rectangle of it), its top-left
  // corner at the origin unless `centred`.
  std::shared_ptr<Entity> toEntity(std::optional<Rectangle> rect = std::nullopt, bool centred = false,
                                   bool flip = false);
  // A copy: of the pixels when there is no texture, else drawn on the GPU.
  std::shared_ptr<Image> clone(bool drawUnflipped = false, std::shared_ptr<Image> target = nullptr);
  void destroy();

  // The shared 1 × 1 opaque white image.
  static std::shared_ptr<Image> getWhitePixel();

  std::shared_ptr<platform::PixelBuffer> data;
  bool imageLoaded = false;
  platform::GLTexture textureLocation;
  bool dirtyBuffer = true;
  bool dirtyRender = true;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool isCubemap = false;
  std::optional<Rectangle> rectangle;
  std::optional<platform::PlatformRectangle> platformRectangle;
  bool smoothing = false;
  bool isShaderPass = false;
  std::shared_ptr<Image> filterSceneImage;
  std::shared_ptr<Image> filterSceneImageSecondPass;
  bool filterEntityNeedsResize = true;
  std::shared_ptr<Image> filterSceneImageFloat;

 private:
  platform::PlatformRectangle area(const std::optional<Rectangle>& rect) const;
  void markWritten();

  bool premultiplied_ = true;
};

}  // namespace orvane
