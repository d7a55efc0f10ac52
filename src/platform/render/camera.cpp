#include "platform/render/camera.h"

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"

namespace sr {

namespace {
// Live cameras in the order they became live. Every camera leaves the list in OnDisabled, which
// also runs at destruction and scene teardown, so no entry outlives its camera; Main() therefore
// scans the few cameras there are, never the scene.
std::vector<Camera*>& LiveCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

void Camera::OnEnabled() {
  LiveCameras().push_back(this);
}

void Camera::OnDisabled() {
  auto& cameras = LiveCameras();
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

Camera* Camera::Main() {
  if (!Engine::HasCurrent()) return nullptr;
  const Scene& scene = CurrentScene();
  Camera* first = nullptr;
  for (Camera* camera : LiveCameras()) {
    if (&camera->gameObject().scene() != &scene) continue;
    if (camera->gameObject().CompareTag("MainCamera")) return camera;
    if (!first) first = camera;
  }
  return first;
}

}  // namespace sr
