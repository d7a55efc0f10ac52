/*
 * Holds the GLSL bodies for the world and sky passes and joins each to a dialect header. The world
 * vertex shader builds the model matrix from instance attributes and hands style and scroll offset
 * to the fragment shader, which compares style against half steps because it arrives as a float.
 * The shadow style returns early and fades out with fog, while the others are patterned, lit and
 * mixed towards the fog colour. The sky vertex shader needs no vertex buffer: vertex numbers 0, 1
 * and 2 become the corners (-1,-1), (3,-1) and (-1,3), which cover the view.
 */
#include "frontend/shader_source.h"

namespace sr {

// The bodies carry no #version line of their own: GLSL wants it ahead of everything but comments
// and white space, so the header must come first. The body must be a non-null, terminated string.
std::string ShaderSource(GlslDialect dialect, const char* body) {
  // GLSL ES gives floats no default precision in fragment shaders, so the Es300 header declares
  // one; desktop 3.30 needs none.
  const char* header = dialect == GlslDialect::Es300
                           ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                           : "#version 330 core\n";
  return std::string(header) + body;
}

// Per instance: the model matrix in four columns, the colour and (style, texture offset).
// Normals take the model's rotation and the inverse of its scale, exact for rotated, scaled parts.
const char* const kWorldVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aShade;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aParams;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec3 vParams;
out float vShade;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  mat3 axes = mat3(model);
  vec3 inverseScale = vec3(dot(axes[0], axes[0]), dot(axes[1], axes[1]), dot(axes[2], axes[2]));
  vNormal = axes * (aNormal / max(inverseScale, vec3(1e-8)));
  vWorld = world.xyz;
  vColor = aColor;
  vParams = aParams.xyz;
  vShade = aShade;
  gl_Position = uViewProjection * world;
}
)";

// Styles: 0 plain, 1 ground tiles, 2 scrolling stripes, 3 hexagons, 4 shadow blob, 5 glow.
const char* const kWorldFragmentShader = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec3 vParams;
in float vShade;
uniform vec3 uLight;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
out vec4 fragColor;

// Distance to the nearest edge of a hexagon grid: 0 on the edges, 0.5 at the centres.
float HexEdge(vec2 p) {
  const vec2 s = vec2(1.0, 1.7320508);
  vec4 hc = floor(vec4(p, p - vec2(0.5, 1.0)) / s.xyxy) + 0.5;
  vec4 h = vec4(p - hc.xy * s, p - (hc.zw + 0.5) * s);
  vec2 g = dot(h.xy, h.xy) < dot(h.zw, h.zw) ? h.xy : h.zw;
  vec2 a = abs(g);
  return 0.5 - max(dot(a, s * 0.5), a.x);
}

void main() {
  float style = vParams.x;
  float fog = smoothstep(uFogRange.x, uFogRange.y, distance(vWorld, uCamera));
  if (style > 3.5 && style < 4.5) {
    fragColor = vec4(0.05, 0.05, 0.12, vColor.a * vShade * (1.0 - fog));
    return;
  }
  vec3 base = vColor.rgb;
  if (style > 0.5 && style < 1.5) {
    vec2 cell = vWorld.xz / 2.5;
    vec2 f = fract(cell);
    float checker = mod(floor(cell.x) + floor(cell.y), 2.0);
    float grout = 1.0 - smoothstep(0.0, 0.035, min(min(f.x, 1.0 - f.x), min(f.y, 1.0 - f.y)));
    base *= (1.0 - 0.05 * checker) * (1.0 - 0.12 * grout);
  } else if (style > 1.5 && style < 2.5) {
    float s = fract((vWorld.z + vParams.z * 2.0) / 1.4 - abs(fract(vWorld.x / 1.6) - 0.5) * 0.8);
    base *= mix(0.78, 1.08, smoothstep(0.45, 0.55, s));
  } else if (style > 2.5 && style < 3.5) {
    float edge = HexEdge(vWorld.xz * 0.8);
    float shine = 0.5 + 0.5 * sin(vWorld.z * 0.15 - vParams.z * 20.0);
    base = mix(base * 1.25, base * 0.85, smoothstep(0.02, 0.08, edge)) + vec3(0.06) * shine;
  }
  vec3 n = normalize(vNormal);
  vec3 toEye = normalize(uCamera - vWorld);
  if (dot(n, toEye) < 0.0) n = -n;
  float sun = max(dot(n, -uLight), 0.0);
  vec3 ambient = mix(uGroundLight, uSkyLight, 0.5 + 0.5 * n.y);
  vec3 lit;
  if (style > 4.5) {
    lit = base * (0.85 + 0.35 * sun) + vec3(0.08);
  } else {
    lit = base * (ambient * 0.7 + vec3(1.0, 0.96, 0.88) * sun * 0.5) * vShade;
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
    lit += vec3(0.16, 0.18, 0.22) * rim * step(style, 0.5);
  }
  fragColor = vec4(mix(lit, uFogColor, fog), vColor.a);
}
)";

// One triangle over the whole view at the far plane; the colour follows the height of the view
// ray: a haze at the horizon, deep blue up high, a paler blue below.
const char* const kSkyVertexShader = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Each pixel is unprojected at the far plane, divided by w, and the camera position subtracted to
// get the view ray. The matrix must therefore be the inverse of the full view-projection, with the
// camera's translation in it. Both gradients start from uHorizon at dir.y 0, so they meet without
// a seam; upwards, dir.y 0.25 is halfway to uZenith and 0.5 reaches it. uLight points the way the
// light travels, hence the minus sign, and the power of 24 keeps the glow close to the sun.
const char* const kSkyFragmentShader = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCamera;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uBelow;
uniform vec3 uLight;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCamera);
  vec3 sky = mix(uHorizon, uZenith, smoothstep(0.0, 0.5, dir.y));
  vec3 below = mix(uHorizon, uBelow, smoothstep(0.0, 0.35, -dir.y));
  vec3 colour = dir.y >= 0.0 ? sky : below;
  colour += vec3(1.0, 0.9, 0.7) * pow(max(dot(dir, -uLight), 0.0), 24.0) * 0.25;
  fragColor = vec4(colour, 1.0);
}
)";

}  // namespace sr
