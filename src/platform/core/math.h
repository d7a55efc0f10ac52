// Vector, rotation and colour types shared by the engine and the game, with the euler-angle
// convention designers author in (degrees; applied roll about z, then pitch about x, then yaw about
// y).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sr {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Four floats r, g, b, a in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation from euler angles in degrees (x pitch, y yaw, z roll).
[[nodiscard]] Quat EulerToQuat(Vec3 degrees);
// Euler angles in degrees, each in [0, 360), such that EulerToQuat gives the same rotation back.
[[nodiscard]] Vec3 QuatToEuler(Quat q);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
[[nodiscard]] Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
// Rotation that turns direction `from` onto direction `to` by the shortest arc.
[[nodiscard]] Quat FromToRotation(Vec3 from, Vec3 to);

[[nodiscard]] inline float Clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
[[nodiscard]] inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
// Float to int as the game expects of a cast: truncates toward zero, saturates at the int range,
// and NaN gives 0 (never undefined behaviour).
[[nodiscard]] int SaturatingToInt(double v);
// Same, rounding up first (the ceiling of v).
[[nodiscard]] int SaturatingCeilToInt(double v);

[[nodiscard]] Color LerpColor(const Color& a, const Color& b, float t);

}  // namespace sr
