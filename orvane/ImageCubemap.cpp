/*
 * Builds a cube-map image: the constructor allocates six empty faces on one cube texture, gives
 * each face its own Scene render target, then configures the face cameras in initCameras, which
 * points every face scene at the shared backgroundColor.
 */
#include "orvane/ImageCubemap.h"

#include <cmath>

#include "orvane/Scene.h"
#include "orvane/platform/GL.h"

namespace orvane {

using platform::gles;

const std::array<Vector3, 6> ImageCubemap::lookatDirections{Vector3(1, 0, 0),  Vector3(-1, 0, 0), Vector3(0, 1, 0),
                                                            Vector3(0, -1, 0), Vector3(0, 0, 1),  Vector3(0, 0, -1)};

ImageCubemap::ImageCubemap(double width, double height, std::uint32_t color)
    : backgroundColor(std::make_shared<Color>(0xFF000000u)) {
  // Starts as opaque black, then takes the requested colour.
  backgroundColor->set_hex(color);
  imageLoaded = true;
  isCubemap = true;
  textureLocation = platform::GLObject::shared(platform::GLObject::Kind::Texture);
  gles.BindTexture(GL_TEXTURE_CUBE_MAP, textureLocation->id());
  auto faceWidth = static_cast<std::int32_t>(std::floor(width));
  auto faceHeight = static_cast<std::int32_t>(std::floor(height));
  for (GLenum face = 0; face < 6; ++face) {
    gles.TexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA, faceWidth, faceHeight, 0, GL_RGBA,
                    GL_UNSIGNED_BYTE, nullptr);
  }
  for (std::int32_t face = 0; face < 6; ++face) {
    // Each scene first gets its own Color; initCameras replaces it with the shared one.
    auto scene = std::make_shared<Scene>(faceWidth, faceHeight, std::nullopt, std::make_shared<Color>(color));
    scenes.push_back(scene);
    scene->setupCubemap(*this, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face);
  }
  gles.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gles.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  // Runs after all six scenes exist, since it walks the scenes list.
  initCameras();
}

ImageCubemap::~ImageCubemap() {
  // The face scenes point back at this cube map; they go first.
  scenes.clear();
}

void ImageCubemap::initCameras() {
  for (std::size_t face = 0; face < scenes.size(); ++face) {
    Scene& scene = *scenes[face];
    scene.camera->setPerspectiveMatrix(90);
    scene.backgroundColor = backgroundColor;
    // Negating the first projection value mirrors the face's image left to right.
    scene.camera->projectionMatrix.values[0] *= -1;
    scene.camera->setPosition(0, 0, 0);
    scene.camera->lookAt(lookatDirections[face], 0);
    // Runs once per face and moves every camera in the list to position each time, after the
    // current face has looked along its axis from the origin.
    setPosition(position.x, position.y, position.z);
    scene.set_isBackFace(false);
  }
}

void ImageCubemap::setPosition(double x, double y, double z) {
  for (auto& scene : scenes) scene->camera->setPosition(x, y, z);
}

}  // namespace orvane
