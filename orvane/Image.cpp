/*
 * Keeps an Image's pixel copy and GL texture in step through two flags: dirtyBuffer marks pixels
 * newer than the texture and is cleared by the upload in updateTextureBuffer, while imageLoaded
 * false marks a texture newer than the pixels, read back by updateImageIfNotLoaded before pixel
 * access. The pixel writers set both dirty flags through markWritten, and fromData, fromGLTexture
 * and fromScene choose which side is current. clone copies the pixel buffer or draws the image
 * through a temporary Scene, and getWhitePixel keeps one shared image until the GL context
 * unloads.
 */
#include "orvane/Image.h"

#include <cmath>

#include "orvane/Entity.h"
#include "orvane/Geom.h"
#include "orvane/Renderer.h"
#include "orvane/Scene.h"
#include "orvane/platform/GL.h"
#include "orvane/shader/BasicTexture.h"

namespace orvane {

using platform::gles;
using platform::GLObject;
using platform::PixelBuffer;

Image::Image(double width, double height, std::uint32_t color, bool smooth) {
  // The test is on the raw width: width 0 returns with no buffer, size 0 and imageLoaded false,
  // while a zero height alone goes on.
  if (width == 0) return;
  smoothing = smooth;
  setDimensions(static_cast<std::uint32_t>(std::trunc(std::fabs(width))),
                static_cast<std::uint32_t>(std::trunc(std::fabs(height))));
  // this-> reads the members just set by setDimensions, since the parameters shadow them.
  data = std::make_shared<PixelBuffer>(this->width, this->height, false);
  if (color != 0) {
    data->fillRect(*platformRectangle, color);
    dirtyBuffer = true;
    dirtyRender = true;
  }
  imageLoaded = true;
}

bool Image::set_premultiplied(bool value) {
  if (data) data->setPremultiplied(value);
  premultiplied_ = value;
  return value;
}

void Image::setDimensions(std::uint32_t newWidth, std::uint32_t newHeight) {
  // An unchanged size returns without touching the rectangles or dirty flags.
  if (newWidth == width && newHeight == height) return;
  width = newWidth;
  height = newHeight;
  rectangle = Rectangle(0, 0, width, height);
  platformRectangle = rectangle->toPlatformRectangle();
  filterEntityNeedsResize = true;
  dirtyBuffer = true;
}

Image& Image::fromData(std::shared_ptr<PixelBuffer> image, platform::GLTexture texture) {
  data = std::move(image);
  dirtyRender = true;
  if (data) setDimensions(data->width(), data->height());
  // A texture supplied with the pixels is taken to match them, so no upload is scheduled; without
  // one the pixels are uploaded at the next updateTextureBuffer.
  if (texture) {
    textureLocation = std::move(texture);
  } else {
    dirtyBuffer = true;
  }
  imageLoaded = true;
  return *this;
}

Image& Image::fromGLTexture(std::int32_t newWidth, std::int32_t newHeight, platform::GLTexture texture) {
  setDimensions(static_cast<std::uint32_t>(std::max(newWidth, 0)), static_cast<std::uint32_t>(std::max(newHeight, 0)));
  textureLocation = std::move(texture);
  // The texture is now the current side: pixel access reads it back first, and the cleared
  // dirtyBuffer keeps updateTextureBuffer from overwriting the shared texture.
  imageLoaded = false;
  dirtyBuffer = false;
  return *this;
}

Image& Image::fromScene(Scene& scene) {
  const platform::GLTexture& texture = scene.get_glTexture();
  return fromGLTexture(scene.get_width(), scene.get_height(), texture);
}

std::uint32_t Image::getTextureBuffer() {
  updateTextureBuffer();
  return platform::glName(textureLocation);
}

void Image::updateTextureBuffer() {
  if (!dirtyBuffer) return;
  dirtyBuffer = false;
  if (data) data->setPremultiplied(premultiplied_);
  // Uploading binds a texture on the active unit behind the renderer's back.
  Renderer::forgetTextures();
  // With no pixels, TexImage2D gets null and only allocates w × h storage.
  const void* pixels = data && !data->rgba().empty() ? data->rgba().data() : nullptr;
  auto w = static_cast<GLsizei>(width), h = static_cast<GLsizei>(height);
  // An existing texture keeps its wrap and filter parameters; only level 0 is re-specified.
  if (textureLocation) {
    gles.BindTexture(GL_TEXTURE_2D, textureLocation->id());
    gles.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return;
  }
  textureLocation = GLObject::shared(GLObject::Kind::Texture);
  gles.BindTexture(GL_TEXTURE_2D, textureLocation->id());
  gles.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gles.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  GLint filter = smoothing ? GL_LINEAR : GL_NEAREST;
  gles.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  gles.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  // A shader-pass texture gets 32-bit float storage and no pixel data.
  if (isShaderPass) {
    gles.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, w, h, 0, GL_RGBA, GL_FLOAT, nullptr);
  } else {
    gles.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }
}

Image& Image::updateImageFromTexture() {
  // A zero-sized image gives an empty vector, and the ReadPixels call below is skipped.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 4, 0);
  {
    // Scoped so the temporary framebuffer is deleted before the current target is rebound.
    GLObject framebuffer(GLObject::Kind::Framebuffer);
    gles.BindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
    gles.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, platform::glName(textureLocation),
                              0);
    if (!bytes.empty()) {
      gles.ReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE,
                      bytes.data());
    }
  }
  // Deleting the bound framebuffer left the window's bound; later draws
  // into the renderer's current target must still land there.
  Renderer::rebindCurrentTarget();
  data = std::make_shared<PixelBuffer>(width, height, std::move(bytes), premultiplied_);
  dirtyRender = true;
  setDimensions(data->width(), data->height());
  // Set explicitly, since setDimensions skips its body when the size is unchanged; the next bind
  // re-uploads what was read.
  dirtyBuffer = true;
  imageLoaded = true;
  return *this;
}

void Image::updateImageIfNotLoaded() {
  if (!imageLoaded && textureLocation) updateImageFromTexture();
}

platform::PlatformRectangle Image::area(const std::optional<Rectangle>& rect) const {
  if (rect) return rect->toPlatformRectangle();
  return {0, 0, static_cast<double>(width), static_cast<double>(height)};
}

void Image::markWritten() {
  dirtyBuffer = true;
  dirtyRender = true;
}

std::uint32_t Image::getPixel(double x, double y) {
  updateImageIfNotLoaded();
  if (!data || !std::isfinite(x) || !std::isfinite(y)) return 0;
  double fx = std::floor(x), fy = std::floor(y);
  // Coordinates are floored first: x = −0.2 becomes −1 and reads 0, while x = width − 0.5 reads
  // the last column; the alpha byte is then masked off.
  if (fx < 0 || fy < 0 || fx >= width || fy >= height) return 0;
  return data->getPixel32(static_cast<std::int64_t>(fx), static_cast<std::int64_t>(fy)) & 0x00FFFFFFu;
}

Image& Image::setPixel(std::int32_t x, std::int32_t y, std::uint32_t color, bool withAlpha) {
  updateImageIfNotLoaded();
  // Without a pixel copy nothing is written, yet both dirty flags are still set.
  if (data) data->setPixel32(x, y, color, withAlpha);
  markWritten();
  return *this;
}

std::vector<std::uint8_t> Image::getPixels(std::optional<Rectangle> rect) {
  updateImageIfNotLoaded();
  if (!data) return {};
  return data->getPixels(area(rect));
}

Image& Image::setPixels(std::span<const std::uint8_t> bytes, std::optional<Rectangle> rect) {
  // A view of a texture has no pixel copy to write into yet: the written
  // block becomes the copy (the rest transparent), without a read-back.
  if (!data) {
    data = std::make_shared<PixelBuffer>(width, height, false);
    // Marking it loaded stops a later read-back from replacing the written pixels.
    imageLoaded = true;
  }
  data->setPixels(area(rect), bytes);
  markWritten();
  return *this;
}

Image& Image::fillRect(std::optional<Rectangle> rect, std::uint32_t color, bool withAlpha) {
  updateImageIfNotLoaded();
  // Without alpha the colour is made opaque: 0x123456 becomes 0xFF123456.
  if (!withAlpha) color |= 0xFF000000u;
  if (data) data->fillRect(area(rect), color);
  markWritten();
  return *this;
}

std::shared_ptr<Entity> Image::toEntity(std::optional<Rectangle> rect, bool centred, bool flip) {
  Rectangle r = rect ? *rect : Rectangle(0, 0, width, height);
  auto entity = std::make_shared<Entity>(std::vector<std::string>{}, Geom::createQuad(r.get_width(), r.get_height()),
                                         shader::BasicTexture::getShader(shader::BlendMode::NORMAL));
  entity->setTextureBuffer("texture", shared_from_this());
  // Flipped, the clip starts at the rectangle's bottom edge and runs up.
  double y = flip ? r.y + r.get_height() : r.y;
  double h = flip ? -r.get_height() : r.get_height();
  pieces::Floats clip;
  clip.reserve(24);
  // Each of the six vertices gets the same x, y, width, height clip, 24 values; flipped, rectangle
  // (0, 10, 32, 16) gives y 26 and height −16.
  for (int vertex = 0; vertex < 6; ++vertex) clip.insert(clip.end(), {r.x, y, r.get_width(), h});
  entity->setAttrib("texClip", std::move(clip));
  entity->setUniform("texSize", {static_cast<double>(width), static_cast<double>(height)});
  // createQuad centres the quad on the origin; shifting by half its size puts its corner (−w/2,
  // −h/2) there instead.
  if (!centred) entity->transform.translate(r.get_width() * 0.5, r.get_height() * 0.5);
  return entity;
}

std::shared_ptr<Image> Image::clone(bool drawUnflipped, std::shared_ptr<Image> target) {
  if (!target) target = std::make_shared<Image>();
  // Pixel path: copies the buffer; with no buffer either, the target comes back unchanged.
  if (!textureLocation && !drawUnflipped) {
    if (data) target->fromData(std::make_shared<PixelBuffer>(*data));
    return target;
  }
  // Uploads the pixels first so the scene has a texture to draw.
  if (!textureLocation) updateTextureBuffer();
  {
    // The copy is drawn through a render target of its own. The target
    // image keeps the colour texture; the framebuffer and depth buffer go
    // with the scene at the end of this block.
    Scene scene(1, 1, CameraType::ORTHOGRAPHIC, std::make_shared<Color>(0u));
    scene.setup2D(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), std::make_shared<Color>(0u));
    target->setDimensions(width, height);
    target->textureLocation = scene.get_glTexture();
    // The target becomes a view of the scene's colour texture, read back on its first pixel access
    // and never uploaded over.
    target->imageLoaded = false;
    target->dirtyBuffer = false;
    if (drawUnflipped) {
      scene.draw2D(shared_from_this());
    } else {
      scene.draw2DFlipped(shared_from_this());
    }
    // Must render before the scene is destroyed at the end of the block.
    scene.render();
  }
  return target;
}

void Image::destroy() {
  // Only the texture reference is dropped; the filter images stay, each destroyed in turn.
  textureLocation.reset();
  for (auto* filter : {&filterSceneImage, &filterSceneImageSecondPass, &filterSceneImageFloat}) {
    if (*filter) (*filter)->destroy();
  }
}

std::shared_ptr<Image> Image::getWhitePixel() {
  // Held through a second pointer so the unload hook can tell whether the
  // holder still exists (the context may outlive it at exit).
  static auto holder = std::make_shared<std::shared_ptr<Image>>();
  std::shared_ptr<Image>& white = *holder;
  if (!white) {
    white = std::make_shared<Image>(1, 1, 0xFFFFFFFFu);
    white->set_premultiplied(true);
    // Its texture belongs to the context; a later one gets a new image.
    std::weak_ptr<std::shared_ptr<Image>> weak = holder;
    platform::GL::onUnload([weak] {
      // Clearing the slot on unload makes the next call build a new white image for the new
      // context.
      if (auto alive = weak.lock()) alive->reset();
    });
  }
  return white;
}

}  // namespace orvane
