// The immediate 2D helpers of Scene: each draws through one entity the scene
// keeps for it and renders the queue at once.
#include <array>

#include "orvane/Geom.h"
#include "orvane/Image.h"
#include "orvane/Log.h"
#include "orvane/Scene.h"
#include "orvane/platform/GL.h"
#include "orvane/shader/BasicColor.h"
#include "orvane/shader/BasicTexture.h"

namespace orvane {

using shader::BlendMode;

std::optional<std::vector<std::int32_t>> Scene::replaceBlendFunc;

namespace {

// Replaces the attribute's values in place (the array keeps its identity).
void setClip(Entity& entity, const std::array<double, 4>& clip) {
  std::shared_ptr<pieces::Attrib> existing = entity.getAttrib("texClip");
  pieces::FloatsRef values = existing ? existing->value : pieces::makeFloats();
  values->resize(24);
  for (std::size_t i = 0; i < 24; ++i) (*values)[i] = clip[i % 4];
  entity.setAttrib("texClip", values);
}

std::array<double, 4> channels(const std::optional<Color>& color, double fallback) {
  return color ? color->toFloatArray() : std::array<double, 4>{fallback, fallback, fallback, fallback};
}

}  // namespace

void Scene::draw2D(const std::shared_ptr<Image>& image, const Draw2DOptions& options) {
  if (!image) {
    ORVANE_LOG("Warning: Attempted to draw null Image to scene");
    return;
  }
  Rectangle clip = options.clip ? *options.clip : Rectangle(0, 0, image->width, image->height);
  const Point& position = options.position;
  double scale = options.scale;
  double width = scale * clip.get_width(), height = scale * clip.get_height();
  if (position.x >= width_ || position.y >= height_ || width + position.x <= 0 || height + position.y <= 0) return;

  auto program = shader::BasicTexture::getShader(options.blendMode);
  if (!draw2DEntity) {
    draw2DEntity = std::make_shared<Entity>(std::vector<std::string>{}, Geom::createQuad(), program);
    draw2DEntity->camera = makePixelCamera();
  } else if (program->id != draw2DEntity->shaderProgram->id) {
    draw2DEntity->shaderProgram = program;
  }
  Entity& entity = *draw2DEntity;
  entity.useCamera = !options.useSceneCamera;
  entity.setTextureBuffer("texture", image);
  if (options.flipY) {
    setClip(entity, {clip.x, clip.y + clip.get_height(), clip.get_width(), -clip.get_height()});
  } else {
    setClip(entity, {clip.x, clip.y, clip.get_width(), clip.get_height()});
  }
  entity.setUniform("texSize", {static_cast<double>(image->width), static_cast<double>(image->height)});
  entity.setUniform("color", channels(options.color, 1));
  entity.setUniform("colorOffset", channels(options.colorOffset, 0));

  entity.transform.reset().scale(width, height);
  if (options.rotation != 0) {
    Vector3 axis(0, 0, 1);
    entity.transform.rotate(options.rotation, axis);
  }
  entity.transform.translate(width * 0.5, height * 0.5).translate(position.x, position.y, options.z);

  if (options.blendMode != BlendMode::NORMAL && options.blendMode != BlendMode::ADD) {
    // The background is sampled where the quad lies in the target: its
    // top-left corner is at GL row (height − y), and rows run upward. The
    // clip's position in the source image has nothing to do with it.
    entity.setUniform("texClipBG", {position.x, height_ - position.y, width, -height});
    entity.setUniform("texSizeBG", {static_cast<double>(width_), static_cast<double>(height_)});
    entity.setTextureBuffer("background", get_image());
  }
  entity.blendMode = options.blendMode;
  entity.isTransparent = options.transparent;
  draw(draw2DEntity, true);
}

void Scene::draw2DFlipped(const std::shared_ptr<Image>& image, Draw2DOptions options) {
  options.flipY = true;
  draw2D(image, options);
}

void Scene::fillRect(std::optional<Rectangle> rect, const Color& color, double z, bool replace) {
  if (!fillRectEntity) {
    fillRectEntity = std::make_shared<Entity>(std::vector<std::string>{}, Geom::createQuad(1, 1, false, false),
                                              shader::BasicColor::getShader());
    fillRectEntity->isTransparent = true;
    fillRectEntity->camera = makePixelCamera();
    fillRectEntity->useCamera = true;
  }
  Entity& entity = *fillRectEntity;
  Rectangle area = rect ? *rect : Rectangle(0, 0, width_, height_);
  // Targets hold premultiplied colour, and the rectangle is blended (or
  // written) as such: a straight translucent colour would come out too
  // bright.
  auto c = color.toFloatArray();
  entity.setUniform("color", {c[0] * c[3], c[1] * c[3], c[2] * c[3], c[3]});
  entity.transform.reset().translate(0.5, 0.5).scale(area.get_width(), area.get_height()).translate(area.x, area.y, z);
  if (replace) {
    if (!replaceBlendFunc) replaceBlendFunc = std::vector<std::int32_t>{GL_ONE, GL_ZERO, GL_ONE, GL_ZERO};
    entity.customBlendFunc = replaceBlendFunc;
  } else {
    entity.customBlendFunc.reset();
  }
  draw(fillRectEntity, true);
}

}  // namespace orvane
