// The input stream of a run, recorded at the engine's input level so that any host can record and
// a headless host can play it back exactly: per frame the real frame time, the screen size, touch,
// pointer and key state, and what the host asked of the game for the frame (Input::Click and
// Input::Queue, by object path and behaviour class). Named values (seed, starting progress)
// travel with it.
//
// The text form: a "spoolrun-input 1" line, "meta KEY VALUE" lines, then one line per frame
// ("F" and the fields that changed or are set) with "R N" standing for N repeats of the line
// before. A button's click is "c=PATH", any other request "o=PATH,CLASS,OPERATION".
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

class Behaviour;
class GameObject;
class Scene;

class InputRecording {
 public:
  // One request of the host: `operation` of the behaviour of class `behaviour` on the object at
  // `path`.
  struct Request {
    std::string path;
    std::string behaviour;
    std::string operation;
    friend bool operator==(const Request&, const Request&) = default;
  };
  struct Frame {
    float delta = 1.0f / 60.0f;
    ScreenSize screen;
    Vec2 pointer{0, 0};
    bool pointerPressed = false, pointerHeld = false, pointerReleased = false;
    std::bitset<static_cast<std::size_t>(Key::Count)> keysHeld, keysPressed;
    std::vector<Touch> touches;
    std::vector<Request> requests;  // in the order the frame runs them, at its start
  };

  void SetMeta(std::string key, std::string value);
  // The value of `key`, or null.
  [[nodiscard]] const std::string* Meta(std::string_view key) const;
  [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& meta() const {
    return meta_;
  }

  // Recording: the input as the host wrote it for the frame about to run with `realDelta`, its
  // queued requests included.
  void Capture(const Input& input, float realDelta, ScreenSize screen);

  [[nodiscard]] bool Save(const std::filesystem::path& file, std::string& error) const;
  [[nodiscard]] bool Load(const std::filesystem::path& file, std::string& error);

  [[nodiscard]] std::size_t frameCount() const { return frames_.size(); }
  [[nodiscard]] const Frame& frame(std::size_t i) const { return frames_[i]; }
  // Replay: puts frame `i`'s state into `input` (its edges as they were) and returns the frame;
  // the caller finds its requests' behaviours (FindTarget) and queues them.
  const Frame& Apply(std::size_t i, Input& input) const;

  // "Root/Child/Grandchild", a "#k" after a name that k earlier siblings share.
  [[nodiscard]] static std::string PathOf(const GameObject& object);
  // The object at `path`, or null.
  [[nodiscard]] static GameObject* Find(const Scene& scene, std::string_view path);
  // The behaviour `request` names, or null.
  [[nodiscard]] static Behaviour* FindTarget(const Scene& scene, const Request& request);

 private:
  [[nodiscard]] std::string Line(const Frame& f) const;
  bool ParseLine(std::string_view line, Frame& f, std::string& error) const;

  std::vector<std::pair<std::string, std::string>> meta_;
  std::vector<Frame> frames_;
};

}  // namespace sr
