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
    RegisterReset();
    if (m_ShuttingDown) {
      LogWarning("[Singleton] Instance '" + ClassNameOf<T>() +
                 "' already destroyed. Returning null.");
      return nullptr;
    }
    // Managers are reached many times a frame, always from the game's thread: a cached live one
    // is handed out at once; the lock guards the lookup and the making.
    if (T* cached = m_Instance.get()) return cached;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (!m_Instance) m_Instance = CurrentScene().FindFirstActive<T>();
    if (!m_Instance) {
      GameObject& object = NewObject(ClassNameOf<T>());
      T& made = object.Add<T>();
      object.name(ClassNameOf<T>() + " (Singleton)");
      object.SurviveReloads();
      m_Instance = &made;
    }
    return m_Instance.get();
  }

  // Subclasses that handle quitting too must call this.
  void OnQuit() override {
    RegisterReset();
    m_ShuttingDown = true;
  }

 private:
  // A new engine stands for a new process: the quit flag and the cache start afresh.
  static void RegisterReset() {
    static const bool registered = (Engine::OnNewEngine([] {
                                      m_ShuttingDown = false;
                                      m_Instance = nullptr;
                                    }),
                                    true);
    (void)registered;
  }

  static inline bool m_ShuttingDown = false;
  static inline std::recursive_mutex m_Lock;
  static inline Ref<T> m_Instance;
};

}  // namespace sr
