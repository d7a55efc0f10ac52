// The running game: one scene, the clock, input, the random source, templates, scene builders and
// the engine systems, advanced one frame at a time by a host. One engine is current at a time; it
// holds the hooks game code reaches as if they were the process's (see EngineHooks).
//
// One frame:
//   0. the host's clicks and requests queued in the input
//   1. clock: frame time = real delta x time scale; far parts of the scene sleep or wake
//   2. before-first-frame hooks
//   3. fixed 0.02 s physics steps from an accumulator: behaviours, then systems (physics world)
//   4. frame hooks, then systems' AfterFrameSteps (timed routines, tweens)
//   5. systems' Animate (animators, inverse kinematics)
//   6. after-frame hooks, pending destruction, then a pending scene load
#pragma once

#include <cassert>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/engine_hooks.h"
#include "platform/core/engine_system.h"
#include "platform/core/input.h"
#include "platform/core/prefabs.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace sr {

struct ScreenSize {
  int width = 1080;
  int height = 1920;
};

class Engine {
 public:
  using SceneBuilder = std::function<void(Engine&)>;

  explicit Engine(std::uint64_t seed = 0x5eed);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine made last and not yet destroyed.
  [[nodiscard]] static Engine& Current() {
    assert(current_ && "no engine is running");
    return *current_;
  }
  [[nodiscard]] static bool HasCurrent() { return current_ != nullptr; }

  [[nodiscard]] Scene& scene() { return *scene_; }
  [[nodiscard]] Time& time() { return time_; }
  [[nodiscard]] Input& input() { return input_; }
  [[nodiscard]] Random& random() { return random_; }
  [[nodiscard]] Prefabs& prefabs() { return prefabs_; }
  ScreenSize screen;

  // Scene builders by index; index 0 is the game scene.
  void RegisterScene(int index, SceneBuilder builder);
  // Loads at the end of the current frame; outside a frame (setting up, before the first) at
  // once. Every object not marked to survive reloads is destroyed first. The game asks only from
  // inside a frame, hosts' clicks included (Input::Click).
  void LoadScene(int index);
  void ReloadScene() { LoadScene(activeSceneIndex_); }
  [[nodiscard]] int activeSceneIndex() const { return activeSceneIndex_; }
  [[nodiscard]] bool inFrame() const { return inFrame_; }

  // Runs one frame of `realDeltaSeconds` real time.
  void RunFrame(float realDeltaSeconds);
  // The application-quit notification to every behaviour.
  void Quit();

  // The engine's system of type S, made on first use. Systems advance in the order of S::kOrder
  // (ascending), then in order of first use.
  template <class S>
  S& System() {
    const void* key = &SystemKey<S>;
    for (auto& entry : systems_)
      if (entry.key == key) return static_cast<S&>(*entry.system);
    auto owned = std::make_unique<S>(*this);
    S& ref = *owned;
    AddSystem(key, S::kOrder, std::move(owned));
    return ref;
  }

  // The system of type S if it has been made, else null.
  template <class S>
  [[nodiscard]] S* FindSystem() {
    const void* key = &SystemKey<S>;
    for (auto& entry : systems_)
      if (entry.key == key) return static_cast<S*>(entry.system.get());
    return nullptr;
  }

  // Calls `f(EngineSystem&)` for each system, in their order.
  template <class F>
  void ForEachSystem(F&& f) {
    for (std::size_t i = 0; i < systems_.size(); ++i) f(*systems_[i].system);
  }

  // This engine's hook of type T (a service's current pointer, a loader, a manager's cache),
  // made on first use and dropped with the engine.
  template <class T>
  [[nodiscard]] T& Hook() {
    return hooks_.Get<T>();
  }

 private:
  static inline Engine* current_ = nullptr;
  template <class S>
  static inline const char SystemKey = 0;
  struct SystemEntry {
    const void* key;
    int order;
    std::unique_ptr<EngineSystem> system;
  };
  void AddSystem(const void* key, int order, std::unique_ptr<EngineSystem> system);
  void LoadNow(int index);

  EngineHooks hooks_;  // first made, last dropped: the scene's teardown may still reach them
  Time time_;
  Input input_;
  Random random_;
  std::vector<SystemEntry> systems_;
  std::unique_ptr<Scene> scene_;
  Prefabs prefabs_;
  std::map<int, SceneBuilder> builders_;
  std::optional<int> pendingLoad_;
  int activeSceneIndex_ = 0;
  double fixedAccumulator_ = 0;
  bool inFrame_ = false;
  Engine* previous_ = nullptr;
};

// Shorthands for game code: the current engine's pieces.
inline Scene& CurrentScene() {
  return Engine::Current().scene();
}
inline Time& GameTime() {
  return Engine::Current().time();
}
inline Input& CurrentInput() {
  return Engine::Current().input();
}
inline Random& Rng() {
  return Engine::Current().random();
}
// A new object in the current scene.
inline GameObject& NewObject(std::string_view name, Transform* parent = nullptr) {
  return CurrentScene().CreateObject(name, parent);
}
// Queue destruction at the end of the frame.
inline void Destroy(GameObject& object) {
  object.scene().Destroy(object);
}
inline void Destroy(Behaviour& behaviour) {
  behaviour.gameObject().scene().Destroy(behaviour);
}
inline GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr) {
  return Engine::Current().prefabs().Instantiate(prefab, parent);
}
inline GameObject& Instantiate(const Prefab& prefab, Vec3 position, Quat rotation,
                               Transform* parent = nullptr) {
  return Engine::Current().prefabs().Instantiate(prefab, position, rotation, parent);
}

}  // namespace sr
