#include "frontend/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "frontend/gl_api.h"
#include "frontend/mesh_library.h"

namespace sr {

namespace {

constexpr int kWantedSamples = 4;
constexpr Vec3 kSun{-0.4f, -1.0f, 0.55f};
constexpr Vec3 kSkyLight{1.0f, 1.0f, 1.05f};
constexpr Vec3 kGroundLight{0.62f, 0.6f, 0.7f};
// Instance attributes follow the mesh's three.
constexpr GLuint kFirstInstanceAttribute = 3;

// Renderers that draw on the CPU: multisampling there costs more than the frame it smooths.
bool SoftwareRasteriser() {
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!name) return true;
  for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software", "swrast"})
    if (std::strstr(name, soft)) return true;
  return false;
}

unsigned Compile(GLenum type, const std::string& source, std::string& error) {
  const GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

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

GlRenderer::~GlRenderer() {
  for (const MeshBuffers& m : meshes_) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
  }
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
  if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
  if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
  if (program_) glDeleteProgram(program_);
  if (skyProgram_) glDeleteProgram(skyProgram_);
}

bool GlRenderer::Init(GlslDialect dialect, std::string& error) {
  dialect_ = dialect;
  program_ = Link(dialect, kWorldVertexShader, kWorldFragmentShader, error);
  if (!program_) return false;
  skyProgram_ = Link(dialect, kSkyVertexShader, kSkyFragmentShader, error);
  if (!skyProgram_) return false;
  uViewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  uLight_ = glGetUniformLocation(program_, "uLight");
  uCamera_ = glGetUniformLocation(program_, "uCamera");
  uFogColor_ = glGetUniformLocation(program_, "uFogColor");
  uFogRange_ = glGetUniformLocation(program_, "uFogRange");
  uSkyLight_ = glGetUniformLocation(program_, "uSkyLight");
  uGroundLight_ = glGetUniformLocation(program_, "uGroundLight");
  uSkyInverse_ = glGetUniformLocation(skyProgram_, "uInverseViewProjection");
  uSkyCamera_ = glGetUniformLocation(skyProgram_, "uCamera");
  uSkyHorizon_ = glGetUniformLocation(skyProgram_, "uHorizon");
  uSkyZenith_ = glGetUniformLocation(skyProgram_, "uZenith");
  uSkyBelow_ = glGetUniformLocation(skyProgram_, "uBelow");
  uSkyLight2_ = glGetUniformLocation(skyProgram_, "uLight");

  glGenBuffers(1, &instanceVbo_);
  for (int i = 0; i < WorldDrawList::kMeshCount; ++i) {
    const MeshData data = BuildMesh(static_cast<MeshKind>(i));
    MeshBuffers& m = meshes_[static_cast<std::size_t>(i)];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = MeshData::kFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    for (GLuint a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + 6; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    m.indexCount = static_cast<int>(data.indices.size());
  }
  glGenVertexArrays(1, &skyVao_);
  glBindVertexArray(0);

  if (!SoftwareRasteriser()) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    samples_ = std::min(kWantedSamples, static_cast<int>(most));
    if (samples_ < 2) samples_ = 0;
  }
  if (const GLenum code = glGetError(); code != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(code) + " while uploading the meshes";
    return false;
  }
  return true;
}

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
    samples_ = 0;
  }
}

// Keeps the shapes whose bounding spheres reach into the view and out of the full fog: opaque
// ones by mesh, translucent ones far to near.
void GlRenderer::Cull(const WorldDrawList& world, const CameraView& view) {
  opaque_.clear();
  translucent_.clear();
  const Mat4& m = view.viewProjection();
  std::array<Vec4, 6> planes{};
  for (int i = 0; i < 3; ++i) {
    const Vec4 row{m[0][i], m[1][i], m[2][i], m[3][i]};
    const Vec4 w{m[0][3], m[1][3], m[2][3], m[3][3]};
    planes[static_cast<std::size_t>(2 * i)] = w + row;
    planes[static_cast<std::size_t>(2 * i + 1)] = w - row;
  }
  for (Vec4& p : planes) p /= glm::length(Vec3(p));
  const Vec3 eye = view.position();
  const auto& shapes = world.shapes();
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const WorldDrawList::Shape& s = shapes[i];
    if (!(s.radius > 1e-6f) || s.color.a <= 0) continue;
    bool inside = true;
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), s.centre) + p.w < -s.radius) {
        inside = false;
        break;
      }
    if (!inside) continue;
    const float distance = glm::length(s.centre - eye);
    if (distance - s.radius > kFogEnd) continue;
    if (s.opaque())
      opaque_.push_back({static_cast<float>(s.mesh), static_cast<int>(i)});
    else
      translucent_.push_back({-distance, static_cast<int>(i)});
  }
  auto byKey = [](const Sorted& a, const Sorted& b) { return a.key < b.key; };
  std::stable_sort(opaque_.begin(), opaque_.end(), byKey);
  std::stable_sort(translucent_.begin(), translucent_.end(), byKey);
}

// The per-instance data of the shapes in `order`, after those already listed.
void GlRenderer::AppendInstances(const WorldDrawList& world, const std::vector<Sorted>& order) {
  const auto& shapes = world.shapes();
  for (const Sorted& o : order) {
    const WorldDrawList::Shape& s = shapes[static_cast<std::size_t>(o.shape)];
    Instance inst{};
    std::memcpy(inst.model, glm::value_ptr(s.model), sizeof inst.model);
    inst.color[0] = s.color.r;
    inst.color[1] = s.color.g;
    inst.color[2] = s.color.b;
    inst.color[3] = s.color.a;
    inst.params[0] = static_cast<float>(s.style);
    inst.params[1] = s.offset.x;
    inst.params[2] = s.offset.y;
    instances_.push_back(inst);
  }
}

void GlRenderer::Draw(const WorldDrawList& world, const CameraView* view, Viewport viewport) {
  drawnShapes_ = drawCalls_ = 0;
  if (viewport.width <= 0 || viewport.height <= 0) return;
  const bool msaa = samples_ > 0 && view;
  if (msaa) UseMultisampleTarget(viewport);
  const bool toWindow = !msaa || samples_ == 0;
  if (toWindow) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
  } else {
    glViewport(0, 0, viewport.width, viewport.height);
  }
  glDepthMask(GL_TRUE);
  glClearColor(kHorizon.r, kHorizon.g, kHorizon.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!view) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }

  Cull(world, *view);
  instances_.clear();
  AppendInstances(world, opaque_);
  AppendInstances(world, translucent_);
  drawnShapes_ = static_cast<int>(instances_.size());

  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const std::size_t bytes = instances_.size() * sizeof(Instance);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                 GL_STREAM_DRAW);
  }
  if (bytes > 0)
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The view flips z, which turns the meshes' counter-clockwise faces clockwise on screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glUseProgram(program_);
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(view->viewProjection()));
  const Vec3 light = glm::normalize(kSun);
  glUniform3f(uLight_, light.x, light.y, light.z);
  const Vec3 eye = view->position();
  glUniform3f(uCamera_, eye.x, eye.y, eye.z);
  SetColor(uFogColor_, kHorizon);
  glUniform2f(uFogRange_, kFogStart, kFogEnd);
  glUniform3f(uSkyLight_, kSkyLight.x, kSkyLight.y, kSkyLight.z);
  glUniform3f(uGroundLight_, kGroundLight.x, kGroundLight.y, kGroundLight.z);

  const auto& shapes = world.shapes();
  auto drawRuns = [&](const std::vector<Sorted>& order, std::size_t base) {
    std::size_t i = 0;
    while (i < order.size()) {
      const auto mesh = shapes[static_cast<std::size_t>(order[i].shape)].mesh;
      std::size_t j = i + 1;
      while (j < order.size() && shapes[static_cast<std::size_t>(order[j].shape)].mesh == mesh) ++j;
      const MeshBuffers& m = meshes_[static_cast<std::size_t>(mesh)];
      glBindVertexArray(m.vao);
      const std::size_t offset = (base + i) * sizeof(Instance);
      for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kFirstInstanceAttribute + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(offset + c * 4 * sizeof(float)));
      glVertexAttribPointer(kFirstInstanceAttribute + 4, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<const void*>(offset + offsetof(Instance, color)));
      glVertexAttribPointer(kFirstInstanceAttribute + 5, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<const void*>(offset + offsetof(Instance, params)));
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(j - i));
      ++drawCalls_;
      i = j;
    }
  };

  glDisable(GL_BLEND);
  drawRuns(opaque_, 0);

  // The sky fills what no opaque shape covered.
  glUseProgram(skyProgram_);
  const Mat4 inverse = glm::inverse(view->viewProjection());
  glUniformMatrix4fv(uSkyInverse_, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3f(uSkyCamera_, eye.x, eye.y, eye.z);
  SetColor(uSkyHorizon_, kHorizon);
  SetColor(uSkyZenith_, kZenith);
  SetColor(uSkyBelow_, kBelow);
  glUniform3f(uSkyLight2_, light.x, light.y, light.z);
  glDepthMask(GL_FALSE);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;

  glUseProgram(program_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  drawRuns(translucent_, opaque_.size());

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glUseProgram(0);

  if (!toWindow) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, viewport.width, viewport.height, viewport.x, viewport.y,
                      viewport.x + viewport.width, viewport.y + viewport.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glDisable(GL_SCISSOR_TEST);
}

// Reads RGBA (the one format every GL reads back) and keeps RGB, flipping OpenGL's bottom-up rows.
void GlRenderer::ReadPixels(int width, int height, std::vector<unsigned char>& rgb) const {
  const auto w = static_cast<std::size_t>(std::max(width, 0));
  const auto h = static_cast<std::size_t>(std::max(height, 0));
  std::vector<unsigned char> rgba(w * h * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  rgb.resize(w * h * 3);
  for (std::size_t y = 0; y < h; ++y)
    for (std::size_t x = 0; x < w; ++x)
      for (std::size_t c = 0; c < 3; ++c)
        rgb[(y * w + x) * 3 + c] = rgba[((h - 1 - y) * w + x) * 4 + c];
}

}  // namespace sr
