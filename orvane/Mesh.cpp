/*
 * Keeps a mesh's attributes as shared Attrib objects, each created on first use and afterwards
 * only given new value arrays, with flags recording which ones the mesh currently uses. set clears
 * the flags and calls the setters for the arrays it is given. generateNormals derives one normal
 * per triangle from flat positions. toIndexed folds duplicate vertices into an index list and
 * works only while the mesh is not yet indexed.
 */
#include "orvane/Mesh.h"

#include "orvane/Log.h"
#include "orvane/Vector3.h"

namespace orvane {

using pieces::Attrib;
using pieces::makeFloats;

namespace {
Mesh::FloatsRef optionalFloats(std::optional<Mesh::Floats>& values) {
  // An empty optional becomes null, which set reads as "not given"; a present one has its contents
  // moved into a new shared array.
  return values ? makeFloats(std::move(*values)) : nullptr;
}
}  // namespace

Mesh::Mesh(FloatsRef vertexValues, FloatsRef indexValues, FloatsRef uvValues, FloatsRef normalValues) {
  set(std::move(vertexValues), std::move(indexValues), std::move(uvValues), std::move(normalValues));
}

Mesh::Mesh(Floats vertexValues, std::optional<Floats> indexValues, std::optional<Floats> uvValues,
           std::optional<Floats> normalValues)
    : Mesh(makeFloats(std::move(vertexValues)), optionalFloats(indexValues), optionalFloats(uvValues),
           optionalFloats(normalValues)) {}

void Mesh::set(FloatsRef vertexValues, FloatsRef indexValues, FloatsRef uvValues, FloatsRef normalValues) {
  // The flags are cleared first so that an attribute left over from an earlier set, whose array is
  // not given this time, stops counting.
  hasNormals = false;
  hasUVs = false;
  isIndexed = false;
  setVertices(std::move(vertexValues));
  if (indexValues) {
    // The flag is set before setIndices because setIndices refuses an unindexed mesh.
    isIndexed = true;
    setIndices(std::move(indexValues));
  }
  if (uvValues) setUVs(std::move(uvValues));
  if (normalValues) setNormals(std::move(normalValues));
}

const Mesh::FloatsRef& Mesh::setVertices(FloatsRef values) {
  // The Attrib is created once and kept; later calls only replace its value, so any holder of the
  // Attrib sees the new array.
  if (!vertices) vertices = std::make_shared<Attrib>("vertex", "float3");
  vertices->setValue(std::move(values));
  return vertices->value;
}

const Mesh::FloatsRef& Mesh::setUVs(FloatsRef values) {
  hasUVs = true;
  if (!uvs) uvs = std::make_shared<Attrib>("uv", "float2");
  uvs->setValue(std::move(values));
  return uvs->value;
}

const Mesh::FloatsRef& Mesh::setNormals(FloatsRef values) {
  hasNormals = true;
  if (!normals) normals = std::make_shared<Attrib>("normal", "float3");
  normals->setValue(std::move(values));
  return normals->value;
}

Mesh::FloatsRef Mesh::setIndices(FloatsRef values) {
  if (!isIndexed) {
    ORVANE_LOG("Error: Mesh is not indexed.");
    return nullptr;
  }
  if (!indices) indices = std::make_shared<Attrib>("~index", "uint3");
  indices->setValue(std::move(values));
  return indices->value;
}

Mesh::FloatsRef Mesh::generateNormals() {
  if (isIndexed) {
    ORVANE_LOG("Cannot generate normals on indexed mesh.");
    return getNormals();
  }
  const Floats& v = *vertices->value;
  // Each triangle takes nine values. Integer division drops a trailing partial triangle: 4
  // vertices give one triangle, and the fourth vertex is ignored.
  std::size_t triangles = static_cast<std::size_t>(numVertices() / 3);
  auto result = makeFloats();
  result->reserve(triangles * 9);
  for (std::size_t t = 0; t < triangles; ++t) {
    std::size_t p = t * 9;
    Vector3 first(v[p], v[p + 1], v[p + 2]);
    Vector3 second(v[p + 3], v[p + 4], v[p + 5]);
    Vector3 third(v[p + 6], v[p + 7], v[p + 8]);
    // The face normal comes from the two edges that leave the first corner; the order of the
    // corners decides which way it points.
    Vector3 normal = Vector3::cross(second.subtract(first), third.subtract(first));
    normal.normalize();
    for (int corner = 0; corner < 3; ++corner) {
      result->push_back(normal.x);
      result->push_back(normal.y);
      result->push_back(normal.z);
    }
  }
  setNormals(result);
  return result;
}

Mesh& Mesh::toIndexed() {
  if (isIndexed) {
    ORVANE_LOG("Warning: Mesh is already indexed.");
    return *this;
  }
  const Floats& positions = *vertices->value;
  const Floats* uvValues = hasUVs ? uvs->value.get() : nullptr;
  auto newPositions = makeFloats();
  auto newUVs = makeFloats();
  auto newIndices = makeFloats();
  std::size_t count = static_cast<std::size_t>(numVertices());
  for (std::size_t i = 0; i < count; ++i) {
    const double* p = &positions[i * 3];
    // found starts at the count of unique vertices. That value means "not found" and is also the
    // index the vertex gets when it is appended.
    std::size_t found = newPositions->size() / 3;
    for (std::size_t j = 0; j < newPositions->size() / 3; ++j) {
      const double* q = &(*newPositions)[j * 3];
      if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) continue;
      // Positions must match exactly, and so must uvs when the mesh has them, so a vertex with the
      // same position but another uv gets its own entry. The search is linear over the unique
      // vertices, so the cost grows with the square of the vertex count.
      if (uvValues && ((*uvValues)[i * 2] != (*newUVs)[j * 2] || (*uvValues)[i * 2 + 1] != (*newUVs)[j * 2 + 1])) {
        continue;
      }
      found = j;
      break;
    }
    if (found == newPositions->size() / 3) {
      newPositions->insert(newPositions->end(), p, p + 3);
      if (uvValues) {
        newUVs->push_back((*uvValues)[i * 2]);
        newUVs->push_back((*uvValues)[i * 2 + 1]);
      }
    }
    // For example, vertices v0 v1 v2 v2 v1 v3 give four positions and the indices 0 1 2 2 1 3.
    newIndices->push_back(static_cast<double>(found));
  }
  // Set before setIndices, which refuses otherwise. The old arrays are replaced only after the
  // loop, since positions and uvValues point into them.
  isIndexed = true;
  setIndices(newIndices);
  setVertices(newPositions);
  if (uvValues) setUVs(newUVs);
  return *this;
}

}  // namespace orvane
