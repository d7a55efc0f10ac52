/*
 * Converts between euler angles and quaternions, builds rotations from directions, and turns
 * doubles into ints without undefined casts. QuatToEuler reads its angles from the matrix of the
 * product EulerToQuat forms, so the two must change together. Directions too short to normalise
 * give the identity.
 */
#include "platform/core/math.h"

#include <cmath>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

namespace sr {

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;

float Wrap360(float degrees) {
  float w = std::fmod(degrees, 360.0f);
  // fmod keeps the sign, so -30 becomes 330. A tiny negative such as -1e-9 rounds to exactly 360
  // here, which the next line turns into 0.
  if (w < 0) w += 360.0f;
  if (w >= 360.0f) w -= 360.0f;
  return w;
}
}  // namespace

Quat EulerToQuat(Vec3 degrees) {
  const Quat qx = glm::angleAxis(degrees.x * kDeg, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(degrees.y * kDeg, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(degrees.z * kDeg, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 QuatToEuler(Quat q) {
  q = glm::normalize(q);
  // Rotation matrix of R = Ry * Rx * Rz; its m[2][1] element (row 1, column 2) is -sin(x).
  const glm::mat3 m = glm::mat3_cast(q);
  const float sinX = -m[2][1];
  float x, y, z;
  if (std::fabs(sinX) > 0.99999f) {
    // Gimbal lock: roll folds into yaw.
    x = std::copysign(90.0f * kDeg, sinX);
    // With roll set to 0 the first column is (cos y, 0, -sin y), which gives the yaw alone.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  } else {
    x = std::asin(sinX);
    // Both arguments of each atan2 carry the factor cos(x), positive here, so it cancels.
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  }
  return {Wrap360(x / kDeg), Wrap360(y / kDeg), Wrap360(z / kDeg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return kIdentity;
  const Vec3 f = forward / len;
  // For up = +y and f = +z this is +x, so the columns r, u, f form a right-handed basis.
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Forward parallel to up: any right axis perpendicular to forward will do.
    r = glm::cross(std::fabs(f.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 0, 1), f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
  const float lf = glm::length(from), lt = glm::length(to);
  if (lf < 1e-6f || lt < 1e-6f) return kIdentity;
  return glm::rotation(from / lf, to / lt);
}

int SaturatingToInt(double v) {
  if (std::isnan(v)) return 0;
  // The range checks come before the cast, which is undefined for values outside int.
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

int SaturatingCeilToInt(double v) {
  return SaturatingToInt(std::ceil(v));
}

Color LerpColor(const Color& a, const Color& b, float t) {
  t = Clamp01(t);
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace sr
