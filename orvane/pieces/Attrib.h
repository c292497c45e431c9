#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvane/platform/GLObject.h"

namespace orvane {
class ShaderProgram;
}

namespace orvane::pieces {

// Vertex data lives in arrays of doubles shared by reference between the
// caller, the mesh and the attribute: a quad pool edits its arrays in place
// and marks the changed range. The values become 32-bit floats (or 16-bit
// indices) only when they are uploaded.
using Floats = std::vector<double>;
using FloatsRef = std::shared_ptr<Floats>;

inline FloatsRef makeFloats(Floats values = {}) { return std::make_shared<Floats>(std::move(values)); }

// One vertex attribute or index list. As a program's declaration it carries
// the layout (`location`, `dataCount`, `dataStride`, `dataOffset`, `type`);
// as data (a mesh's, or an entity's own) it carries `value`, its GL buffer
// and a record of what changed since the last upload, so only that is sent.
class Attrib {
 public:
  // How the values are sent to GL.
  enum class Element : std::uint8_t { Float32, Uint16 };

  Attrib(std::string name, std::string type);

  // A declaration of `program`: its location is looked up in the linked
  // program (a missing name is logged and keeps location −1). Note the
  // order: stride before offset.
  static std::shared_ptr<Attrib> createForShader(const std::string& name, ShaderProgram& program,
                                                 const std::string& type, std::int32_t dataCount = 3,
                                                 std::int32_t dataStride = 0, std::int32_t dataOffset = 0);

  // Takes the array itself (not a copy) and marks the given range.
  Attrib& setValue(FloatsRef value, bool lengthChanged = true, std::int32_t start = -1, std::int32_t count = -1);
  const FloatsRef& getValue() const { return value; }
  // The default marks the whole buffer for re-creation; (false, first,
  // count) marks a range, merged with whatever is already pending.
  void setDirty(bool lengthChanged = true, std::int32_t start = -1, std::int32_t count = -1);

  // Sends the pending change to the buffer bound at `target` (which must be
  // this attribute's buffer) and clears `dirtyBuffer`. Nothing pending,
  // nothing sent.
  void upload(std::uint32_t target, Element element);
  // The GL buffer, made on first need.
  std::uint32_t bufferName();

  std::string name;
  FloatsRef value;
  std::string type;
  bool dirtyBuffer = true;
  bool dirtyLength = true;
  std::int32_t dirtyStart = -1;
  std::int32_t dirtyEnd = -1;
  platform::GLObject buffer;
  std::int32_t location = 0;
  std::int32_t dataCount = 3;
  std::int32_t dataOffset = 0;
  std::int32_t dataStride = 0;

 private:
  // Elements the GL buffer was last created with.
  std::size_t bufferElements_ = 0;
};

}  // namespace orvane::pieces
