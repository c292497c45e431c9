/*
 * Text-quad programs come from the shared TexClipQuads builder with the font flag set, one cached
 * per blend mode; ADD shares the NORMAL program.
 */
#include "orvane/shader/BasicFont.h"

#include "orvane/shader/ProgramCache.h"
#include "orvane/shader/TexClipQuads.h"

namespace orvane::shader {

std::shared_ptr<ShaderProgram> BasicFont::getShader(BlendMode mode) {
  static ProgramCache cache;
  if (mode == BlendMode::ADD) mode = BlendMode::NORMAL;
  return cache.get(mode, [mode] { return TexClipQuads::makeProgram("BasicFont", mode, true); });
}

std::string BasicFont::getVertexShader() { return TexClipQuads::vertexShader(true); }

std::string BasicFont::getFragmentShader(BlendMode mode) { return TexClipQuads::fragmentShader(mode, true); }

}  // namespace orvane::shader
