// The input stream of a run, recorded at the engine's input level so that any host can record and
// a headless host can play it back exactly: per frame the real frame time, the screen size, touch,
// pointer and key state, and what the host asked of the game for the frame (Input::Click and
// Input::Queue, by object path and behaviour class). Named values (seed, starting progress)
// travel with it.
//
// The text form: a "spoolrun-input 1" line, "meta KEY VALUE" lines, then one line per frame
// ("F" and the fields that changed or are set) with "R N" standing for N repeats of the line
// before. A button's click is "c=PATH", any other request "o=PATH,CLASS,OPERATION".
//
// A recording is a file from outside: it is read within the limits below, and one that passes any
// of them, or holds a number that does not fit its field, is refused with its line. A repeat costs
// no memory: the frames are kept once per line, with their repeat counts.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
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

  // Ten hours at 60 frames a second.
  static constexpr std::size_t kMaxFrames = 10 * 60 * 60 * 60;
  static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{128} << 20;
  static constexpr std::size_t kMaxLineBytes = 64 * 1024;
  static constexpr std::size_t kMaxMeta = 1000;
  // Fingers and requests of one frame, and of the whole recording.
  static constexpr std::size_t kMaxTouches = 10;
  static constexpr std::size_t kMaxFrameRequests = 16;
  static constexpr std::size_t kMaxTouchesInAll = 2 * kMaxFrames;
  static constexpr std::size_t kMaxRequestsInAll = 100000;
  // Bytes of a request's path, class or operation.
  static constexpr std::size_t kMaxRequestBytes = 256;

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
  // Reads the text form from `in`, as Load reads a file; the error starts with the line number.
  [[nodiscard]] bool Read(std::istream& in, std::string& error);

  [[nodiscard]] std::size_t frameCount() const { return ends_.empty() ? 0 : ends_.back(); }
  [[nodiscard]] const Frame& frame(std::size_t i) const;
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
  bool ParseLine(std::string_view line, Frame& f, std::string& error);

  std::vector<std::pair<std::string, std::string>> meta_;
  // The frames, each once per line, and after each the count of frames up to its last repeat.
  std::vector<Frame> frames_;
  std::vector<std::size_t> ends_;
  std::size_t touchesInAll_ = 0, requestsInAll_ = 0;
};

}  // namespace sr
