// Touched by the running character's trigger volume.
#pragma once

namespace sr {

class IInteractable {
 public:
  virtual ~IInteractable() = default;
  virtual void Interact() = 0;
};

}  // namespace sr
