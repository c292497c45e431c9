#pragma once

#include <memory>
#include <vector>

#include "orvane/Matrix4.h"
#include "orvane/Mesh.h"
#include "orvane/Rectangle.h"

namespace orvane {

// Quad helpers. A quad is six vertices, two triangles, in the order the quad
// pools' default texture coordinates expect: u grows with x and v with y.
class Geom {
 public:
  Geom() = delete;

  // A width × height rectangle centred on the origin in the z = 0 plane:
  // two triangles with texture coordinates and flat normals (0, 0, −1 for a
  // positive size), optionally with the back face and optionally indexed.
  static std::shared_ptr<Mesh> createQuad(double width = 1, double height = 1, bool doubleSided = false,
                                          bool indexed = false);

  // The 18 position values of `rectangle` transformed by `matrix`, written
  // into elements 0..17 of `target` (grown to 18 if shorter; later elements
  // are left alone). z is always 0: a z translation is dropped. `mirrored`
  // swaps left and right, so the default texture coordinates show the image
  // flipped.
  static std::vector<double>& quadMatrixHelper(const Rectangle& rectangle, const Matrix4& matrix, bool mirrored,
                                               std::vector<double>& target);
  static std::vector<double> quadMatrixHelper(const Rectangle& rectangle, const Matrix4& matrix,
                                              bool mirrored = false) {
    std::vector<double> target;
    quadMatrixHelper(rectangle, matrix, mirrored, target);
    return target;
  }
};

}  // namespace orvane
