#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "orvane/Camera.h"
#include "orvane/CameraType.h"
#include "orvane/Color.h"
#include "orvane/Entity.h"
#include "orvane/Point.h"
#include "orvane/Rectangle.h"
#include "orvane/platform/GLObject.h"
#include "orvane/shader/BlendMode.h"

namespace orvane {

class Image;
class ImageCubemap;

// The arguments of `Scene::draw2D` after the image, with their defaults.
struct Draw2DOptions {
  Point position;                 // top-left corner in target pixels (before rotation)
  std::optional<Rectangle> clip;  // the part of the image; the whole image when absent
  shader::BlendMode blendMode = shader::BlendMode::NORMAL;
  std::optional<Color> color;        // multiplier; (1, 1, 1, 1) when absent
  std::optional<Color> colorOffset;  // added; (0, 0, 0, 0) when absent
  double scale = 1.0;
  bool flipY = false;
  double z = 0;
  bool useSceneCamera = true;  // false: the entity's own fixed pixel camera
  bool transparent = true;
  double rotation = 0;  // radians, about the quad's centre
};

// A render target: an off-screen framebuffer with an RGBA colour texture and
// a 16-bit depth buffer (or one face of a cube map), a camera, a background
// colour and a queue of entities kept sorted and drawn in one pass.
//
// The application's window scene (`Orvane::internalScene`) has no framebuffer
// of its own: it is the window, letter-boxed. Sizing the engine scene
// (`Orvane::scene`) sizes the window scene and the window first.
//
// GL objects are made at the first activation and rebuilt after a size
// change; the scene frees them when it goes.
class Scene {
 public:
  Scene(std::int32_t width, std::int32_t height, std::optional<CameraType> cameraType = std::nullopt,
        std::shared_ptr<Color> backgroundColor = nullptr);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A pixel-space 2D target: one unit a pixel, x right, y down from the
  // top-left corner. The colour is shared with the caller, not copied.
  Scene& setup2D(std::int32_t width, std::int32_t height, std::shared_ptr<Color> backgroundColor);
  Scene& setup2D(std::int32_t width, std::int32_t height, Color backgroundColor) {
    return setup2D(width, height, std::make_shared<Color>(backgroundColor));
  }
  void setDimensions(std::int32_t width, std::int32_t height, bool force = false);
  // Renders into face `side` (GL_TEXTURE_CUBE_MAP_POSITIVE_X + i) of the
  // cube map, which owns this scene; activates and clears it.
  void setupCubemap(ImageCubemap& cubemap, std::int32_t side);

  // Marks the target for clearing and drops the queue.
  Scene& clear();
  void draw(std::shared_ptr<Entity> entity, bool renderNow = false);
  // Clears when marked, draws the queue, empties it.
  Scene& render();
  // Reads pixels back (rows bottom first, as GL gives them). Without a
  // rectangle, or with one covering the target, the cached `image` is
  // refreshed and returned.
  std::shared_ptr<Image> toImage(std::optional<Rectangle> rectangle = std::nullopt);

  bool isInternalScene() const;
  bool isMainScene() const;

  std::int32_t get_width() const { return width_; }
  std::int32_t get_height() const { return height_; }
  // Builds the target first if it has no texture yet.
  const platform::GLTexture& get_glTexture();
  const platform::GLTexture& set_glTexture(platform::GLTexture texture);
  bool get_isBackFace() const { return isBackFace_; }
  bool set_isBackFace(bool value);
  std::shared_ptr<Image> get_image();

  // Immediate 2D drawing: each call queues its entity and renders the whole
  // queue at once.
  void draw2D(const std::shared_ptr<Image>& image, const Draw2DOptions& options = {});
  void draw2DFlipped(const std::shared_ptr<Image>& image, Draw2DOptions options = {});
  // A solid rectangle (the whole target when absent) in target pixels. With
  // `replace` its colour and alpha overwrite the target instead of blending.
  void fillRect(std::optional<Rectangle> rect, const Color& color, double z = 0, bool replace = false);

  // Lets the renderer replace the colour texture at a rebuild.
  void dropColorTexture() { glTexture_.reset(); }

  std::shared_ptr<Color> backgroundColor;
  std::shared_ptr<Camera> camera;
  bool cull = true;
  platform::GLObject glFrameBuffer;
  platform::GLObject glRenderBuffer;
  bool firstActivation = true;
  bool isDirty = true;
  bool toClear = true;
  std::vector<std::shared_ptr<Entity>> renderQueue;
  bool isImageDirty = true;
  ImageCubemap* cubemap = nullptr;
  std::int32_t cubemapSide = 0;
  std::shared_ptr<Entity> draw2DEntity;
  std::shared_ptr<Entity> fillRectEntity;

  // GL_ONE, GL_ZERO, GL_ONE, GL_ZERO: the drawn colour and alpha replace the
  // target's. Made by the first replacing `fillRect`.
  static std::optional<std::vector<std::int32_t>> replaceBlendFunc;

 private:
  // Clears when marked, draws the queue and empties it.
  void flush();
  std::shared_ptr<Camera> makePixelCamera() const;

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  bool isBackFace_ = true;
  platform::GLTexture glTexture_;
  std::shared_ptr<Image> image_;
};

}  // namespace orvane
