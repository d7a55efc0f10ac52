// One short hint the first time a player meets each kind of thing on the track (a stat gate, a
// gate that takes away, a lock, a stack, a dress stand, the end wall, a hazard ...): shown while
// the runner closes in on it, then never again once seen, which the store keeps under "Hint" +
// the kind. The hints and their texts are content; the kinds are the level elements' kinds, with
// a gate group split by what its gates are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace sr {

class GameObject;
class Text;

class OnboardingHints : public Behaviour {
 public:
  struct Hint {
    std::string kind;  // a level element's kind, or StatGate, BadGate, LockedGate, FashionGate
    std::string text;
  };
  std::vector<Hint> hints;
  Ref<GameObject> panel;  // shown while a hint is up
  Ref<Text> label;
  float lookAhead = 22;  // world units before the thing when its hint shows
  float showSeconds = 3.2f;

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;
  void OnQuit() override;

  // The kind a placed element counts as: its own kind, or for a gate group what its first gate
  // is (a lock, a fashion requirement, a value below zero, else a stat gate).
  [[nodiscard]] static std::string_view KindOf(const GameObject& element);
  [[nodiscard]] static bool Seen(std::string_view kind);

 private:
  struct Ahead {
    float z;
    const Hint* hint;
  };
  void Show(const Hint& hint);
  void FindAhead();
  void Keep();

  std::vector<Ahead> _ahead;        // by z, the first of each kind not yet seen
  std::vector<const Hint*> _shown;  // shown, not yet kept in the store
  std::size_t _next = 0;
  float _shownFor = -1;
  bool _found = false;
};

}  // namespace sr
