#pragma once

// The engine's OpenGL ES 2.0 entry points. No GL library is linked: the
// functions are fetched from the context's driver when a context is made, into
// the table `gles`. Before that (and after the context is gone) every entry is
// a stub that does nothing and answers 0, so engine logic can run and be
// tested without a context.
//
// This header pulls in SDL's bundled GL ES headers for the types and
// constants, so only engine sources (and GL tests) include it; engine headers
// keep GL names as plain 32-bit integers.

#ifndef GL_GLES_PROTOTYPES
#define GL_GLES_PROTOTYPES 0
#endif
#ifndef SDL_USE_BUILTIN_OPENGL_DEFINITIONS
#define SDL_USE_BUILTIN_OPENGL_DEFINITIONS 1
#endif
#include <SDL_opengles2.h>

#include <cstdint>
#include <functional>

#define ORVANE_GLES_FUNCTIONS(X)                                  \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                        \
  X(PFNGLATTACHSHADERPROC, AttachShader)                          \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                              \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                    \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                  \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                            \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                                \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                \
  X(PFNGLBUFFERDATAPROC, BufferData)                              \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                        \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)      \
  X(PFNGLCLEARPROC, Clear)                                        \
  X(PFNGLCLEARCOLORPROC, ClearColor)                              \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                        \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                        \
  X(PFNGLCREATESHADERPROC, CreateShader)                          \
  X(PFNGLCULLFACEPROC, CullFace)                                  \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                        \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)              \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                        \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)            \
  X(PFNGLDELETESHADERPROC, DeleteShader)                          \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                      \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                \
  X(PFNGLDISABLEPROC, Disable)                                    \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)  \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                              \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                          \
  X(PFNGLENABLEPROC, Enable)                                      \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)    \
  X(PFNGLFINISHPROC, Finish)                                      \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)    \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)          \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                              \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                    \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                  \
  X(PFNGLGENTEXTURESPROC, GenTextures)                            \
  X(PFNGLGETATTRIBLOCATIONPROC, GetAttribLocation)                \
  X(PFNGLGETERRORPROC, GetError)                                  \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                            \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                          \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                  \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                            \
  X(PFNGLGETSTRINGPROC, GetString)                                \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)              \
  X(PFNGLISBUFFERPROC, IsBuffer)                                  \
  X(PFNGLISFRAMEBUFFERPROC, IsFramebuffer)                        \
  X(PFNGLISPROGRAMPROC, IsProgram)                                \
  X(PFNGLISRENDERBUFFERPROC, IsRenderbuffer)                      \
  X(PFNGLISTEXTUREPROC, IsTexture)                                \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                            \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                            \
  X(PFNGLREADPIXELSPROC, ReadPixels)                              \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)            \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                          \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                              \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                        \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                \
  X(PFNGLUNIFORM2FVPROC, Uniform2fv)                              \
  X(PFNGLUNIFORM3FVPROC, Uniform3fv)                              \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv)                              \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                  \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                              \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)            \
  X(PFNGLVIEWPORTPROC, Viewport)

// GL ES 3 has the float texture format that shader-pass images ask for; ES 2
// headers do not name it.
#ifndef GL_RGBA32F
#define GL_RGBA32F 0x8814
#endif

namespace orvane::platform {

struct GLESFunctions {
#define ORVANE_GLES_MEMBER(type, name) type name;
  ORVANE_GLES_FUNCTIONS(ORVANE_GLES_MEMBER)
#undef ORVANE_GLES_MEMBER
};

// The table every engine GL call goes through.
extern GLESFunctions gles;

class GL {
 public:
  GL() = delete;

  // Fills the table from the current context's driver (SDL_GL_GetProcAddress).
  // Call it right after the context is made current. False, with the table
  // left as stubs, when an entry point is missing.
  static bool load();
  // Runs the unload hooks (while the context is still current, so they can
  // free their GL objects), then puts the stubs back. Call it right before
  // the context is destroyed.
  static void unload();
  static bool loaded();
  // Changes at every load: a GL name made under one context is never deleted
  // under another.
  static std::uint32_t generation();
  // Run once by the next `unload`. Engine caches that outlive a frame (shader
  // programs, the renderer's state, the white pixel) register here.
  static void onUnload(std::function<void()> hook);
};

}  // namespace orvane::platform
