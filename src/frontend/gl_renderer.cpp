/*
 * Builds a fixed set of unit meshes on the CPU, uploads each into its own vertex array, and draws
 * the world's shapes by scaling and placing those meshes with a model matrix. Init has to succeed
 * before Draw, since it creates the program, the uniform locations and the mesh buffers that
 * DrawPass uses. Draw sets the state shared by a frame and runs DrawPass twice, opaque shapes
 * first and translucent ones second. All of it, the destructor included, needs the GL context to
 * be current.
 */
#include "frontend/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// WebGL2 speaks GLSL ES 3.00; the shaders below are written to be valid in both.
#define SR_GLSL_VERSION "#version 300 es\nprecision highp float;\n"
#else
// Has to come before the include: glcorearb.h declares the GL functions themselves only when this
// is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#define SR_GLSL_VERSION "#version 330 core\n"
#endif

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace sr {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;  // around round meshes
constexpr int kRings = 12;     // from pole to pole of spheres and capsules
constexpr float kFogStart = 60, kFogEnd = 320;

// The world position is passed on because fog depends on each fragment's distance from the camera.
// Normals get a matrix of their own, as the model matrix would tilt them under uneven scaling.
const char* const kVertexShader = SR_GLSL_VERSION R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormal;
out vec3 vNormal;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormal * aNormal;
  gl_Position = uViewProjection * world;
}
)";

// One directional light with ambient, then fog toward the ground colour far down the track.
const char* const kFragmentShader = SR_GLSL_VERSION R"(
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uLight;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
  float diffuse = max(dot(normalize(vNormal), -uLight), 0.0);
  vec3 lit = uColor.rgb * (0.5 + 0.6 * diffuse);
  float fog = smoothstep(uFogRange.x, uFogRange.y, distance(vWorld, uCamera));
  fragColor = vec4(mix(lit, uFogColor, fog), uColor.a);
}
)";

// A mesh being built: six floats per vertex, and three indices per triangle. A corner shared by
// faces with different normals is stored once for each normal, otherwise the edge would be shaded
// as if rounded.
struct MeshData {
  std::vector<float> vertices;  // position, normal
  std::vector<std::uint32_t> indices;

  // One element at a time: GCC 12 at -O3 misreads range inserts here as overflows.
  std::uint32_t Vertex(Vec3 p, Vec3 n) {
    for (const float f : {p.x, p.y, p.z, n.x, n.y, n.z}) vertices.push_back(f);
    // The index of the vertex just added: after the second one there are 12 floats, and 12 / 6 - 1
    // = 1.
    return static_cast<std::uint32_t>(vertices.size() / 6 - 1);
  }
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
  }
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // The corners must run around the rim in order, because the split follows the diagonal from a
    // to c.
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // A flat rectangle around `centre` spanned by `u` and `v` (half extents), facing `n`.
  void Face(Vec3 centre, Vec3 u, Vec3 v, Vec3 n) {
    const auto a = Vertex(centre - u - v, n), b = Vertex(centre + u - v, n),
               c = Vertex(centre + u + v, n), d = Vertex(centre - u + v, n);
    Quad(a, b, c, d);
  }
};

// A 1 x 1 x 1 box around the origin.
MeshData Cube() {
  MeshData m;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    // Taking the axes in cyclic order makes u x v point along n: for i = 0, n is x, u is y and v
    // is z. The opposite face swaps u and v, so its winding turns with its normal.
    const Vec3 n = axes[i], u = axes[(i + 1) % 3] * 0.5f, v = axes[(i + 2) % 3] * 0.5f;
    m.Face(n * 0.5f, u, v, n);
    m.Face(-n * 0.5f, v, u, -n);
  }
  return m;
}

// A sphere of diameter 1; with `stretch` > 0 its halves part by 2 x stretch along y, joined by a
// straight band: the capsule.
MeshData Round(float stretch) {
  MeshData m;
  std::uint32_t previous = 0;
  for (int row = 0; row <= kRings + 1; ++row) {
    // Rows 0..kRings/2 are the upper half; the equator repeats as the first row of the lower half.
    const int ring = row <= kRings / 2 ? row : row - 1;
    // The angle down from the top pole, 0 to pi. With 12 rings there are 14 rows, and rows 6 and 7
    // both get ring 6, the equator, lifted by +stretch and -stretch. At stretch 0 the two coincide
    // and the band between them has no area; at 0.5 the shape reaches from y = -1 to y = 1.
    const float phi = kPi * static_cast<float>(ring) / kRings;
    const float lift = row <= kRings / 2 ? stretch : -stretch;
    const std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size() / 6);
    // Runs one step past the last segment, so each row holds 25 vertices and its end meets its
    // start. The quads can then use s + 1 without wrapping around.
    for (int s = 0; s <= kSegments; ++s) {
      const float theta = 2 * kPi * static_cast<float>(s) / kSegments;
      const Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      m.Vertex(n * 0.5f + Vec3(0, lift, 0), n);
    }
    // Joins this row to the one above; the first row has nothing above it.
    if (row > 0)
      for (std::uint32_t s = 0; s < kSegments; ++s)
        m.Quad(previous + s, previous + s + 1, first + s + 1, first + s);
    previous = first;
  }
  return m;
}

// Diameter 1, from y = -1 to y = 1, with flat caps.
MeshData Cylinder() {
  MeshData m;
  // The centres of the two caps, shared by all the triangles that fan out from them.
  const std::uint32_t top = m.Vertex({0, 1, 0}, {0, 1, 0});
  const std::uint32_t bottom = m.Vertex({0, -1, 0}, {0, -1, 0});
  for (int s = 0; s < kSegments; ++s) {
    const float a0 = 2 * kPi * static_cast<float>(s) / kSegments,
                a1 = 2 * kPi * static_cast<float>(s + 1) / kSegments;
    const Vec3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
    const Vec3 p0 = n0 * 0.5f, p1 = n1 * 0.5f;
    // The Vertex calls may run in any order, since C++ leaves the order of arguments open. The
    // quad still comes out right because each call returns the index of its own vertex.
    m.Quad(m.Vertex(p0 + Vec3(0, 1, 0), n0), m.Vertex(p1 + Vec3(0, 1, 0), n1),
           m.Vertex(p1 - Vec3(0, 1, 0), n1), m.Vertex(p0 - Vec3(0, 1, 0), n0));
    // The rim is added again with straight up and down normals; sharing the side's vertices would
    // shade the caps as if they curved into the wall.
    const std::uint32_t t0 = m.Vertex(p0 + Vec3(0, 1, 0), {0, 1, 0}),
                        t1 = m.Vertex(p1 + Vec3(0, 1, 0), {0, 1, 0});
    const std::uint32_t b0 = m.Vertex(p0 - Vec3(0, 1, 0), {0, -1, 0}),
                        b1 = m.Vertex(p1 - Vec3(0, 1, 0), {0, -1, 0});
    m.Triangle(top, t1, t0);
    m.Triangle(bottom, b0, b1);
  }
  return m;
}

MeshData Build(WorldDrawList::Mesh mesh) {
  MeshData m;
  switch (mesh) {
    case WorldDrawList::Mesh::Cube:
      return Cube();
    case WorldDrawList::Mesh::Sphere:
      return Round(0);
    case WorldDrawList::Mesh::Capsule:
      return Round(0.5f);
    case WorldDrawList::Mesh::Cylinder:
      return Cylinder();
    case WorldDrawList::Mesh::Plane:  // 10 x 10 on the ground, facing up
      m.Face({0, 0, 0}, {0, 0, 5}, {5, 0, 0}, {0, 1, 0});
      return m;
    case WorldDrawList::Mesh::Quad:  // 1 x 1 upright, facing a camera that looks along +z
      m.Face({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
      return m;
  }
  // Reached only by a value outside the enum; the caller then still gets a mesh it can draw.
  return Cube();
}

// Returns the shader's name, which the caller must delete, or 0 with the driver's log in `error`.
// GL never hands out 0 as a shader name, so it can stand for failure.
unsigned Compile(GLenum type, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// Names still at 0 were never created, so a renderer whose Init failed or never ran is cleaned up
// the same way.
GlRenderer::~GlRenderer() {
  for (const MeshBuffers& m : meshes_) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
  }
  if (program_) glDeleteProgram(program_);
}

bool GlRenderer::Init(std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
  if (!vs) return false;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // A shader attached to a program is only marked for deletion here and goes away with the
  // program, so neither needs to be kept.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    error = std::string("shader does not link: ") + log;
    // The program is not deleted on this path; program_ keeps its name and the destructor frees
    // it.
    return false;
  }
  uViewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  uModel_ = glGetUniformLocation(program_, "uModel");
  uNormal_ = glGetUniformLocation(program_, "uNormal");
  uColor_ = glGetUniformLocation(program_, "uColor");
  uLight_ = glGetUniformLocation(program_, "uLight");
  uCamera_ = glGetUniformLocation(program_, "uCamera");
  uFogColor_ = glGetUniformLocation(program_, "uFogColor");
  uFogRange_ = glGetUniformLocation(program_, "uFogRange");

  // The loop number serves both as the Mesh value and as the slot in meshes_, and DrawPass looks
  // meshes up the same way. The enum's values therefore have to run from 0 without gaps.
  for (int i = 0; i < WorldDrawList::kMeshCount; ++i) {
    const MeshData data = Build(static_cast<WorldDrawList::Mesh>(i));
    MeshBuffers& m = meshes_[static_cast<std::size_t>(i)];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    // The vertex array records the index buffer binding, so this must happen while m.vao is bound.
    // DrawPass then binds only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Each attribute remembers the array buffer bound at this moment. A vertex takes 24 bytes: the
    // position at byte 0 and the normal at byte 12, matching locations 0 and 1 in the shader.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    m.indexCount = static_cast<int>(data.indices.size());
  }
  // Unbound so that later buffer bindings cannot change the last mesh's vertex array.
  glBindVertexArray(0);
  if (const GLenum code = glGetError(); code != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(code) + " while uploading the meshes";
    return false;
  }
  return true;
}

void GlRenderer::Draw(const WorldDrawList& world, const CameraView* view, Vec3 cameraPosition,
                      int width, int height) {
  glViewport(0, 0, width, height);
  glClearColor(kBackground.r, kBackground.g, kBackground.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!view) return;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(
      GL_CULL_FACE);  // the z flip of the view turns windings around; meshes are closed anyway
  glUseProgram(program_);
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(view->viewProjection()));
  // The direction in which the light travels, mostly downward. The shader negates it, so faces
  // turned upward are lit the most.
  const Vec3 light = glm::normalize(Vec3(-0.35f, -1.0f, 0.45f));
  glUniform3f(uLight_, light.x, light.y, light.z);
  glUniform3f(uCamera_, cameraPosition.x, cameraPosition.y, cameraPosition.z);
  glUniform3f(uFogColor_, kBackground.r, kBackground.g, kBackground.b);
  glUniform2f(uFogRange_, kFogStart, kFogEnd);

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  // Opaque shapes go first and fill the depth buffer. Translucent ones are then tested against it
  // but do not write to it, so they blend over what is behind them without hiding each other.
  DrawPass(world, false);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawPass(world, true);
  // glClear obeys the depth mask: left off, it would keep the next frame's clear from resetting
  // the depth buffer.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
}

void GlRenderer::DrawPass(const WorldDrawList& world, bool translucent) {
  int bound = -1;
  for (const WorldDrawList::Shape& shape : world.shapes()) {
    // Each visible shape belongs to exactly one pass: alpha 1 is drawn in the opaque pass, 0.5 in
    // the translucent one, and 0 or less in neither.
    if ((shape.color.a < 0.999f) != translucent || shape.color.a <= 0) continue;
    // A flattened shape has no normals to light and nothing to show.
    if (std::fabs(glm::determinant(glm::mat3(shape.model))) < 1e-12f) continue;
    const int mesh = static_cast<int>(shape.mesh);
    // Neighbouring shapes with the same mesh share one binding; -1 matches no mesh, so the first
    // shape drawn always binds.
    if (mesh != bound) {
      glBindVertexArray(meshes_[static_cast<std::size_t>(mesh)].vao);
      bound = mesh;
    }
    // Needs an invertible matrix, which the determinant test above guarantees. With a scale of (2,
    // 1, 1) the x part of a normal is halved, which keeps it at right angles to the stretched
    // surface.
    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(shape.model));
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(shape.model));
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4f(uColor_, shape.color.r, shape.color.g, shape.color.b, shape.color.a);
    glDrawElements(GL_TRIANGLES, meshes_[static_cast<std::size_t>(mesh)].indexCount,
                   GL_UNSIGNED_INT, nullptr);
  }
}

// Resizes `rgb` to width x height x 3 bytes, reads into it and swaps rows from the outside in.
// With a height of 5, rows 0 and 4 and rows 1 and 3 change places and row 2 stays.
void GlRenderer::ReadPixels(int width, int height, std::vector<unsigned char>& rgb) const {
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  rgb.resize(row * static_cast<std::size_t>(height));
  // GL pads rows to 4 bytes by default: at width 5 a row of 15 bytes would take 16, and the read
  // would run past the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  // OpenGL's rows run bottom up.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(
        rgb.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)),
        rgb.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y + 1)),
        rgb.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)));
}

}  // namespace sr
