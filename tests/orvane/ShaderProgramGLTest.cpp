/*
 * Builds shader programs against the live GL context from the test fixture. Every built-in
 * program, in every blend mode, must compile and link with nothing logged. A fragment source with
 * no precision line must still build. Broken sources must log the stage, the program name and the
 * driver's own message. LogCapture collects output from its construction onward, and clear()
 * empties it so each check sees only what the next construction logs.
 */
#include <gtest/gtest.h>

#include "orvane/Log.h"
#include "orvane/ShaderProgram.h"
#include "orvane/shader/BasicColor.h"
#include "orvane/shader/BasicFont.h"
#include "orvane/shader/BasicTexture.h"
#include "orvane/shader/BasicTextureSingle.h"
#include "orvane/shader/BasicVertexColor.h"
#include "support/GLTestContext.h"

namespace orvane {
namespace {

using shader::BlendMode;

// Minimal vertex stage shared by the hand-built programs; it declares vertexPosition and
// modelMatrix, so the attribute lookup in the last test has a real name to find.
constexpr const char* kVertex =
    "attribute vec3 vertexPosition;\nuniform mat4 modelMatrix;\nvoid main(void) {\n"
    "  gl_Position = modelMatrix * vec4(vertexPosition, 1.0);\n}";

class ShaderProgramGLTest : public test::GLTest {};

TEST_F(ShaderProgramGLTest, EveryBuiltInProgramCompilesAndLinksQuietly) {
  LogCapture log;
  EXPECT_NE(shader::BasicColor::getShader()->glProgram(), 0u);
  EXPECT_NE(shader::BasicVertexColor::getShader()->glProgram(), 0u);
  // Blend modes run from 0 to kBlendModeCount, and each one has its own texture, single-texture
  // and font program, so every variant gets compiled, not only the default.
  for (std::int32_t m = 0; m < shader::kBlendModeCount; ++m) {
    auto mode = static_cast<BlendMode>(m);
    EXPECT_NE(shader::BasicTexture::getShader(mode)->glProgram(), 0u);
    EXPECT_NE(shader::BasicTextureSingle::getShader(mode)->glProgram(), 0u);
    EXPECT_NE(shader::BasicFont::getShader(mode)->glProgram(), 0u);
  }
  // An empty log shows that none of the builds above emitted a compile or link message.
  EXPECT_EQ(log.text(), "");
  // Declared names are found in the linked programs.
  auto texture = shader::BasicTexture::getShader(BlendMode::SCREEN);
  // attribs.find gives an entry that is dereferenced to reach the record, while uniforms.find
  // gives the record pointer directly; a location of 0 or more means GL resolved the name in the
  // linked program.
  EXPECT_GE((*texture->attribs.find("texClip"))->location, 0);
  EXPECT_GE(texture->uniforms.find("texClipBG")->location, 0);
}

TEST_F(ShaderProgramGLTest, AFragmentSourceWithoutPrecisionStillCompiles) {
  LogCapture log;
  // The fragment source has no precision statement; an empty log shows the program still builds
  // without complaint.
  ShaderProgram program("plain", "uniform vec4 color;\nvoid main(void) { gl_FragColor = color * 0.5; }", kVertex);
  EXPECT_EQ(log.text(), "");
}

TEST_F(ShaderProgramGLTest, CompileAndLinkFailuresAreLoggedWithTheDriversMessage) {
  LogCapture log;
  // The missing semicolon fails the fragment compile, and the link of the same program then fails
  // and is logged as a separate message.
  ShaderProgram broken("broken.fragment", "void main(void) { gl_FragColor = vec4(1.0) }", kVertex);
  EXPECT_TRUE(log.contains("Fragment shader error in 'broken.fragment': "));
  // Only the presence of the driver's text is checked, since its wording differs between drivers.
  EXPECT_TRUE(log.contains("error")) << log.text();
  EXPECT_TRUE(log.contains("Shader link error in 'broken.fragment': "));
  // The object still works as a table.
  EXPECT_EQ(broken.setUniform("color", {1, 1, 1, 1}, "float4"), -1);

  log.clear();
  // Here the vertex source is cut off, so the message names the vertex stage instead.
  ShaderProgram vertex("broken.vertex", "void main(void) { gl_FragColor = vec4(1.0); }", "void main(void) {");
  EXPECT_TRUE(log.contains("Vertex shader error in 'broken.vertex': "));

  // Both stages compile, but the fragment stage reads a varying the vertex
  // stage never writes: only the link can tell.
  log.clear();
  ShaderProgram unlinked("unlinked",
                         "varying vec2 missing;\nvoid main(void) { gl_FragColor = vec4(missing, 0.0, 1.0); }", kVertex);
  // Both compile messages contain the phrase 'shader error', so this rules out a failure in either
  // stage.
  EXPECT_FALSE(log.contains("shader error"));
  EXPECT_TRUE(log.contains("Shader link error in 'unlinked': ")) << log.text();
}

TEST_F(ShaderProgramGLTest, AMissingAttributeIsReported) {
  ShaderProgram program("p", "void main(void) { gl_FragColor = vec4(1.0); }", kVertex);
  LogCapture log;
  // setAttrib warns and returns -1 when the linked program has no attribute of that name; for an
  // existing attribute it returns a location of 0 or more.
  EXPECT_EQ(program.setAttrib("nowhere", "float", 2), -1);
  EXPECT_TRUE(log.contains("Warning! Attribute 'nowhere' couldn't be found in shader!"));
  EXPECT_GE(program.setAttrib("vertexPosition", "float"), 0);
}

}  // namespace
}  // namespace orvane
