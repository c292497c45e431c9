#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "orvane/Color.h"
#include "orvane/Image.h"
#include "orvane/Vector3.h"

namespace orvane {

class Scene;

// An image whose texture is a cube map that is rendered into, never
// uploaded: six render targets, one per face, each with a 90-degree
// perspective camera looking out of a common centre. Draw into the face
// scenes and render them; then bind the cube map like any other image.
class ImageCubemap : public Image {
 public:
  // The viewing direction of face i, in GL's face order (+X, −X, +Y, −Y, +Z, −Z).
  static const std::array<Vector3, 6> lookatDirections;

  explicit ImageCubemap(double width = 0, double height = 0, std::uint32_t backgroundColor = 0xFF000000u);
  ~ImageCubemap() override;

  // (Re)configures the six face cameras: mirrored left to right, looking
  // along their axis from `position`, culling front faces.
  void initCameras();
  // Moves the six cameras; `position` is left as it is.
  void setPosition(double x = 0, double y = 0, double z = 0);
  // A cube map has no pixel copy: nothing is uploaded.
  void updateTextureBuffer() override { dirtyBuffer = false; }

  std::vector<std::shared_ptr<Scene>> scenes;
  std::shared_ptr<Color> backgroundColor;
  Vector3 position;
};

}  // namespace orvane
