// A stat gate across the track: rope shots change its number, and the runner passing through hands
// the number to PlayerStatManager as a fire-rate, damage or range bonus, then the gate and the
// gates beside it sink. Flags make it a limited, locked or fashion gate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/i_damageable.h"
#include "framework/i_interactable.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/material.h"

namespace sr {

class GameObject;
class Image;
class Renderer;
class Text;
class Transform;

// What a designer sets on a GateBehaviour: a level's stat gate reads into it.
struct GateBehaviourValues {
  // Each kind's spelling, title, icon and sound are its row in track/stat_ids.h.
  enum class GateTypes : std::int32_t { FireRate = 0, Damage = 1, Range = 2 };

  GateTypes _gateType = GateTypes::FireRate;
  float _gateValue = 0;
  bool isLimitedGate = false;
  // Added per shot by a limited gate, whatever the shot's damage.
  float LimitValue = 0;
  bool isLockedGate = false;
  float _lockedGateValue = 0;
  bool isFasionGate = false;
  // Fashion level that opens a fashion gate.
  float _fashionGateValue = 0;
  // GateBG's colour: index 0 for a negative number, 1 for zero or above. [negative, zero or
  // above]: orange against blue, which stay apart for colour-blind eyes too; the sign, an arrow
  // and the value's plate say it as well.
  std::vector<Color> GateColors{{0.72f, 0.24f, 0.0f, 1}, {0.05f, 0.3f, 0.75f, 1}};
};

class GateBehaviour : public Behaviour,
                      public IInteractable,
                      public IDamageable,
                      public GateBehaviourValues {
 public:
  using GateTypes = GateBehaviourValues::GateTypes;

  explicit GateBehaviour(const GateBehaviourValues& values = {}) : GateBehaviourValues(values) {}

  Ref<GameObject> GateHolder;
  Ref<GameObject> Gate;
  Ref<GameObject> GateObject;
  Ref<GameObject> LimitedObject;
  // The other gates of this gate's group; passing this gate closes them too.
  std::vector<Ref<GateBehaviour>> NeighbourGates;

  Ref<GameObject> LimitHolder;
  Ref<Text> LimitText;

  Ref<GameObject> LockedGateCanvas;
  Ref<Image> LockedGateSlider;
  // The lock after scaling at set-up; 0 until then.
  float _lockedGateMaxValue = 0;
  Material LockedGateMaterial;
  Material LockedLimitedGateMaterial;
  Ref<GameObject> fashionGateCanvas;
  // Score markers; the image on each marker's second child is coloured.
  Ref<Transform> fashionScores;
  Ref<Text> fashionGateText;

  Ref<GameObject> GateCanvas;
  Ref<Image> GateBG;
  Ref<Text> GateTitleText;
  Ref<Text> GateValueText;
  // Shown after the value ("%": the value is the per cent the stat gains); with a unit a positive
  // value reads with a "+" in front. Empty: the bare number.
  std::string GateValueUnit;
  // Index 0 for a negative number, 1 for zero or above (GateColors likewise, for GateBG).
  std::vector<Material> GateMaterials;
  std::vector<Material> LimitedMaterials;  // by the sign of LimitValue

  [[nodiscard]] float GateValue() const { return _gateValue; }
  // Shows v (whole number for plain gates, decimals for limited ones), stores it, recolours.
  void GateValue(float v);
  [[nodiscard]] float LockedGateValue() const { return _lockedGateValue; }
  // Stores v and refreshes the lock bar; exactly 0 opens the gate.
  void LockedGateValue(float v);

  // Set-up before the first frame: shows the lock, the fashion requirement or the value.
  void SetGate();
  // Colours the score markers green when the fashion level reaches the requirement, else red.
  void SetFashionGate();
  void SetLockedSlider();
  void UnlockGate();
  void SetGateMaterial();
  void SetGateCanvas();
  // Sinks the gate and switches its collider off.
  void CloseGate();

  // Hands the value to the shooting stats (unless locked) and closes the gate and its group.
  void Interact() override;
  // Wears the lock down or grows the value by `damage` (the limit step for a limited gate), then
  // punches the gate's scale.
  void Hit(float damage) override;

  void OnFirstFrame() override;

 private:
  [[nodiscard]] int FashionLevel() const;
  [[nodiscard]] Renderer* RendererOf(const Ref<GameObject>& object, const char* field) const;
  void ShowLimit();
  void AnnouncePass() const;
};

}  // namespace sr
