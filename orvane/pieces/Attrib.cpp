#include "orvane/pieces/Attrib.h"

#include <algorithm>

#include "orvane/Log.h"
#include "orvane/ShaderProgram.h"
#include "orvane/platform/GL.h"

namespace orvane::pieces {
namespace {

using platform::gles;

// Conversion scratch, reused so an upload allocates only when it grows.
std::vector<float>& floatScratch() {
  thread_local std::vector<float> scratch;
  return scratch;
}
std::vector<GLushort>& indexScratch() {
  thread_local std::vector<GLushort> scratch;
  return scratch;
}

// Narrowing conversion, written so the compiler turns it into packed
// instructions: a frame of a large quad pool converts hundreds of thousands
// of values.
template <class To>
void narrow(const double* from, To* to, std::size_t count) {
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    To a = static_cast<To>(from[i]), b = static_cast<To>(from[i + 1]);
    To c = static_cast<To>(from[i + 2]), d = static_cast<To>(from[i + 3]);
    to[i] = a;
    to[i + 1] = b;
    to[i + 2] = c;
    to[i + 3] = d;
  }
  for (; i < count; ++i) to[i] = static_cast<To>(from[i]);
}

// Converts values[first, first + count) and sends them: the whole buffer
// (re-created) or a part of it at `first`.
void send(GLenum target, Attrib::Element element, const Floats& values, std::size_t first, std::size_t count,
          bool recreate) {
  const double* from = values.data() + first;
  const void* data = nullptr;
  std::size_t bytes = 0;
  if (element == Attrib::Element::Float32) {
    auto& out = floatScratch();
    out.resize(count);
    narrow(from, out.data(), count);
    data = out.data();
    bytes = count * sizeof(float);
  } else {
    auto& out = indexScratch();
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<GLushort>(from[i]);
    data = out.data();
    bytes = count * sizeof(GLushort);
  }
  std::size_t elementSize = element == Attrib::Element::Float32 ? sizeof(float) : sizeof(GLushort);
  if (recreate) {
    gles.BufferData(target, static_cast<GLsizeiptr>(bytes), bytes ? data : nullptr, GL_STATIC_DRAW);
  } else if (bytes > 0) {
    gles.BufferSubData(target, static_cast<GLintptr>(first * elementSize), static_cast<GLsizeiptr>(bytes), data);
  }
}

}  // namespace

Attrib::Attrib(std::string name, std::string type)
    : name(std::move(name)), value(makeFloats()), type(std::move(type)) {}

std::shared_ptr<Attrib> Attrib::createForShader(const std::string& name, ShaderProgram& program,
                                                const std::string& type, std::int32_t dataCount,
                                                std::int32_t dataStride, std::int32_t dataOffset) {
  auto attrib = std::make_shared<Attrib>(name, type);
  // A program that is not linked yet (no context so far) looks its
  // declarations up, and reports missing ones, when it links.
  attrib->location = -1;
  if (auto location = program.lookupAttribLocation(name)) {
    attrib->location = *location;
    if (*location == -1) ORVANE_LOG("Warning! Attribute '" + name + "' couldn't be found in shader!");
  }
  attrib->dataCount = dataCount;
  attrib->dataStride = dataStride;
  attrib->dataOffset = dataOffset;
  return attrib;
}

Attrib& Attrib::setValue(FloatsRef newValue, bool lengthChanged, std::int32_t start, std::int32_t count) {
  value = newValue ? std::move(newValue) : makeFloats();
  setDirty(lengthChanged, start, count);
  return *this;
}

void Attrib::setDirty(bool lengthChanged, std::int32_t start, std::int32_t count) {
  std::int32_t end = start + count;
  if (!dirtyBuffer) {
    dirtyBuffer = true;
    if (lengthChanged) {
      dirtyLength = true;
    } else {
      dirtyStart = start;
      dirtyEnd = end;
      dirtyLength = false;
    }
    return;
  }
  if (dirtyStart == -1) return;
  if (lengthChanged) {
    dirtyLength = true;
    return;
  }
  if (dirtyLength) return;
  dirtyStart = std::min(dirtyStart, start);
  dirtyEnd = std::max(dirtyEnd, end);
}

std::uint32_t Attrib::bufferName() {
  if (!buffer) buffer = platform::GLObject(platform::GLObject::Kind::Buffer);
  return buffer.id();
}

void Attrib::upload(std::uint32_t target, Element element) {
  if (!dirtyBuffer) return;
  dirtyBuffer = false;
  const Floats& values = *value;
  std::size_t size = values.size();
  // A buffer that is to be re-created, or that the array has outgrown (a
  // whole-array mark made while another change was pending), is sent whole.
  bool recreate = dirtyLength || size > bufferElements_;
  if (!recreate && dirtyStart != -1) {
    // The range is clipped to the array: a count of −1 (or a range past the
    // end) must never become a negative or overlong upload.
    std::size_t first = static_cast<std::size_t>(std::max(dirtyStart, 0));
    std::size_t last = std::min(static_cast<std::size_t>(std::max(dirtyEnd, 0)), size);
    if (last > first) send(target, element, values, first, last - first, false);
    return;
  }
  send(target, element, values, 0, size, recreate);
  if (recreate) bufferElements_ = size;
}

}  // namespace orvane::pieces
