/*
 * Joins a dialect header to a shared GLSL body, and holds the four bodies: a vertex and fragment
 * pair for the world and another for the sky. The bodies carry no version line, so they have to
 * pass through ShaderSource before they are compiled. In the world pair the vertex stage settles
 * light, added rim light and fog, then hands on the style, world x and z and the scroll in one
 * vector, from which the fragment stage draws its pattern. The sky pair takes no vertex
 * attributes: it works out positions from the vertex number.
 */
#include "frontend/draw/shader_source.h"

namespace sr {

std::string ShaderSource(GlslDialect dialect, const char* body) {
  // The version directive has to come before any other statement, so the header goes in front. The
  // ES fragment language has no default precision for floats, and a body using them would not
  // compile without the precision line.
  const char* header = dialect == GlslDialect::Es300
                           ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                           : "#version 330 core\n";
  return std::string(header) + body;
}

// Batched vertices come in world space with their colour and (style, texture offset, shade).
// Light and fog are worked out per vertex (a software rasteriser pays for every per-pixel step);
// only the ground patterns are per pixel. Styles: 0 plain, 1 ground tiles, 2 scrolling stripes,
// 3 hexagons, 4 shadow blob, 5 glow.
const char* const kWorldVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
uniform mat4 uViewProjection;
uniform vec3 uLight;
uniform vec3 uCamera;
uniform vec2 uFogRange;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
out vec4 vColor;
out vec3 vLight;
out vec3 vAdd;
out vec4 vSurface;  // style, world x and z, texture offset y
out float vFog;
void main() {
  float style = aParams.x;
  float shade = aParams.w;
  vec3 n = normalize(aNormal);
  vec3 toEye = normalize(uCamera - aPosition);
  float sun = max(dot(n, -uLight), 0.0);
  vec3 ambient = mix(uGroundLight, uSkyLight, 0.5 + 0.5 * n.y);
  if (style > 4.5) {
    vLight = vec3(0.85 + 0.35 * sun);
    vAdd = vec3(0.08);
  } else if (style > 3.5) {
    vLight = vec3(shade);
    vAdd = vec3(0.0);
  } else {
    vLight = (ambient * 0.7 + vec3(1.0, 0.96, 0.88) * sun * 0.5) * shade;
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
    vAdd = vec3(0.16, 0.18, 0.22) * rim * step(style, 0.5);
  }
  vColor = aColor;
  vSurface = vec4(style, aPosition.x, aPosition.z, aParams.z);
  vFog = smoothstep(uFogRange.x, uFogRange.y, distance(aPosition, uCamera));
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The style arrives as an interpolated float, so it is tested by a band half a unit to each side:
// 2.0 falls between 1.5 and 2.5. Shadows return early and lose opacity with fog; the other styles
// blend toward the fog colour and keep their alpha. Stripes bend into chevrons 1.6 wide, repeating
// each 1.4 along z. GROUND_PATTERN must be defined ahead of this text, since GLSL does not read an
// undefined name in #if as 0; values other than 1 to 3 give the tiles.
const char* const kWorldFragmentShader = R"(
in vec4 vColor;
in vec3 vLight;
in vec3 vAdd;
in vec4 vSurface;
in float vFog;
uniform vec3 uFogColor;
// GROUND_PATTERN, defined when the shader is built: on track tiles 0 tiles, 1 planks, 2 stone,
// 3 a glowing grid.
out vec4 fragColor;

float Hash(vec2 p) {
  return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453);
}

float Edge(vec2 f, float width) {
  return 1.0 - smoothstep(0.0, width, min(min(f.x, 1.0 - f.x), min(f.y, 1.0 - f.y)));
}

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
  float style = vSurface.x;
  if (style > 3.5 && style < 4.5) {
    fragColor = vec4(0.05, 0.05, 0.12, vColor.a * vLight.x * (1.0 - vFog));
    return;
  }
  vec3 base = vColor.rgb;
  vec2 at = vSurface.yz;
  if (style > 0.5 && style < 1.5) {
#if GROUND_PATTERN == 1
    {
      // Boards along the run, their ends staggered, with a faint grain.
      vec2 cell = vec2(at.x / 1.25, at.y / 5.0);
      cell.y += 0.37 * floor(cell.x);
      vec2 f = fract(cell);
      float tone = Hash(floor(cell));
      float grain = 0.5 + 0.5 * sin(at.y * 9.0 + tone * 20.0 + sin(at.x * 3.0) * 2.0);
      base *= (0.9 + 0.14 * tone) * (1.0 - 0.05 * grain) * (1.0 - 0.3 * Edge(f, 0.03));
    }
#elif GROUND_PATTERN == 2
    {
      // Cut stone in courses, each block a little lighter or darker.
      vec2 cell = vec2(at.x / 1.7, at.y / 1.1);
      cell.x += 0.5 * mod(floor(cell.y), 2.0);
      vec2 f = fract(cell);
      base *= (0.88 + 0.16 * Hash(floor(cell))) * (1.0 - 0.28 * Edge(f, 0.06));
    }
#elif GROUND_PATTERN == 3
    {
      // A dark floor under glowing lines.
      vec2 f = fract(at / 2.5);
      base = mix(base, vec3(0.55, 0.95, 1.0), Edge(f, 0.045) * 0.8);
    }
#else
    {
      vec2 cell = at / 2.5;
      vec2 f = fract(cell);
      float checker = mod(floor(cell.x) + floor(cell.y), 2.0);
      base *= (1.0 - 0.05 * checker) * (1.0 - 0.12 * Edge(f, 0.035));
    }
#endif
  } else if (style > 1.5 && style < 2.5) {
    float s = fract((at.y + vSurface.w * 2.0) / 1.4 - abs(fract(at.x / 1.6) - 0.5) * 0.8);
    base *= mix(0.78, 1.08, smoothstep(0.45, 0.55, s));
  } else if (style > 2.5 && style < 3.5) {
    float edge = HexEdge(at * 0.8);
    float shine = 0.5 + 0.5 * sin(at.y * 0.15 - vSurface.w * 20.0);
    base = mix(base * 1.25, base * 0.85, smoothstep(0.02, 0.08, edge)) + vec3(0.06) * shine;
  }
  fragColor = vec4(mix(base * vLight + vAdd, uFogColor, vFog), vColor.a);
}
)";

// A band of strips over the whole view, drawn first: each vertex takes the colour of the view ray
// through it (a haze at the horizon, deep blue high up, a paler blue below), so the pixels only
// blend between them.
const char* const kSkyVertexShader = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCamera;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uBelow;
uniform vec3 uLight;
out vec3 vColour;
void main() {
  int row = gl_VertexID / 2;
  vec2 ndc = vec2(float(gl_VertexID % 2) * 2.0 - 1.0, float(row) / 7.5 - 1.0);
  vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCamera);
  vec3 sky = mix(uHorizon, uZenith, smoothstep(0.0, 0.5, dir.y));
  vec3 below = mix(uHorizon, uBelow, smoothstep(0.0, 0.35, -dir.y));
  vColour = dir.y >= 0.0 ? sky : below;
  vColour += vec3(1.0, 0.9, 0.7) * pow(max(dot(dir, -uLight), 0.0), 24.0) * 0.25;
  gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// The input must keep the name and type of the vertex stage's output or the program will not link.
// That stage places two vertices to a row, row 0 at the bottom edge (-1) and row 15 at the top (15
// / 7.5 - 1 = 1), so vertex numbers 0 to 31 span the view.
const char* const kSkyFragmentShader = R"(
in vec3 vColour;
out vec4 fragColor;
void main() {
  fragColor = vec4(vColour, 1.0);
}
)";

}  // namespace sr
