#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "orvane/pieces/Attrib.h"

namespace orvane {

// The geometry of one drawable: positions (three values a vertex), optional
// texture coordinates (two), optional normals (three) and an optional index
// list (three a triangle). The flags, not the presence of an attribute,
// decide what is drawn: an attribute outlives a `set` that clears its flag
// and is reused by the next setter.
class Mesh {
 public:
  using Floats = pieces::Floats;
  using FloatsRef = pieces::FloatsRef;

  explicit Mesh(FloatsRef vertices, FloatsRef indices = nullptr, FloatsRef uvs = nullptr, FloatsRef normals = nullptr);
  explicit Mesh(Floats vertices, std::optional<Floats> indices = std::nullopt, std::optional<Floats> uvs = std::nullopt,
                std::optional<Floats> normals = std::nullopt);

  // A null array is "not given".
  void set(FloatsRef vertices, FloatsRef indices = nullptr, FloatsRef uvs = nullptr, FloatsRef normals = nullptr);
  const FloatsRef& setVertices(FloatsRef vertices);
  const FloatsRef& setUVs(FloatsRef uvs);
  const FloatsRef& setNormals(FloatsRef normals);
  // Only on an indexed mesh; otherwise logged and null.
  FloatsRef setIndices(FloatsRef indices);

  const FloatsRef& getVertices() const { return vertices->value; }
  // Null when the mesh never had uvs (or normals).
  FloatsRef getUVs() const { return uvs ? uvs->value : nullptr; }
  FloatsRef getNormals() const { return normals ? normals->value : nullptr; }

  std::int32_t numVertices() const { return static_cast<std::int32_t>(vertices->value->size() / 3); }
  std::int32_t numIndices() const { return indices ? static_cast<std::int32_t>(indices->value->size()) : 0; }

  // Flat normals, one per triangle, repeated for its three vertices.
  FloatsRef generateNormals();
  // Merges identical vertices (position and uv) and draws from an index list.
  Mesh& toIndexed();

  std::shared_ptr<pieces::Attrib> vertices;
  std::shared_ptr<pieces::Attrib> uvs;
  bool hasUVs = false;
  std::shared_ptr<pieces::Attrib> indices;
  bool isIndexed = false;
  std::shared_ptr<pieces::Attrib> normals;
  bool hasNormals = false;
};

}  // namespace orvane
