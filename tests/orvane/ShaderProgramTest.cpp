/*
 * Checks ShaderProgram and the built-in shader classes with no GL context. It covers the names
 * given to built-in roles and the attribute and uniform tables with their declared types and
 * counts. It also covers how undeclared names are logged yet kept, how built-in programs are
 * cached per class and blend mode, and the text of the generated sources. Empty sources are
 * passed, so only the tables are exercised and nothing is compiled.
 */
#include <gtest/gtest.h>

#include "orvane/Log.h"
#include "orvane/ShaderProgram.h"
#include "orvane/shader/BasicColor.h"
#include "orvane/shader/BasicFont.h"
#include "orvane/shader/BasicTexture.h"
#include "orvane/shader/BasicTextureSingle.h"
#include "orvane/shader/BasicVertexColor.h"

namespace orvane {
namespace {

using shader::BlendMode;

// Without a context the program's tables work; nothing is compiled.
TEST(ShaderProgram, BuiltInRolesAreNamedAndDeclared) {
  ShaderProgram program("p", "", "");
  // The four names fill the vertex, model, view and projection roles in that order; vertexPosition
  // is declared as a three-component attribute, and modelMatrix as a matrix4 uniform that is not
  // yet set.
  program.setBuiltInBuffers("vertexPosition", "modelMatrix", "cameraMatrix", "projectionMatrix");
  EXPECT_EQ(program.getBuiltin("vertex"), "vertexPosition");
  EXPECT_TRUE(program.hasBuiltin("viewMatrix"));
  // A role that was never given a name reports false, and getBuiltin returns an empty string for
  // it.
  EXPECT_FALSE(program.hasBuiltin("uv"));
  EXPECT_EQ(program.getBuiltin("uv"), "");
  EXPECT_FALSE(program.hasBuiltin("time"));
  ASSERT_NE(program.attribs.find("vertexPosition"), nullptr);
  EXPECT_EQ((*program.attribs.find("vertexPosition"))->dataCount, 3);
  const UniformRecord* model = program.uniforms.find("modelMatrix");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->type, "matrix4");
  EXPECT_FALSE(model->set);
}

TEST(ShaderProgram, UndeclaredUniformsAndAttributesAreLoggedAndKept) {
  ShaderProgram program("p", "", "");
  LogCapture log;
  // An undeclared uniform is logged but still entered, untyped and unset, so the later set of the
  // same name goes through without a message.
  program.setUniform("color", std::nullopt);
  EXPECT_TRUE(log.contains("Uniform 'color' doesn't exist on 'p'!"));
  ASSERT_NE(program.uniforms.find("color"), nullptr);
  EXPECT_FALSE(program.uniforms.find("color")->set);
  EXPECT_FALSE(program.uniforms.find("color")->type.has_value());
  log.clear();
  program.setUniform("color", {1, 2, 3, 4});
  EXPECT_EQ(log.text(), "");
  EXPECT_TRUE(program.uniforms.find("color")->set);

  program.setAttrib("extra");
  EXPECT_TRUE(log.contains("Attrib 'extra' doesn't exist on 'p'!"));
  // The first declaration wins: repeating texClip with uint and a count of 2 keeps float with 4
  // components.
  program.setAttrib("texClip", "float", 4);
  program.setAttrib("texClip", "uint", 2);
  EXPECT_EQ((*program.attribs.find("texClip"))->type, "float") << "a second declaration changes nothing";
  EXPECT_EQ((*program.attribs.find("texClip"))->dataCount, 4);
}

TEST(BuiltInShaders, ProgramsAreCachedPerClassAndMode) {
  // getShader with no argument gives the NORMAL program, and ADD returns that same cached object.
  // Ids join the class path and the mode name, and classes without modes carry no suffix.
  auto normal = shader::BasicTexture::getShader();
  EXPECT_EQ(normal, shader::BasicTexture::getShader(BlendMode::ADD));
  EXPECT_EQ(normal, shader::BasicTexture::getShader(BlendMode::NORMAL));
  EXPECT_EQ(normal->id, "orvane.shader.BasicTexture.NORMAL");
  auto multiply = shader::BasicTexture::getShader(BlendMode::MULTIPLY);
  auto fontMultiply = shader::BasicFont::getShader(BlendMode::MULTIPLY);
  EXPECT_NE(multiply, fontMultiply);
  EXPECT_EQ(multiply->id, "orvane.shader.BasicTexture.MULTIPLY");
  EXPECT_EQ(fontMultiply->id, "orvane.shader.BasicFont.MULTIPLY");
  EXPECT_EQ(shader::BasicTextureSingle::getShader()->id, "orvane.shader.BasicTextureSingle.NORMAL");
  EXPECT_EQ(shader::BasicColor::getShader()->id, "orvane.shader.BasicColor");
  EXPECT_EQ(shader::BasicVertexColor::getShader()->id, "orvane.shader.BasicVertexColor");
}

TEST(BuiltInShaders, OnlyBlendedProgramsSampleABackground) {
  auto normal = shader::BasicTexture::getShader();
  auto multiply = shader::BasicTexture::getShader(BlendMode::MULTIPLY);
  // Only blended programs declare the background sampler and its clip and size uniforms; the
  // NORMAL source never mentions background at all.
  EXPECT_EQ(normal->fragmentShaderRaw.find("background"), std::string::npos);
  EXPECT_EQ(normal->uniforms.find("texClipBG"), nullptr);
  EXPECT_EQ(normal->uniforms.find("texSizeBG"), nullptr);
  EXPECT_NE(multiply->fragmentShaderRaw.find("uniform sampler2D background;"), std::string::npos);
  EXPECT_NE(multiply->uniforms.find("texClipBG"), nullptr);
  EXPECT_NE(multiply->uniforms.find("texSizeBG"), nullptr);

  // Declared in the documented order with their initial values.
  std::vector<std::string> names;
  // Iterating the uniform table yields names in the order they were declared, not sorted.
  for (const auto& [name, record] : multiply->uniforms) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"modelMatrix", "cameraMatrix", "projectionMatrix", "texSize", "color",
                                             "colorOffset", "texClipBG", "texSizeBG"}));
  // mask starts as four -1s and wrap as two 1s.
  EXPECT_EQ(shader::BasicFont::getShader()->uniforms.find("mask")->value, (std::vector<double>{-1, -1, -1, -1}));
  EXPECT_EQ(shader::BasicTextureSingle::getShader()->uniforms.find("wrap")->value, (std::vector<double>{1, 1}));
}

TEST(BuiltInShaders, SourcesStartWithALineBreakAndUseCrlf) {
  for (const std::string& source :
       {shader::BasicTexture::getVertexShader(), shader::BasicTexture::getFragmentShader(BlendMode::SOFT_LIGHT),
        shader::BasicColor::getFragmentShader()}) {
    ASSERT_FALSE(source.empty());
    // Each source must open with CRLF, and every later LF must have a CR directly before it.
    EXPECT_EQ(source.substr(0, 2), "\r\n");
    for (std::size_t i = 0; i < source.size(); ++i) {
      if (source[i] == '\n') {
        EXPECT_EQ(source[i - 1], '\r') << "at " << i;
      }
    }
  }
}

}  // namespace
}  // namespace orvane
