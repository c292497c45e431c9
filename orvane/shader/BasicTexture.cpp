/*
 * Textured-quad programs come from the shared TexClipQuads builder with the font flag cleared, one
 * cached per blend mode; ADD reuses the NORMAL program.
 */
#include "orvane/shader/BasicTexture.h"

#include "orvane/shader/ProgramCache.h"
#include "orvane/shader/TexClipQuads.h"

namespace orvane::shader {

std::shared_ptr<ShaderProgram> BasicTexture::getShader(BlendMode mode) {
  static ProgramCache cache;
  if (mode == BlendMode::ADD) mode = BlendMode::NORMAL;
  return cache.get(mode, [mode] { return TexClipQuads::makeProgram("BasicTexture", mode, false); });
}

std::string BasicTexture::getVertexShader() { return TexClipQuads::vertexShader(false); }

std::string BasicTexture::getFragmentShader(BlendMode mode) { return TexClipQuads::fragmentShader(mode, false); }

}  // namespace orvane::shader
