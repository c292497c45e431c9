/*
 * Makes quad geometry as flat six-vertex triangle lists: createQuad builds a Mesh centred on the
 * origin, and quadMatrixHelper writes a transformed rectangle's positions into a caller's array.
 */
#include "orvane/Geom.h"

#include <array>

#include "orvane/Vector3.h"

namespace orvane {

std::shared_ptr<Mesh> Geom::createQuad(double width, double height, bool doubleSided, bool indexed) {
  double w = width * 0.5, h = height * 0.5;
  // Two triangles, (−w,−h)(−w,h)(w,−h) and (w,−h)(−w,h)(w,h), three values a vertex; width 2 and
  // height 4 span (−1,−2) to (1,2).
  Mesh::Floats positions{-w, -h, 0, -w, h, 0, w, -h, 0, w, -h, 0, -w, h, 0, w, h, 0};
  Mesh::Floats uvs{0, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 1};
  if (doubleSided) {
    // The back face repeats each corner with its front texture coordinate but in reversed vertex
    // order, so its triangles face the other way.
    positions.insert(positions.end(), {w, -h, 0, w, h, 0, -w, -h, 0, -w, -h, 0, w, h, 0, -w, h, 0});
    uvs.insert(uvs.end(), {1, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 1});
  }
  auto mesh = std::make_shared<Mesh>(std::move(positions), std::nullopt, std::move(uvs));
  mesh->generateNormals();
  if (indexed) mesh->toIndexed();
  return mesh;
}

std::vector<double>& Geom::quadMatrixHelper(const Rectangle& rectangle, const Matrix4& matrix, bool mirrored,
                                            std::vector<double>& target) {
  double x = rectangle.x, y = rectangle.y, w = rectangle.get_width(), h = rectangle.get_height();
  std::array<Vector3, 4> corners{Vector3(x, y), Vector3(x + w, y), Vector3(x, y + h), Vector3(x + w, y + h)};
  for (Vector3& corner : corners) matrix.apply(corner);

  // Corners are 0 (x,y), 1 (x+w,y), 2 (x,y+h) and 3 (x+w,y+h); the mirrored order swaps 0 with 1
  // and 2 with 3.
  static constexpr std::array<int, 6> kPlain{0, 2, 1, 1, 2, 3};
  static constexpr std::array<int, 6> kMirrored{1, 3, 0, 0, 3, 2};
  const std::array<int, 6>& order = mirrored ? kMirrored : kPlain;
  if (target.size() < 18) target.resize(18);
  for (std::size_t v = 0; v < 6; ++v) {
    const Vector3& corner = corners[static_cast<std::size_t>(order[v])];
    target[v * 3] = corner.x;
    target[v * 3 + 1] = corner.y;
    // z is written as 0 whatever the matrix produced.
    target[v * 3 + 2] = 0;
  }
  return target;
}

}  // namespace orvane
