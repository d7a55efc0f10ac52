// The input stream of a run, recorded at the engine's input level so that any host can record and
// a headless host can play it back exactly: per frame the real frame time, the screen size, touch,
// pointer and key state, and the on-screen controls the host clicked for the frame (Input::Click,
// by object path). Named values (seed, starting progress) travel with it.
//
// The text form: a "spoolrun-input 1" line, "meta KEY VALUE" lines, then one line per frame
// ("F" and the fields that changed or are set) with "R N" standing for N repeats of the line
// before.
#pragma once

#include <bitset>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/input.h"

namespace sr {

class GameObject;
class Scene;

class InputRecording {
 public:
  struct Frame {
    float delta = 1.0f / 60.0f;
    ScreenSize screen;
    Vec2 pointer{0, 0};
    bool pointerPressed = false, pointerHeld = false, pointerReleased = false;
    std::bitset<static_cast<std::size_t>(Key::Count)> keysHeld, keysPressed;
    std::vector<Touch> touches;
    std::vector<std::string> clicks;  // object paths, clicked in this order at the frame's start
  };

  void SetMeta(std::string key, std::string value);
  // The value of `key`, or null.
  [[nodiscard]] const std::string* Meta(std::string_view key) const;
  [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& meta() const {
    return meta_;
  }

  // Recording: the input as the host wrote it for the frame about to run with `realDelta`, its
  // queued clicks included.
  void Capture(const Input& input, float realDelta, ScreenSize screen);

  [[nodiscard]] bool Save(const std::filesystem::path& file, std::string& error) const;
  [[nodiscard]] bool Load(const std::filesystem::path& file, std::string& error);

  [[nodiscard]] std::size_t frameCount() const { return frames_.size(); }
  [[nodiscard]] const Frame& frame(std::size_t i) const { return frames_[i]; }
  // Replay: puts frame `i`'s state into `input` (its edges as they were) and returns the frame;
  // the caller finds its clicks' controls in the scene and queues them.
  const Frame& Apply(std::size_t i, Input& input) const;

  // "Root/Child/Grandchild", a "#k" after a name that k earlier siblings share.
  [[nodiscard]] static std::string PathOf(const GameObject& object);
  // The object at `path`, or null.
  [[nodiscard]] static GameObject* Find(const Scene& scene, std::string_view path);

 private:
  [[nodiscard]] std::string Line(const Frame& f) const;
  bool ParseLine(std::string_view line, Frame& f, std::string& error) const;

  std::vector<std::pair<std::string, std::string>> meta_;
  std::vector<Frame> frames_;
};

}  // namespace sr
