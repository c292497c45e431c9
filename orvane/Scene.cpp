/*
 * Implements a render target. `draw` inserts entities into a sorted queue, and `flush` clears the
 * target if asked, hands the queue to the renderer and then empties it. Dimensions decide how the
 * target is built: the window scene follows the window and is activated at once, while other
 * scenes set `firstActivation` so the renderer rebuilds their framebuffer on the next activation.
 * `toImage` and `get_image` read pixels back from the bound target into an image, and the main
 * scene keeps the window scene at its size.
 */
#include "orvane/Scene.h"

#include <cmath>

#include "orvane/Image.h"
#include "orvane/ImageCubemap.h"
#include "orvane/Renderer.h"
#include "orvane/RunningApplication.h"
#include "orvane/Sort.h"
#include "orvane/platform/GL.h"
#include "orvane/platform/PixelBuffer.h"
#include "orvane/platform/Window.h"

namespace orvane {

using platform::gles;

Scene::Scene(std::int32_t width, std::int32_t height, std::optional<CameraType> cameraType,
             std::shared_ptr<Color> background)
    : backgroundColor(background ? std::move(background) : std::make_shared<Color>(0xFF000000u)),
      camera(std::make_shared<Camera>(cameraType == CameraType::PERSPECTIVE ? CameraType::PERSPECTIVE
                                                                            : CameraType::ORTHOGRAPHIC)) {
  setDimensions(width, height);
}

Scene::~Scene() { Renderer::forgetScene(this); }

Scene& Scene::setup2D(std::int32_t width, std::int32_t height, std::shared_ptr<Color> background) {
  backgroundColor = background ? std::move(background) : std::make_shared<Color>(0xFF000000u);
  camera->setOrthographicMatrix(height);
  setDimensions(width, height);
  camera->setPosition(width * 0.5, height * 0.5, -1);
  camera->setRotation(0, 0, 0);
  return *this;
}

void Scene::setDimensions(std::int32_t width, std::int32_t height, bool force) {
  if (!force && width == width_ && height == height_) return;
  if (isInternalScene()) {
    platform::Window* window = RunningApplication::window();
    std::int64_t windowWidth = window ? window->width() : 0;
    std::int64_t windowHeight = window ? window->height() : 0;
    // A non-positive side is derived from the window's shape. Example: width 0 and height 240 in
    // an 800×600 window give width trunc(800 × 240 / 600) = 320; if both are non-positive, the
    // window's own size is taken.
    if (width <= 0 && height <= 0) {
      width = static_cast<std::int32_t>(windowWidth);
      height = static_cast<std::int32_t>(windowHeight);
    } else if (width <= 0 && windowHeight > 0) {
      width = static_cast<std::int32_t>(std::trunc(static_cast<double>(windowWidth * height) / windowHeight));
    } else if (height <= 0 && windowWidth > 0) {
      height = static_cast<std::int32_t>(std::trunc(static_cast<double>(windowHeight * width) / windowWidth));
    }
    width_ = width;
    height_ = height;
    camera->resize(width, height);
    camera->setPosition(width * 0.5, height * 0.5, -1);
    camera->setRotation(0, 0, 0);
    if (window) window->resize(width, height);
    // Forced because the window scene may already be current, and its viewport and clear colour
    // must follow the new size.
    Renderer::activate(*this, true);
    return;
  }
  if (isMainScene()) {
    // Forced, so the window scene updates even when its stored size already matches.
    if (Scene* windowScene = RunningApplication::internalScene()) windowScene->setDimensions(width, height, true);
  }
  width_ = width;
  height_ = height;
  camera->resize(width, height);
  // The helper entities' cameras are resized and recentred so that they keep matching the new
  // size.
  for (Entity* entity : {draw2DEntity.get(), fillRectEntity.get()}) {
    if (!entity || !entity->camera) continue;
    entity->camera->resize(width, height);
    entity->camera->setPosition(width * 0.5, height * 0.5, -1);
    entity->camera->setRotation(0, 0, 0);
  }
  // The framebuffer is rebuilt on the next activation.
  firstActivation = true;
}

void Scene::setupCubemap(ImageCubemap& target, std::int32_t side) {
  cubemap = &target;
  cubemapSide = side;
  // Clearing goes through Renderer::activate, so the target is bound, and built if still pending,
  // before the clear.
  Renderer::clear(*this);
}

Scene& Scene::clear() {
  renderQueue.clear();
  // The GL clear waits for the next flush; only the queue is emptied now.
  toClear = true;
  isDirty = true;
  isImageDirty = true;
  return *this;
}

void Scene::draw(std::shared_ptr<Entity> entity, bool renderNow) {
  if (!entity) return;
  // Kept in the order of Entity::entitySortFunction as entities arrive, so `flush` draws the queue
  // as it stands.
  Sort::insert(
      renderQueue, std::move(entity),
      [](const std::shared_ptr<Entity>& a, const std::shared_ptr<Entity>& b) {
        return Entity::entitySortFunction(*a, *b);
      },
      true);
  isImageDirty = true;
  isDirty = true;
  if (renderNow) flush();
}

void Scene::flush() {
  if (!isDirty) return;
  if (toClear) {
    Renderer::clear(*this);
    toClear = false;
  }
  Renderer::render(*this, renderQueue);
  renderQueue.clear();
  isDirty = false;
}

Scene& Scene::render() {
  flush();
  return *this;
}

std::shared_ptr<Image> Scene::toImage(std::optional<Rectangle> rectangle) {
  flush();
  // Forced, since reading pixels needs this scene's target bound, whatever was current before.
  Renderer::activate(*this, true);
  Rectangle full(0, 0, width_, height_);
  Rectangle area = full;
  bool whole = true;
  if (rectangle) {
    area = full.intersection(*rectangle);
    whole = area.x == 0 && area.y == 0 && area.get_width() == width_ && area.get_height() == height_;
  }
  // GL counts rows from the bottom. Example: height 100 with an area at y 10 and 20 high gives a
  // read from row 70.
  double y = height_ - area.get_height() - area.y;
  auto w = static_cast<std::uint32_t>(std::max(0.0, std::floor(area.get_width())));
  auto h = static_cast<std::uint32_t>(std::max(0.0, std::floor(area.get_height())));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w) * h * 4, 0);
  if (w > 0 && h > 0) {
    gles.ReadPixels(static_cast<GLint>(std::floor(area.x)), static_cast<GLint>(std::floor(y)), static_cast<GLsizei>(w),
                    static_cast<GLsizei>(h), GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  }
  std::shared_ptr<Image> result;
  // Only a full-size read refreshes the cached image and clears isImageDirty; a partial read gets
  // an image of its own.
  if (whole) {
    if (!image_) image_ = std::make_shared<Image>();
    result = image_;
    isImageDirty = false;
  } else {
    result = std::make_shared<Image>();
  }
  result->fromData(std::make_shared<platform::PixelBuffer>(w, h, std::move(bytes), true));
  return result;
}

bool Scene::isInternalScene() const { return RunningApplication::internalScene() == this; }

bool Scene::isMainScene() const { return RunningApplication::scene() == this; }

const platform::GLTexture& Scene::get_glTexture() {
  // The colour texture exists only once activation has built it.
  if (!glTexture_) Renderer::activate(*this);
  return glTexture_;
}

const platform::GLTexture& Scene::set_glTexture(platform::GLTexture texture) {
  // Re-attaches only when replacing an existing texture; binding this scene's framebuffer for that
  // is why the current target is restored afterwards.
  if (glTexture_) {
    gles.BindFramebuffer(GL_FRAMEBUFFER, glFrameBuffer.id());
    gles.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, platform::glName(texture), 0);
    // Draws into the current target must not land here.
    if (Renderer::currentScene != this) Renderer::rebindCurrentTarget();
  }
  glTexture_ = std::move(texture);
  return glTexture_;
}

bool Scene::set_isBackFace(bool value) {
  isBackFace_ = value;
  // Only the bound scene pushes culling to GL; any other scene has its setting applied by
  // initialize when it is activated.
  if (Renderer::currentScene == this) Renderer::setCulling(cull, value);
  return value;
}

std::shared_ptr<Image> Scene::get_image() {
  if (isImageDirty || !image_) toImage();
  return image_;
}

std::shared_ptr<Camera> Scene::makePixelCamera() const {
  auto pixels = std::make_shared<Camera>(CameraType::ORTHOGRAPHIC);
  pixels->resize(width_, height_);
  pixels->setPosition(width_ * 0.5, height_ * 0.5, -1);
  pixels->setRotation(0, 0, 0);
  return pixels;
}

}  // namespace orvane
