// Base of every scene manager: Instance() finds the manager in the scene, caches it, and makes a
// bare one (surviving reloads) when the scene has none. After the application quits it returns
// null with a warning.
#pragma once

#include <mutex>
#include <string>

#include "platform/core/class_name.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace sr {

template <class T>
class Singleton : public Behaviour {
 public:
  [[nodiscard]] static T* Instance() {
    State& state = Engine::Current().Hook<State>();
    if (state.m_ShuttingDown) {
      LogWarning("[Singleton] Instance '" + ClassNameOf<T>() +
                 "' already destroyed. Returning null.");
      return nullptr;
    }
    // Managers are reached many times a frame, always from the game's thread: a cached live one
    // is handed out at once; the lock guards the lookup and the making.
    if (T* cached = state.m_Instance.get()) return cached;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (!state.m_Instance) state.m_Instance = CurrentScene().FindFirstActive<T>();
    if (!state.m_Instance) {
      GameObject& object = NewObject(ClassNameOf<T>());
      T& made = object.Add<T>();
      object.name(ClassNameOf<T>() + " (Singleton)");
      object.SurviveReloads();
      state.m_Instance = &made;
    }
    return state.m_Instance.get();
  }

  // Subclasses that handle quitting too must call this.
  void OnQuit() override {
    gameObject().scene().engine().template Hook<State>().m_ShuttingDown = true;
  }

 private:
  // Each engine stands for a process of its own: its quit flag and its cache.
  struct State {
    bool m_ShuttingDown = false;
    Ref<T> m_Instance;
  };

  static inline std::recursive_mutex m_Lock;
};

}  // namespace sr
