/*
 * Keeps many textured quads in one entity's mesh. Each slot holds six vertices (two triangles): 18
 * position floats, 12 UV floats, 24 clip floats, and a run of values for each extra attribute.
 * Quads are appended at the end or written into free slots, and a state byte per slot records
 * whether it is unused, still holds stale data (uncleared) or carries custom UVs. numQuads counts
 * slots in use and size counts all slots; firstUnusedHint_ is a lower bound under which every slot
 * is in use. Freed slots are blanked at once or later, in one batch, by resetUnusedQuads.
 */
#include "orvane/QuadPoolEntity.h"

#include <algorithm>

#include "orvane/Image.h"
#include "orvane/shader/BasicTexture.h"

namespace orvane {

using pieces::makeFloats;

// Two UV pairs per vertex, in the same corner order as quadPositions, so a quad shows the whole
// clip rectangle.
const std::array<double, 12> QuadPoolEntity::defaultUVs{0, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 1};

namespace {

// Replaces `count` values at `at` by `values`: in place when the counts
// match, else the range is cut out and the values put in (shifting later
// slots, as a caller's wrong-length array does).
void replaceRange(pieces::Floats& target, std::int32_t at, std::int32_t count, std::span<const double> values) {
  // A negative start is treated as 0.
  auto from = static_cast<std::size_t>(std::max(at, 0));
  // Example: with 12 values for a count of 12 at 24, floats 24 to 35 are overwritten, and the
  // buffer is grown first if it is shorter than 36.
  if (values.size() == static_cast<std::size_t>(count)) {
    if (from + values.size() > target.size()) target.resize(from + values.size());
    std::copy(values.begin(), values.end(), target.begin() + static_cast<std::ptrdiff_t>(from));
    return;
  }
  // Example: a buffer of 24 with at 12, count 12 and 8 values loses floats 12 to 23 and gains 8,
  // leaving 20.
  from = std::min(from, target.size());
  std::size_t removed = std::min(static_cast<std::size_t>(std::max(count, 0)), target.size() - from);
  auto position = target.erase(target.begin() + static_cast<std::ptrdiff_t>(from),
                               target.begin() + static_cast<std::ptrdiff_t>(from + removed));
  target.insert(position, values.begin(), values.end());
}

std::shared_ptr<ShaderProgram> poolProgram(std::shared_ptr<ShaderProgram> given) {
  // Without a program of the caller's own, the pool draws with the basic texture shader in normal
  // blending.
  return given ? std::move(given) : shader::BasicTexture::getShader(shader::BlendMode::NORMAL);
}
}  // namespace

QuadPoolEntity::QuadPoolEntity(std::shared_ptr<Image> texture, std::optional<shader::BlendMode>,
                               std::shared_ptr<ShaderProgram> program, AttribDefaults extras)
    : Entity({}, std::make_shared<Mesh>(makeFloats(), nullptr, makeFloats()), poolProgram(program)) {
  // Colour uniforms and extra attributes are used only with a caller's program; without one the
  // extras are dropped. customAttrib_ gets one per-slot flag list per extra, in the same order.
  if (program) {
    useColorUniforms = false;
    extraAttribsNamesAndDefaults = std::move(extras);
    customAttrib_.resize(extraAttribsNamesAndDefaults.size());
  }
  set_texture(std::move(texture));
  updateShaderAttribs();
}

const std::shared_ptr<Image>& QuadPoolEntity::set_texture(std::shared_ptr<Image> image) {
  // A null image keeps the current texture, and the current one is returned either way.
  if (image) {
    texture_ = std::move(image);
    setTextureBuffer("texture", texture_);
    setUniform("texSize", {static_cast<double>(texture_->width), static_cast<double>(texture_->height)});
  }
  return texture_;
}

void QuadPoolEntity::setColor(const Color& newColor) {
  color = newColor;
  // With a caller's program the colour is only stored, not sent.
  if (useColorUniforms) setUniform("color", color.toFloatArray());
}

void QuadPoolEntity::setColorOffset(double r, double g, double b, double a) {
  colorOffset = {r, g, b, a};
  if (useColorUniforms) setUniform("colorOffset", colorOffset);
}

void QuadPoolEntity::updateShaderAttribs() {
  setColor(color);
  setColorOffset(colorOffset[0], colorOffset[1], colorOffset[2], colorOffset[3]);
  setAttrib("texClip", clip);
  // The attribute is cached so that markClip can mark ranges of it dirty without a lookup.
  clipAttrib_ = getAttrib("texClip");
  for (const auto& [name, defaults] : extraAttribsNamesAndDefaults) {
    // Extras not yet bound get an empty array, which appendQuad then grows slot by slot.
    if (!getAttrib(name)) setAttrib(name, makeFloats());
  }
  set_texture(texture_);
}

void QuadPoolEntity::markClip(std::int32_t start, std::int32_t count) {
  // No cached attribute: the whole clip array is bound afresh, so no range needs marking.
  if (!clipAttrib_) {
    // A program of the caller's own may not read clips at all.
    setAttrib("texClip", clip);
    clipAttrib_ = getAttrib("texClip");
    return;
  }
  // The attribute no longer holds the current clip array (clearPool replaces it). It is handed the
  // new one, wholly dirty when count is negative.
  if (clipAttrib_->value != clip) {
    clipAttrib_->setValue(clip, count < 0, start, count);
  } else if (count >= 0) {
    clipAttrib_->setDirty(false, start, count);
  } else {
    clipAttrib_->setDirty();
  }
}

// Writes two triangles: top-left, bottom-left, top-right, then top-right, bottom-left,
// bottom-right. Example: p (10,20,0), w 4, h 8 gives corners x 10 or 14 and y 20 or 28.
void QuadPoolEntity::quadPositions(double* out, const Vector3& p, double w, double h) {
  double right = p.x + w, bottom = p.y + h;
  const double values[18] = {p.x,   p.y, p.z, p.x, bottom, p.z, right, p.y,    p.z,
                             right, p.y, p.z, p.x, bottom, p.z, right, bottom, p.z};
  std::copy(values, values + 18, out);
}

std::vector<std::int32_t> QuadPoolEntity::unusedQuads() const {
  std::vector<std::int32_t> result;
  for (std::int32_t i = 0; i < size; ++i) {
    if (isUnused(i)) result.push_back(i);
  }
  return result;
}

bool QuadPoolEntity::hasCustomAttribValues(std::string_view name, std::int32_t index) const {
  if (index < 0 || index >= size) return false;
  for (std::size_t k = 0; k < extraAttribsNamesAndDefaults.size(); ++k) {
    if (extraAttribsNamesAndDefaults[k].first == name) return customAttrib_[k][static_cast<std::size_t>(index)] != 0;
  }
  return false;
}

std::int32_t QuadPoolEntity::nearestConsecutiveEmpty(std::int32_t count, std::int32_t minIndex) const {
  // A scan from the hint may move it up to the first free slot it meets:
  // everything below that is in use.
  bool fromHint = minIndex <= firstUnusedHint_;
  bool metFree = false;
  // Returns the first free slot from which count slots are free. A run that reaches the end of the
  // pool fits, since slots past size are appended later. Example: slots used, free, used, free,
  // free with count 2: slot 1 fails at slot 2, so 3 is returned and the hint becomes 1.
  for (std::int32_t s = std::max(minIndex, firstUnusedHint_); s < size; ++s) {
    if (!isUnused(s)) continue;
    if (fromHint && !metFree) firstUnusedHint_ = s;
    metFree = true;
    bool fits = true;
    for (std::int32_t t = s + 1; t < s + count && t < size; ++t) {
      if (!isUnused(t)) {
        fits = false;
        break;
      }
    }
    if (fits) return s;
  }
  // No free slot at or above the hint, so the hint moves to size.
  if (fromHint && !metFree) firstUnusedHint_ = size;
  return size;
}

void QuadPoolEntity::takeSlot(std::int32_t index) {
  std::uint8_t& state = slots_[static_cast<std::size_t>(index)];
  // A slot already in use is left alone, so numQuads is never counted twice.
  if (!(state & kUnused)) return;
  ++numQuads;
  // Taking a slot drops its pending blank, since the caller writes it anyway.
  if (state & kUncleared) --unclearedCount_;
  state &= static_cast<std::uint8_t>(~(kUnused | kUncleared));
}

void QuadPoolEntity::freeSlot(std::int32_t index) {
  std::uint8_t& state = slots_[static_cast<std::size_t>(index)];
  if (state & kUnused) return;
  --numQuads;
  state |= kUnused;
  // Freeing below the hint lowers it, so the next scan finds this slot.
  firstUnusedHint_ = std::min(firstUnusedHint_, index);
}

std::int32_t QuadPoolEntity::addQuad(const Quad& quad, bool reuse) {
  const Point origin(0, 0);
  // An unset clip starts at the origin and spans the whole texture (0 by 0 without a texture).
  const Point textureSize = texture_ ? Point(texture_->width, texture_->height) : Point(0, 0);
  const Point* clipPosition = quad.clipPosition ? &*quad.clipPosition : &origin;
  const Point* clipSize = quad.clipSize ? &*quad.clipSize : &textureSize;
  // Reuse is tried only while some slot is free. The pointers to locals stay valid, since
  // rewriteQuad uses them before returning.
  if (reuse && numQuads < size) {
    std::int32_t slot = nearestConsecutiveEmpty(1);
    if (slot < size) return rewriteQuad(slot, quad, clipPosition, clipSize);
  }
  Quad q = quad;
  q.clipPosition = *clipPosition;
  q.clipSize = *clipSize;
  return appendQuad(q);
}

// Expects clipPosition and clipSize to be set; addQuad fills both.
std::int32_t QuadPoolEntity::appendQuad(const Quad& q) {
  std::int32_t index = size;
  pieces::Floats& vertices = vertexData();
  if (q.vertices) {
    vertices.insert(vertices.end(), q.vertices->begin(), q.vertices->end());
  } else {
    // Without an explicit quad size, the quad is as large as its clip.
    const Point& extent = q.quadSize ? *q.quadSize : *q.clipSize;
    quadPositions(arr_.data(), q.position.value_or(Vector3()), extent.x, extent.y);
    vertices.insert(vertices.end(), arr_.begin(), arr_.end());
  }
  std::uint8_t state = 0;
  pieces::Floats& uvs = uvData();
  if (q.uvs) {
    state |= kCustomUVs;
    uvs.insert(uvs.end(), q.uvs->begin(), q.uvs->end());
  } else {
    uvs.insert(uvs.end(), defaultUVs.begin(), defaultUVs.end());
  }
  // The buffers grew, so they are marked dirty as a whole.
  mesh->vertices->setDirty(true);
  mesh->uvs->setDirty(true);

  const Point& clipPosition = *q.clipPosition;
  const Point& clipSize = *q.clipSize;
  for (int vertex = 0; vertex < 6; ++vertex)
    clip->insert(clip->end(), {clipPosition.x, clipPosition.y, clipSize.x, clipSize.y});
  markClip(0, -1);

  for (std::size_t k = 0; k < extraAttribsNamesAndDefaults.size(); ++k) {
    const auto& [name, defaults] = extraAttribsNamesAndDefaults[k];
    std::shared_ptr<pieces::Attrib> attrib = getAttrib(name);
    if (!attrib) continue;
    const std::vector<double>* given = nullptr;
    if (q.attribValues) {
      auto found = q.attribValues->find(name);
      if (found != q.attribValues->end()) given = &found->second;
    }
    // Records whether this slot's values came from the quad or from the defaults, so that
    // rewriteQuad knows when to restore them.
    customAttrib_[k].push_back(given ? 1 : 0);
    const std::vector<double>& values = given ? *given : defaults;
    attrib->value->insert(attrib->value->end(), values.begin(), values.end());
    attrib->setDirty(true);
  }
  slots_.push_back(state);
  ++numQuads;
  ++size;
  return index;
}

std::int32_t QuadPoolEntity::updateQuad(std::int32_t index, const Quad& q) {
  // An index past the end appends without reuse; a negative one appends into a free slot if there
  // is one.
  if (index >= size) return addQuad(q, false);
  if (index < 0) return addQuad(q, true);
  // A missing clip position or size here means "keep the stored one", not the defaults addQuad
  // would use.
  return rewriteQuad(index, q, q.clipPosition ? &*q.clipPosition : nullptr, q.clipSize ? &*q.clipSize : nullptr);
}

std::int32_t QuadPoolEntity::rewriteQuad(std::int32_t index, const Quad& q, const Point* clipPosition,
                                         const Point* clipSize) {
  takeSlot(index);
  auto slot = static_cast<std::size_t>(index);

  if (q.position || clipPosition || clipSize || q.quadSize || q.vertices) {
    double* clipValues = clip->data() + slot * 24;
    // Without a new size, the extent is read back from the first vertex's stored clip.
    Point clipExtent = clipSize ? *clipSize : Point(clipValues[2], clipValues[3]);
    // Clip values are rewritten only when a position is given; a size alone only sizes the quad.
    if (clipPosition) {
      for (int vertex = 0; vertex < 6; ++vertex, clipValues += 4) {
        clipValues[0] = clipPosition->x;
        clipValues[1] = clipPosition->y;
        clipValues[2] = clipExtent.x;
        clipValues[3] = clipExtent.y;
      }
      markClip(index * 24, 24);
    }
    double* positions = vertexData().data() + slot * 18;
    if (!q.vertices) {
      // Without a new position the stored top-left vertex is kept, so the quad is resized in
      // place.
      Vector3 position = q.position ? *q.position : Vector3(positions[0], positions[1], positions[2]);
      const Point& extent = q.quadSize ? *q.quadSize : clipExtent;
      quadPositions(positions, position, extent.x, extent.y);
    } else {
      // A short vertex array is padded with zeros up to 18 floats.
      for (std::size_t i = 0; i < 18; ++i) positions[i] = i < q.vertices->size() ? (*q.vertices)[i] : 0;
    }
    mesh->vertices->setDirty(false, index * 18, 18);
  }

  std::uint8_t& state = slots_[slot];
  if (q.uvs) {
    state |= kCustomUVs;
    replaceRange(uvData(), index * 12, 12, *q.uvs);
    mesh->uvs->setDirty(false, index * 12, 12);
  } else if (state & kCustomUVs) {
    state &= static_cast<std::uint8_t>(~kCustomUVs);
    replaceRange(uvData(), index * 12, 12, defaultUVs);
    mesh->uvs->setDirty(false, index * 12, 12);
  }

  for (std::size_t k = 0; k < extraAttribsNamesAndDefaults.size(); ++k) {
    const auto& [name, defaults] = extraAttribsNamesAndDefaults[k];
    std::shared_ptr<pieces::Attrib> attrib = getAttrib(name);
    if (!attrib) continue;
    std::uint8_t& custom = customAttrib_[k][slot];
    const std::vector<double>* given = nullptr;
    if (q.attribValues) {
      auto found = q.attribValues->find(name);
      if (found != q.attribValues->end()) given = &found->second;
    }
    // The slot still holds its defaults and none were given, so nothing is rewritten.
    if (!given && !custom) continue;
    custom = given ? 1 : 0;
    const std::vector<double>& values = given ? *given : defaults;
    auto n = static_cast<std::int32_t>(values.size());
    // The offset assumes every slot holds n values for this attribute.
    replaceRange(*attrib->value, index * n, n, values);
    attrib->setDirty(false, index * n, n);
  }
  return index;
}

void QuadPoolEntity::removeQuad(std::int32_t index, bool clearQuad) {
  if (index < 0 || index >= size) return;
  // An out-of-range index is ignored.
  if (clearQuad) {
    // Blanking takes the slot (were it free); it is freed again below.
    Quad blank;
    // A zero position with a zero-sized clip collapses all six vertices onto the origin, so the
    // quad covers no pixels.
    blank.position = Vector3(0, 0, 0);
    blank.clipPosition = Point(0, 0);
    blank.clipSize = Point(0, 0);
    updateQuad(index, blank);
  } else if (!isUncleared(index)) {
    slots_[static_cast<std::size_t>(index)] |= kUncleared;
    ++unclearedCount_;
  }
  freeSlot(index);
}

void QuadPoolEntity::clearPool(bool discardBuffers, bool zeroVertices) {
  numQuads = 0;
  // Drops every slot: the buffers are emptied and a new clip array is bound, so size returns to 0.
  if (discardBuffers) {
    vertexData().clear();
    mesh->vertices->setDirty(true);
    uvData().clear();
    mesh->uvs->setDirty(true);
    clip = makeFloats();
    setAttrib("texClip", clip);
    clipAttrib_ = getAttrib("texClip");
    for (std::size_t k = 0; k < extraAttribsNamesAndDefaults.size(); ++k) {
      customAttrib_[k].clear();
      setAttrib(extraAttribsNamesAndDefaults[k].first, makeFloats());
    }
    slots_.clear();
    unclearedCount_ = 0;
    size = 0;
  }
  if (zeroVertices) {
    pieces::Floats& vertices = vertexData();
    std::fill(vertices.begin(), vertices.end(), 0.0);
    mesh->vertices->setDirty(false, 0, static_cast<std::int32_t>(vertices.size()));
  }
  for (std::uint8_t& state : slots_) {
    if (state & kUnused) continue;
    state |= kUnused;
    // Without zeroed vertices, each slot freed here keeps its old geometry until resetUnusedQuads
    // blanks it.
    if (!zeroVertices) {
      state |= kUncleared;
      ++unclearedCount_;
    }
  }
  firstUnusedHint_ = 0;
}

void QuadPoolEntity::resetUnusedQuads() {
  if (unclearedCount_ == 0) return;
  pieces::Floats& vertices = vertexData();
  pieces::Floats& clipValues = *clip;
  std::int32_t first = size, last = -1;
  // Zeroes the clip and vertex data of every uncleared slot, tracking the lowest and highest such
  // slot.
  for (std::int32_t i = 0; i < size; ++i) {
    std::uint8_t& state = slots_[static_cast<std::size_t>(i)];
    if (!(state & kUncleared)) continue;
    state &= static_cast<std::uint8_t>(~kUncleared);
    auto slot = static_cast<std::size_t>(i);
    std::fill_n(clipValues.begin() + static_cast<std::ptrdiff_t>(slot * 24), 24, 0.0);
    std::fill_n(vertices.begin() + static_cast<std::ptrdiff_t>(slot * 18), 18, 0.0);
    first = std::min(first, i);
    last = i;
  }
  unclearedCount_ = 0;
  if (last < first) return;
  // Only the blanked span is sent, merged with whatever else changed.
  std::int32_t slots = last - first + 1;
  // Example: uncleared slots 2 and 5 give 4 slots, so vertices 36 to 107 and clip floats 48 to 143
  // are sent, including untouched slots 3 and 4.
  mesh->vertices->setDirty(false, first * 18, slots * 18);
  markClip(first * 24, slots * 24);
}

}  // namespace orvane
