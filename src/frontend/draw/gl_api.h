// The OpenGL entry points the renderer uses: OpenGL 3.3 core on desktops, OpenGL ES 3.0 (WebGL2)
// in browsers. Only calls both have are used.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif
