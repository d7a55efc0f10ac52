// The floor of a window's first frame: the least a program does to show one, as the game's window
// opens its own (SDL2 video, a window with an OpenGL 3.3 context, one clear, one swap). It marks
// the first frame the way the game does (SPOOLRUN_STARTUP_MARKS) and exits.
#include <SDL.h>
#include <SDL_opengl.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>

int main(int, char**) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("clear", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return 1;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return 1;
  SDL_GL_MakeCurrent(window, context);
  glClearColor(0.14f, 0.17f, 0.4f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_ShowWindow(window);
  SDL_GL_SwapWindow(window);
  if (const char* fd = std::getenv("SPOOLRUN_STARTUP_MARKS")) {
    int n = -1;
    std::from_chars(fd, fd + std::strlen(fd), n);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[64] = "first frame ";
    char* at = line + std::strlen(line);
    at = std::to_chars(at, line + sizeof line - 1,
                       static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec)
             .ptr;
    *at++ = '\n';
    if (n >= 0) (void)!::write(n, line, static_cast<std::size_t>(at - line));
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
