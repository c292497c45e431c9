#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvane/Color.h"
#include "orvane/Entity.h"
#include "orvane/Point.h"
#include "orvane/Vector3.h"

namespace orvane {

class Image;

// What to put into one slot of a quad pool. Absent fields keep their
// defaults: see `QuadPoolEntity::addQuad` and `updateQuad`.
struct PoolQuad {
  std::optional<Vector3> position;    // top-left corner and depth
  std::optional<Point> clipPosition;  // source rectangle in texels
  std::optional<Point> clipSize;
  std::optional<Point> quadSize;                    // on-screen size; the clip size when absent
  std::optional<std::span<const double>> vertices;  // 18 values: replaces the computed positions
  std::optional<std::span<const double>> uvs;       // 12 values: replaces the default coordinates
  // Per extra attribute, the quad's values (all six vertices).
  const std::map<std::string, std::vector<double>, std::less<>>* attribValues = nullptr;
};

// Many textured quads in one entity, drawn in one draw call with one texture
// and program. A quad lives in a slot (six vertices, two triangles). Freed
// slots stay in the buffers and are handed out again, lowest first, before
// the buffers grow; a change to one quad marks only that quad's ranges for
// upload.
//
// Colour is pool-wide (the uniforms "color" and "colorOffset" of the default
// shader) or, with a program of the caller's own, per quad through extra
// vertex attributes.
class QuadPoolEntity : public Entity {
 public:
  // Per extra attribute, the values a quad gets (all six vertices).
  using AttribDefaults = std::vector<std::pair<std::string, std::vector<double>>>;
  using AttribValues = std::map<std::string, std::vector<double>, std::less<>>;

  using Quad = PoolQuad;

  // The u, v of the six vertices: u grows with x, v with y.
  static const std::array<double, 12> defaultUVs;

  // Without a program the pool draws with BasicTexture's NORMAL program and
  // colour uniforms; with one, colour is the program's business and the extra
  // attributes (which it must declare) are taken. `blendMode` is not used.
  explicit QuadPoolEntity(std::shared_ptr<Image> texture, std::optional<shader::BlendMode> blendMode = std::nullopt,
                          std::shared_ptr<ShaderProgram> shaderProgram = nullptr,
                          AttribDefaults extraAttribsNamesAndDefaults = {});

  // The lowest free slot when `reuse` and there is one (missing fields keep
  // the slot's previous values), else a new slot at the end.
  std::int32_t addQuad(const Quad& quad = {}, bool reuse = true);
  // Rewrites what is given of a slot. An index past the end appends; a
  // negative one takes the lowest free slot or appends.
  std::int32_t updateQuad(std::int32_t index, const Quad& quad = {});
  // Frees a slot; with `clear` it is also collapsed to nothing.
  void removeQuad(std::int32_t index = 0, bool clear = true);
  // Frees every slot. `discardBuffers` empties the buffers; `zeroVertices`
  // blanks every position. With neither, data stays and slots filled again
  // keep their buffers (see `resetUnusedQuads`).
  void clearPool(bool discardBuffers = false, bool zeroVertices = false);
  // Blanks the free slots that still show their last quad.
  void resetUnusedQuads();
  // The first free slot from `minIndex` followed by `count` − 1 free slots (or
  // the end of the buffers); `size` when none.
  std::int32_t nearestConsecutiveEmpty(std::int32_t count = 2, std::int32_t minIndex = 0) const;

  void setColor(const Color& color);
  void setColorOffset(double r = 0, double g = 0, double b = 0, double a = 0);
  const std::shared_ptr<Image>& get_texture() const { return texture_; }
  // A null image changes nothing.
  const std::shared_ptr<Image>& set_texture(std::shared_ptr<Image> image);
  // Re-applies colour, clip attribute, extra attributes and texture: after
  // construction and whenever the caller has changed the program.
  void updateShaderAttribs();

  // The free slots in ascending order.
  std::vector<std::int32_t> unusedQuads() const;
  bool isUnused(std::int32_t index) const { return flag(index, kUnused); }
  // Free, but still holding (and showing) the last quad drawn there.
  bool isUncleared(std::int32_t index) const { return flag(index, kUncleared); }
  // Texture coordinates supplied by the caller rather than `defaultUVs`.
  bool hasCustomUVs(std::int32_t index) const { return flag(index, kCustomUVs); }
  bool hasCustomAttribValues(std::string_view name, std::int32_t index) const;

  std::int32_t size = 0;
  std::int32_t numQuads = 0;
  // The data of the attribute "texClip": 24 values a slot.
  pieces::FloatsRef clip = pieces::makeFloats();
  Color color{0xFFFFFFFFu};
  std::array<double, 4> colorOffset{0, 0, 0, 0};
  bool useColorUniforms = true;
  AttribDefaults extraAttribsNamesAndDefaults;

 private:
  // Slot states, one byte a slot: what the pool keeps per slot as sets of
  // indices, held as flags so a frame that refills every slot stays linear.
  static constexpr std::uint8_t kUnused = 1;
  static constexpr std::uint8_t kUncleared = 2;
  static constexpr std::uint8_t kCustomUVs = 4;

  bool flag(std::int32_t index, std::uint8_t bit) const {
    return index >= 0 && index < size && (slots_[static_cast<std::size_t>(index)] & bit) != 0;
  }
  pieces::Floats& vertexData() { return *mesh->vertices->value; }
  pieces::Floats& uvData() { return *mesh->uvs->value; }
  // Writes the 18 positions of a quad from `out`.
  static void quadPositions(double* out, const Vector3& position, double width, double height);
  // The shared part of `updateQuad` and of a reusing `addQuad` (which passes
  // its defaults for the clip without copying the arguments).
  std::int32_t rewriteQuad(std::int32_t index, const Quad& quad, const Point* clipPosition, const Point* clipSize);
  // Marks clip values [start, start + count) for upload (count −1: all of it,
  // re-created).
  void markClip(std::int32_t start, std::int32_t count);
  std::int32_t appendQuad(const Quad& quad);
  void takeSlot(std::int32_t index);
  void freeSlot(std::int32_t index);
  std::vector<std::uint8_t>& customAttribFlags(std::size_t extra) { return customAttrib_[extra]; }

  std::shared_ptr<Image> texture_;
  std::array<double, 18> arr_{};
  // The entity's "texClip" attribute, looked up once per change of program
  // or buffers rather than once per quad.
  std::shared_ptr<pieces::Attrib> clipAttrib_;
  std::vector<std::uint8_t> slots_;
  // Per extra attribute (in the order of `extraAttribsNamesAndDefaults`), one
  // flag a slot: the slot holds the caller's values.
  std::vector<std::vector<std::uint8_t>> customAttrib_;
  // No free slot lies below this.
  mutable std::int32_t firstUnusedHint_ = 0;
  std::int32_t unclearedCount_ = 0;
};

}  // namespace orvane
