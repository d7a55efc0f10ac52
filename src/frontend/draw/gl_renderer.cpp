/*
 * Draws a frame's shapes with OpenGL by culling and sorting them, moving their vertices into world
 * space on the CPU and sending them as one batch. Init must succeed before Draw, since it links
 * the shaders, builds the meshes and decides on multisampling. Draw runs Cull, Append for opaque
 * and then translucent shapes, and Upload, then paints sky, opaque range and translucent range.
 * The picture goes straight to the window or through a multisample target resolved into it.
 * SoftenBands and ReadPixels read that window picture back, so they come after Draw.
 */
#include "frontend/draw/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "frontend/draw/gl_api.h"
#include "frontend/draw/mesh_library.h"
#include "platform/render/environment.h"

namespace sr {

namespace {

// An upper bound: Init lowers it to what the driver offers, and turns multisampling off when fewer
// than 2 samples remain.
constexpr int kWantedSamples = 4;

// The ground patterns an environment may name, in the shader's numbering.
int PatternNumber(const std::string& name) {
  if (name == "planks") return 1;
  if (name == "stone") return 2;
  if (name == "grid") return 3;
  // An unknown or empty name gives 0, the same pattern Init links at the start.
  return 0;
}
// Shapes whose bounding sphere shows smaller than this (pixels of radius) draw in the low cut.
constexpr float kLowCutBelow = 28;
// Shapes smaller than this (pixels of radius) would cover less than a pixel or two: not drawn.
constexpr float kSmallest = 0.8f;

std::uint8_t Byte(float v) {
  // Clamping first keeps the result in 0 to 255; for example 0.5 becomes 127.5 and rounds to 128.
  return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

// Renderers that draw on the CPU: multisampling there costs more than the frame it smooths.
bool SoftwareRasteriser() {
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // With no name to judge by, the slower case is assumed, so Init leaves multisampling off.
  if (!name) return true;
  for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software", "swrast"})
    if (std::strstr(name, soft)) return true;
  return false;
}

// Returns the shader's name, or 0 with the driver's log in `error`; on failure the shader object
// is already deleted, so the caller has nothing to release.
unsigned Compile(GLenum type, const std::string& source, std::string& error) {
  const GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // A log longer than the buffer is cut off, still ending in a zero byte.
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Compiles both stages and links them into a program that the caller owns. Any failure returns 0
// with the reason in `error`, after deleting whatever was created on the way.
unsigned Link(GlslDialect dialect, const char* vertex, const char* fragment, std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, ShaderSource(dialect, vertex), error);
  if (!vs) return 0;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, ShaderSource(dialect, fragment), error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader just marks it; the driver frees it together with the program.
  // Doing it here means neither the success path nor the failure path has shaders left to track.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("shader does not link: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

void SetColor(int location, const Color& c) {
  glUniform3f(location, c.r, c.g, c.b);
}

}  // namespace

// Deletes GL objects by name, so the context that made them has to be current here. Names still at
// zero are skipped, which lets a renderer whose Init stopped halfway be destroyed too.
GlRenderer::~GlRenderer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
  if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
  if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
  if (softFbo_) glDeleteFramebuffers(1, &softFbo_);
  if (softColor_) glDeleteRenderbuffers(1, &softColor_);
  if (program_) glDeleteProgram(program_);
  if (skyProgram_) glDeleteProgram(skyProgram_);
}

// The world shader with the track pattern built in: a software rasteriser runs every side of a
// branch for every pixel, so the pattern is chosen when the shader is compiled, not as it runs.
bool GlRenderer::LinkWorld(int pattern, std::string& error) {
  // The define is put ahead of the fragment source, so the shader can choose its pattern with
  // preprocessor conditions.
  const std::string fragment = "#define GROUND_PATTERN " + std::to_string(pattern) + "\n" +
                               kWorldFragmentShader;
  const unsigned program = Link(dialect_, kWorldVertexShader, fragment.c_str(), error);
  // Returning before any member changes keeps the old program, its pattern number and its uniform
  // locations usable together.
  if (!program) return false;
  if (program_) glDeleteProgram(program_);
  program_ = program;
  pattern_ = pattern;
  // Locations belong to one linked program, so they are looked up again after each relink. A
  // uniform the compiler dropped gives -1, which the glUniform calls silently ignore.
  uViewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  uLight_ = glGetUniformLocation(program_, "uLight");
  uCamera_ = glGetUniformLocation(program_, "uCamera");
  uFogColor_ = glGetUniformLocation(program_, "uFogColor");
  uFogRange_ = glGetUniformLocation(program_, "uFogRange");
  uSkyLight_ = glGetUniformLocation(program_, "uSkyLight");
  uGroundLight_ = glGetUniformLocation(program_, "uGroundLight");
  return true;
}

bool GlRenderer::Init(GlslDialect dialect, std::string& error) {
  dialect_ = dialect;
  // Pattern 0 is a starting point; Draw relinks when the current environment names another.
  if (!LinkWorld(0, error)) return false;
  skyProgram_ = Link(dialect, kSkyVertexShader, kSkyFragmentShader, error);
  if (!skyProgram_) return false;
  uSkyInverse_ = glGetUniformLocation(skyProgram_, "uInverseViewProjection");
  uSkyCamera_ = glGetUniformLocation(skyProgram_, "uCamera");
  uSkyHorizon_ = glGetUniformLocation(skyProgram_, "uHorizon");
  uSkyZenith_ = glGetUniformLocation(skyProgram_, "uZenith");
  uSkyBelow_ = glGetUniformLocation(skyProgram_, "uBelow");
  uSkySun_ = glGetUniformLocation(skyProgram_, "uLight");

  // The first kMeshCount entries hold the full meshes and the next kMeshCount the low cuts in the
  // same order, so Cull switches to the low cut by adding kMeshCount to the mesh number.
  for (int i = 0; i < 2 * WorldDrawList::kMeshCount; ++i)
    meshes_[static_cast<std::size_t>(i)] =
        BuildMesh(static_cast<MeshKind>(i % WorldDrawList::kMeshCount),
                  i < WorldDrawList::kMeshCount ? MeshDetail::Full : MeshDetail::Low);
  glGenVertexArrays(1, &vao_);
  // The attribute layout below is recorded in this vertex array, so Upload and Draw need only bind
  // it again. The attribute pointers also remember the buffer bound to GL_ARRAY_BUFFER at the
  // time, which is why `vbo_` is bound before them.
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  // Normalized bytes: a stored 255 reaches the shader as 1.0, undoing the scaling done by Byte.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, params)));
  // The sky takes no vertex attributes, but a core profile still refuses to draw without a vertex
  // array bound.
  glGenVertexArrays(1, &skyVao_);
  glBindVertexArray(0);

  // A browser multisamples the page's canvas itself (and WebGL2 cannot resolve into it).
  if (dialect != GlslDialect::Es300 && !SoftwareRasteriser()) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    samples_ = std::min(kWantedSamples, static_cast<int>(most));
    // One sample smooths nothing, so the extra target and its resolve are dropped.
    if (samples_ < 2) samples_ = 0;
  }
  // Catches errors from the setup calls above, which report nothing themselves; an error left
  // pending from before Init would show up here as well.
  if (const GLenum code = glGetError(); code != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(code) + " while setting up the renderer";
    return false;
  }
  return true;
}

// Binds a multisample framebuffer of exactly the viewport's size, reallocating its storage when
// the size changes. If the driver rejects it, the window's framebuffer is bound and `samples_`
// becomes 0; Draw checks that value again after the call.
void GlRenderer::UseMultisampleTarget(Viewport viewport) {
  if (msaaFbo_ && msaaWidth_ == viewport.width && msaaHeight_ == viewport.height) {
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    return;
  }
  if (!msaaFbo_) {
    glGenFramebuffers(1, &msaaFbo_);
    glGenRenderbuffers(1, &msaaColor_);
    glGenRenderbuffers(1, &msaaDepth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
  // Color and depth must have the same sample count and size, or the framebuffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, viewport.width,
                                   viewport.height);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, viewport.width,
                                   viewport.height);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
  msaaWidth_ = viewport.width;
  msaaHeight_ = viewport.height;
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Draw straight to the window from now on.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Draw asks for this target only while `samples_` is above 0, so a rejected setup is not tried
    // again each frame.
    samples_ = 0;
  }
}

// Keeps the shapes whose bounding spheres reach into the view and out of the full fog: opaque
// ones by mesh and cut, near to far in each (the ground after the rest, as it lies behind them),
// translucent ones far to near.
void GlRenderer::Cull(const WorldDrawList& world, const CameraView& view, float viewportHeight) {
  opaque_.clear();
  translucent_.clear();
  const Mat4& m = view.viewProjection();
  // The six sides of the view volume, taken from the combined matrix: a clip-space point is inside
  // when -w <= x, y, z <= w, so w + row and w - row are both non-negative there. glm stores
  // columns first, so m[c][i] over c walks along row i.
  std::array<Vec4, 6> planes{};
  for (int i = 0; i < 3; ++i) {
    const Vec4 row{m[0][i], m[1][i], m[2][i], m[3][i]};
    const Vec4 w{m[0][3], m[1][3], m[2][3], m[3][3]};
    planes[static_cast<std::size_t>(2 * i)] = w + row;
    planes[static_cast<std::size_t>(2 * i + 1)] = w - row;
  }
  // Dividing by the normal's length makes the plane test below a distance in world units,
  // comparable with a sphere's radius.
  for (Vec4& p : planes) p /= glm::length(Vec3(p));
  const Vec3 eye = view.position();
  const Environment* air = Environment::Current();
  const float fogEnd = air ? air->fogEnd : kFogEnd;
  const auto& shapes = world.shapes();
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const WorldDrawList::Shape& s = shapes[i];
    // Written as a negated comparison so that a NaN radius is rejected along with zero and tiny
    // ones.
    if (!(s.radius > 1e-6f) || s.color.a <= 0) continue;
    bool inside = true;
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), s.centre) + p.w < -s.radius) {
        // The sphere lies wholly behind one plane. A sphere near a corner of the view can pass all
        // six tests while being out of sight, which costs some drawing but loses nothing visible.
        inside = false;
        break;
      }
    if (!inside) continue;
    const float distance = glm::length(s.centre - eye);
    // Measures to the sphere's nearest point, so a big shape whose centre is past the fog's end
    // stays while part of it is nearer.
    if (distance - s.radius > fogEnd) continue;
    // The radius in pixels: at 40 pixels per world unit a radius of 0.5 gives 20, which is below
    // kLowCutBelow and picks the low cut. Ground keeps its full mesh at any size.
    const float pixels = s.radius * view.UnitsPerWorldUnit(distance, viewportHeight);
    if (pixels < kSmallest) continue;
    const int mesh = static_cast<int>(s.mesh) +
                     (pixels < kLowCutBelow && !s.ground ? WorldDrawList::kMeshCount : 0);
    if (s.opaque())
      opaque_.push_back({mesh, s.ground, distance, static_cast<int>(i)});
    else
      translucent_.push_back({mesh, false, -distance, static_cast<int>(i)});
  }
  std::sort(opaque_.begin(), opaque_.end(), [](const Sorted& a, const Sorted& b) {
    // When just one of the two is ground, the other sorts first; hidden ground pixels then fail
    // the depth test before they are shaded.
    if (a.ground != b.ground) return b.ground;
    return a.mesh != b.mesh ? a.mesh < b.mesh : a.depth < b.depth;
  });
  std::sort(translucent_.begin(), translucent_.end(),
            [](const Sorted& a, const Sorted& b) { return a.depth < b.depth; });
}

// The shapes in `order`, moved into world space, after those already in the batch. Normals take
// the rotation and the inverse of the scale, exact for rotated, scaled parts.
void GlRenderer::Append(const WorldDrawList& world, const std::vector<Sorted>& order) {
  // Indices in `order` refer to this same list, so `world` must not be collected again between
  // Cull and Append.
  const auto& shapes = world.shapes();
  for (const Sorted& o : order) {
    const WorldDrawList::Shape& s = shapes[static_cast<std::size_t>(o.shape)];
    const MeshData& mesh = meshes_[static_cast<std::size_t>(o.mesh)];
    const float* m = glm::value_ptr(s.model);
    float n[9];
    for (int c = 0; c < 3; ++c) {
      const float l =
          m[c * 4] * m[c * 4] + m[c * 4 + 1] * m[c * 4 + 1] + m[c * 4 + 2] * m[c * 4 + 2];
      // Dividing a scaled axis by its squared length leaves the rotation times the inverse scale:
      // an axis of (2, 0, 0) has l = 4 and becomes (0.5, 0, 0). A flattened axis gives zeros
      // instead of a division by zero.
      const float k = l > 1e-12f ? 1 / l : 0;
      for (int r = 0; r < 3; ++r) n[c * 3 + r] = m[c * 4 + r] * k;
    }
    // Mesh indices count from 0 within each mesh, so they are shifted by the vertices already in
    // the batch: after 100 vertices, a mesh's index 3 becomes 103.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    const std::uint8_t color[4] = {Byte(s.color.r), Byte(s.color.g), Byte(s.color.b),
                                   Byte(s.color.a)};
    const float style = static_cast<float>(s.style);
    const float* v = mesh.vertices.data();
    for (int i = 0, count = mesh.vertexCount(); i < count; ++i, v += MeshData::kFloats) {
      Vertex out;
      for (int r = 0; r < 3; ++r) {
        // The model matrix is column by column: elements 0, 4 and 8 onwards hold the axes and 12
        // onwards the translation. Baking it in here is what lets shapes with different transforms
        // share one draw call.
        out.position[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r];
        out.normal[r] = n[r] * v[3] + n[3 + r] * v[4] + n[6 + r] * v[5];
      }
      std::memcpy(out.color, color, sizeof color);
      out.params[0] = style;
      out.params[1] = s.offset.x;
      out.params[2] = s.offset.y;
      out.params[3] = v[6];
      vertices_.push_back(out);
    }
    for (const std::uint32_t index : mesh.indices) indices_.push_back(base + index);
  }
}

void GlRenderer::ClearWindow(int width, int height) const {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A scissor rectangle limits glClear too, so one left enabled would leave part of the window
  // uncleared.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glClearColor(kBands.r, kBands.g, kBands.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

// Sends the batch to the GPU.
void GlRenderer::Upload() {
  // The element buffer binding is part of the vertex array's state, so the array is bound first;
  // otherwise the index buffer would be attached to whichever array was bound before.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const std::size_t vertexBytes = vertices_.size() * sizeof(Vertex);
  const std::size_t indexBytes = indices_.size() * sizeof(std::uint32_t);
  // Grown by doubling, then refilled in place: a steady frame asks the driver for no new storage.
  if (vertexBytes > vertexCapacity_) {
    // With 1000 bytes held, a need of 1200 grows it to 2000 and a need of 5000 to 5000. The
    // capacity never shrinks.
    vertexCapacity_ = std::max(vertexBytes, 2 * vertexCapacity_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr,
                 GL_STREAM_DRAW);
  }
  if (indexBytes > indexCapacity_) {
    indexCapacity_ = std::max(indexBytes, 2 * indexCapacity_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr,
                 GL_STREAM_DRAW);
  }
  if (vertexBytes)
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices_.data());
  if (indexBytes)
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes),
                    indices_.data());

}

void GlRenderer::Draw(const WorldDrawList& world, const CameraView* view, Viewport viewport) {
  // Reset before the early returns, so a frame that draws no shapes does not report the previous
  // frame's counts.
  drawnShapes_ = drawCalls_ = 0;
  drawnTriangles_ = 0;
  if (viewport.width <= 0 || viewport.height <= 0) return;
  const bool msaa = samples_ > 0 && view;
  if (msaa) UseMultisampleTarget(viewport);
  // Tests `samples_` a second time because UseMultisampleTarget may just have set it to 0 and
  // bound the window instead.
  const bool toWindow = !msaa || samples_ == 0;
  if (toWindow) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glEnable(GL_SCISSOR_TEST);
    // The viewport does not limit glClear; the scissor does, and it keeps the clears below from
    // touching the bands beside the picture.
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
  } else {
    // The multisample target is as large as the viewport, so drawing starts at its own corner; the
    // final blit puts the picture in its place in the window.
    glViewport(0, 0, viewport.width, viewport.height);
  }
  // The depth mask also governs glClear, so depth would not be cleared with writes turned off.
  glDepthMask(GL_TRUE);
  if (!view) {
    const Environment* air = Environment::Current();
    const Color horizon = air ? air->horizon : kHorizon;
    glClearColor(horizon.r, horizon.g, horizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  // The sky covers every pixel, so only depth needs clearing.
  glClear(GL_DEPTH_BUFFER_BIT);

  Cull(world, *view, static_cast<float>(viewport.height));
  vertices_.clear();
  indices_.clear();
  Append(world, opaque_);
  // Marks where the opaque indices end in the shared buffer, so the two groups can be drawn with
  // different blend and depth settings.
  const std::size_t opaqueIndices = indices_.size();
  Append(world, translucent_);
  Upload();
  drawnShapes_ = static_cast<int>(opaque_.size() + translucent_.size());
  drawnTriangles_ = static_cast<long>(indices_.size() / 3);

  static const Environment plain;
  const Environment* current = Environment::Current();
  const Environment& air = current ? *current : plain;
  // Normalizing a zero vector would give NaN, so a missing sun direction becomes straight down.
  const Vec3 light = glm::length(air.sun) > 1e-4f ? glm::normalize(air.sun) : Vec3(0, -1, 0);
  const Vec3 eye = view->position();
  // The sky first, under everything.
  glUseProgram(skyProgram_);
  // Takes clip-space positions back to world space, so the sky shader can find the direction
  // behind a pixel.
  const Mat4 inverse = glm::inverse(view->viewProjection());
  glUniformMatrix4fv(uSkyInverse_, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3f(uSkyCamera_, eye.x, eye.y, eye.z);
  SetColor(uSkyHorizon_, air.horizon);
  SetColor(uSkyZenith_, air.zenith);
  SetColor(uSkyBelow_, air.below);
  glUniform3f(uSkySun_, light.x, light.y, light.z);
  // The sky neither tests nor writes depth, so the shapes drawn afterwards cover it at whatever
  // distance they are.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 32);
  ++drawCalls_;
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The view flips z, which turns the meshes' counter-clockwise faces clockwise on screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  // A new world's pattern: its shader once, as the level loads (the old one stays if it fails).
  if (const int pattern = PatternNumber(air.groundPattern); pattern != pattern_) {
    std::string error;
    // A failed link still records the number; otherwise the same shader would be compiled again on
    // every frame. This step has to come before glUseProgram, since a successful link replaces
    // `program_` and its locations.
    if (!LinkWorld(pattern, error)) pattern_ = pattern;
  }
  glUseProgram(program_);
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(view->viewProjection()));
  glUniform3f(uLight_, light.x, light.y, light.z);
  glUniform3f(uCamera_, eye.x, eye.y, eye.z);
  SetColor(uFogColor_, air.horizon);
  // Keeps the range at least one unit long: a start and end both at 50 are sent as 50 and 51.
  glUniform2f(uFogRange_, air.fogStart, std::max(air.fogEnd, air.fogStart + 1));
  SetColor(uSkyLight_, air.skyLight);
  SetColor(uGroundLight_, air.groundLight);

  auto drawRange = [&](std::size_t first, std::size_t count) {
    if (count == 0) return;
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
    ++drawCalls_;
  };

  glDisable(GL_BLEND);
  drawRange(0, opaqueIndices);

  // Translucent shapes still test against the opaque depth but write none, so one cannot hide
  // another behind it; their far to near order does the layering.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  drawRange(opaqueIndices, indices_.size() - opaqueIndices);

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glUseProgram(0);

  if (!toWindow) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A multisample source cannot be scaled while it is resolved, so both rectangles have the same
    // size, and GL_NEAREST is enough.
    glBlitFramebuffer(0, 0, viewport.width, viewport.height, viewport.x, viewport.y,
                      viewport.x + viewport.width, viewport.y + viewport.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glDisable(GL_SCISSOR_TEST);
}

// The column's picture, shrunk into a small target of its own, then its outer strips stretched
// over the bands beside it, mirrored at the column's edges: a soft copy of the world for the
// bands from three blits, with no second pass over the shapes.
void GlRenderer::SoftenBands(Viewport column, Viewport window, int divisor) {
  // For a column of 400 by 800 and a divisor of 8 the copy is 50 by 100. The lower bounds keep a
  // tiny column or a zero divisor from giving an empty target.
  const int w = std::max(2, column.width / std::max(divisor, 1));
  const int h = std::max(2, column.height / std::max(divisor, 1));
  if (!softFbo_) {
    glGenFramebuffers(1, &softFbo_);
    glGenRenderbuffers(1, &softColor_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, softFbo_);
  // Storage is replaced just when the size changes, so a steady window reuses it.
  if (softWidth_ != w || softHeight_ != h) {
    glBindRenderbuffer(GL_RENDERBUFFER, softColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, softColor_);
    softWidth_ = w;
    softHeight_ = h;
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, softFbo_);
    // Reads the column from the window itself, so Draw must already have resolved its picture
    // there.
    glBlitFramebuffer(column.x, column.y, column.x + column.width, column.y + column.height, 0, 0,
                      w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, softFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The outer strips only: the ground and sky beside the track go on, not the runner.
    const int right = column.x + column.width;
    // For a copy 50 wide the strip is 15, or 30 percent of the width.
    const int strip = std::max(1, w * 3 / 10);
    // The source's x runs backwards, which mirrors the strip: its edge column 0 meets the column's
    // left side and column 15 lands at the window's left side. The right band does the same from w
    // inwards, so the picture continues without a jump at both edges.
    glBlitFramebuffer(strip, 0, 0, h, window.x, column.y, column.x, column.y + column.height,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBlitFramebuffer(w, 0, w - strip, h, right, column.y, window.x + window.width,
                      column.y + column.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads RGBA (the one format every GL reads back) and keeps RGB, flipping OpenGL's bottom-up rows.
void GlRenderer::ReadPixels(int width, int height, std::vector<unsigned char>& rgb) const {
  const auto w = static_cast<std::size_t>(std::max(width, 0));
  const auto h = static_cast<std::size_t>(std::max(height, 0));
  std::vector<unsigned char> rgba(w * h * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Rows are packed without padding, matching the size of `rgba`.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Reads the back buffer, so the frame has to be read before the window swaps; after a swap its
  // contents are undefined.
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  rgb.resize(w * h * 3);
  for (std::size_t y = 0; y < h; ++y)
    for (std::size_t x = 0; x < w; ++x)
      for (std::size_t c = 0; c < 3; ++c)
        rgb[(y * w + x) * 3 + c] = rgba[((h - 1 - y) * w + x) * 4 + c];
}

}  // namespace sr
