// The running engine's current service of interface S: the one installed, else a silent `Silent`
// of its own. Each engine starts with none installed and a fresh silent one.
#pragma once

#include <utility>

#include "platform/core/engine.h"

namespace sr {

template <class S, class Silent>
class CurrentService {
 public:
  [[nodiscard]] static S& Get() {
    CurrentService& current = Engine::Current().Hook<CurrentService>();
    return current.installed_ ? *current.installed_ : current.silent_;
  }
  // Returns the one installed before (null if none was).
  static S* Install(S* service) {
    return std::exchange(Engine::Current().Hook<CurrentService>().installed_, service);
  }

 private:
  S* installed_ = nullptr;
  Silent silent_;
};

}  // namespace sr
