#include "platform/video/gl_kind.h"

#include <string_view>

namespace platform::video {

// An OpenGL renderer on a machine without a graphics device runs on a software OpenGL, which
// costs several times what SDL's own software renderer does (measured: 75 % of a core and
// 115 MB against 20 % and 25 MB for the demo scene in motion).
bool IsSoftwareOpenGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if (std::string_view(info.name).substr(0, 6) != "opengl") return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString(kGlRenderer);
  if (!name) return false;
  std::string_view text(reinterpret_cast<const char*>(name));
  for (std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"}) {
    if (text.find(software) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace platform::video
