// The behaviours a host draws (renderers, shadows, lines, particle effects, texts, images, and the
// canvases and animators that place them), listed as they come alive and go and set aside while
// their part of the scene sleeps (see SleepIndex), so that a host keeps a record of each and
// updates it on change instead of walking the scene every frame. Made when a host first asks for
// it (Of); until then nothing is listed and a headless game pays nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/flat_index.h"

namespace sr {

class Behaviour;
class Engine;
class GameObject;

class Drawables final : public EngineSystem {
 public:
  static constexpr int kOrder = 400;

  enum class Kind : std::uint8_t {
    Renderer,
    Shadow,
    Line,
    Particles,
    Text,
    Image,
    Canvas,
    Animator
  };

  struct Entry {
    Behaviour* behaviour = nullptr;  // null: a free slot
    std::uint32_t serial = 0;        // a new one each time the slot is taken
    // Changes whenever the canvases and animators above it may have changed (it or an ancestor
    // moved to another parent, one of them came or went).
    std::uint32_t placeSerial = 0;
    std::uint32_t at = 0;  // its index in the awake or the asleep list
    Kind kind = Kind::Renderer;
    bool asleep = false;
  };

  explicit Drawables(Engine& engine);
  ~Drawables() override;

  // The engine's list, made on first use with everything alive at that moment.
  static Drawables& Of(Engine& engine);
  // For the enable and disable hooks of the drawable classes (see Behaviour::DrawKind).
  static void Enabled(Behaviour& b);
  static void Disabled(Behaviour& b);

  // Slots of the entries whose part of the scene is awake, in no particular order.
  [[nodiscard]] const std::vector<std::uint32_t>& awake() const { return awake_; }
  [[nodiscard]] const Entry& entry(std::uint32_t slot) const { return slots_[slot]; }
  // Slots are numbered below this; a host may keep one record per slot.
  [[nodiscard]] std::size_t slotCount() const { return slots_.size(); }
  // The live canvas or animator on `object`, or null.
  [[nodiscard]] Behaviour* CanvasOn(const GameObject& object) const;
  [[nodiscard]] Behaviour* AnimatorOn(const GameObject& object) const;
  // Changes whenever a canvas comes or goes or moves.
  [[nodiscard]] std::uint64_t canvasVersion() const { return canvasVersion_; }

  void Slept(SleepUnit& unit) override;
  void Woke(SleepUnit& unit) override;
  void Reparented(GameObject& object) override;

 private:
  struct Holder {
    Behaviour* canvas = nullptr;
    Behaviour* animator = nullptr;
  };

  void ListLive();
  void Add(Behaviour& b, Kind kind);
  void Remove(Behaviour& b);
  void Move(std::uint32_t slot, bool asleep);
  void Replaced(const GameObject& root);
  std::uint32_t* SlotOf(const Behaviour& b);

  Engine& engine_;
  std::vector<Entry> slots_;
  std::vector<std::uint32_t> free_, awake_, asleep_;
  FlatIndex<std::uint32_t> byBehaviour_{1024};
  FlatIndex<Holder> holders_{64};
  std::uint64_t canvasVersion_ = 0;
  std::uint32_t nextSerial_ = 1;
};

}  // namespace sr
