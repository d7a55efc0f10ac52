/*
 * Records the input a host gives each frame, keeps it as text and plays it back. Capture copies
 * the state the host has written and names each request's target by its path in the scene; Save
 * writes the frames as lines and folds equal ones into repeats. Load checks the file, Read
 * rebuilds the frames through ParseLine, Apply puts one into an Input, and FindTarget turns a
 * stored request back into a behaviour. frames_ and ends_ run in parallel: ends_[i] is the frame
 * count up to the end of the run that frames_[i] stands for.
 */
#include "platform/core/input_recording.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace sr {

namespace {

// Save writes this as the first line and Read accepts nothing else there, so changing it makes
// Read refuse the recordings saved before.
constexpr std::string_view kHeader = "spoolrun-input 1";
// A button's click, the common request, has a short form.
constexpr const char* kButton = "Button";
// Must stay the same text that Input::Click queues, or clicks are no longer written in the short
// form.
constexpr const char* kClick = "Click";
constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
constexpr int kMaxScreenSide = 65536;

// Names and values may hold spaces and commas; the text form keeps one token per field and commas
// between a field's parts.
std::string Escape(std::string_view text) {
  // A name such as "Wall, left" becomes Wall\c\sleft, so splitting a line at spaces and a field at
  // commas cannot cut through it. The backslash is doubled, or Unescape would take a name's own \s
  // for a space.
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case ' ':
        out += "\\s";
        break;
      case ',':
        out += "\\c";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    // A letter with no meaning of its own stands for itself, which is also how a doubled backslash
    // comes back as one.
    out += c == 's' ? ' ' : c == 'c' ? ',' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
  }
  return out;
}

// Shortest text that reads back as the same float.
std::string Num(float v) {
  char text[32];
  // Nine significant digits tell any two floats apart: 1.0f / 60.0f is written as 0.0166666675,
  // which reads back as the same float.
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
  return text;
}

// A finite number: the engine's time and positions take no other.
bool ReadFloat(std::string_view text, float& out) {
  const std::string s(text);
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  // strtof stops at the first character it cannot use, so the end check refuses text such as 1.5x.
  // The finite check turns away inf, nan and numbers too large for a float.
  return end && *end == '\0' && !s.empty() && std::isfinite(out);
}

// A whole number that fits `out`: from_chars refuses one that does not.
template <class T>
bool ReadInt(std::string_view text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Digits only: no sign, no space.
bool ReadIndex(std::string_view text, int& out) {
  // from_chars alone would take a minus sign. Empty text passes this loop and is refused by
  // ReadInt; a number too large for an int is refused as well and leaves `out` as it was, which
  // Find relies on.
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return ReadInt(text, out);
}

std::vector<std::string_view> Split(std::string_view text, char by) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // The loop goes one past the last character so that the final part is added too. Empty text
  // therefore gives one empty part, and two separators in a row give an empty part between them.
  for (std::size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == by) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  return parts;
}

// Writes the numbers of the set keys with dots between them: 0.3 for A and D, or - for none. The
// numbers are positions in the Key enum, so a key added anywhere but just before Count changes the
// meaning of saved recordings.
std::string Bits(const std::bitset<kKeys>& bits) {
  std::string out;
  for (std::size_t i = 0; i < kKeys; ++i)
    if (bits[i]) out += (out.empty() ? "" : ".") + std::to_string(i);
  return out.empty() ? "-" : out;
}

bool ReadBits(std::string_view text, std::bitset<kKeys>& bits) {
  bits.reset();
  if (text == "-") return true;
  for (const std::string_view part : Split(text, '.')) {
    int k = 0;
    if (!ReadInt(part, k) || k < 0 || k >= static_cast<int>(kKeys)) return false;
    bits[static_cast<std::size_t>(k)] = true;
  }
  return true;
}

}  // namespace

void InputRecording::SetMeta(std::string key, std::string value) {
  for (auto& [k, v] : meta_)
    if (k == key) {
      v = std::move(value);
      return;
    }
  meta_.emplace_back(std::move(key), std::move(value));
}

const std::string* InputRecording::Meta(std::string_view key) const {
  for (const auto& [k, v] : meta_)
    if (k == key) return &v;
  return nullptr;
}

// Call it after the host has written the input and before Engine::RunFrame: the frame empties the
// request queue at its start and clears the edges at its end. Each call adds a run of one frame;
// equal frames are folded only by Save.
void InputRecording::Capture(const Input& input, float realDelta, ScreenSize screen) {
  Frame f;
  f.delta = realDelta;
  f.screen = screen;
  f.pointer = input.pointerPosition;
  f.pointerPressed = input.pointerPressed();
  f.pointerHeld = input.pointerHeld();
  f.pointerReleased = input.pointerReleased();
  for (std::size_t k = 0; k < kKeys; ++k) {
    f.keysHeld[k] = input.KeyHeld(static_cast<Key>(k));
    f.keysPressed[k] = input.KeyPressed(static_cast<Key>(k));
  }
  f.touches = input.touches;
  // The path is taken now, while the target is where the request finds it; a target already
  // destroyed has no path and its request is left out.
  for (const Input::Call& call : input.calls())
    if (call.target)
      f.requests.push_back(
          {PathOf(call.target->gameObject()), call.target->ClassName(), call.operation});
  frames_.push_back(std::move(f));
  ends_.push_back(frameCount() + 1);
}

// The run holding frame i is the first whose end is greater than i. With ends_ {1, 4, 5}, frame 3
// gives run 1 and frame 4 gives run 2. The index must be below the last end, or the lookup goes
// past frames_.
const InputRecording::Frame& InputRecording::frame(std::size_t i) const {
  const auto run = std::upper_bound(ends_.begin(), ends_.end(), i);
  return frames_[static_cast<std::size_t>(run - ends_.begin())];
}

std::string InputRecording::Line(const Frame& f) const {
  // Frame time, screen and pointer position are written where they change (see ParseLine).
  const Frame* prev = &f == frames_.data() ? nullptr : &f - 1;
  std::string line = "F";
  if (!prev || prev->delta != f.delta) line += " d=" + Num(f.delta);
  if (!prev || prev->screen.width != f.screen.width || prev->screen.height != f.screen.height)
    line += " w=" + std::to_string(f.screen.width) + "," + std::to_string(f.screen.height);
  if (!prev || prev->pointer != f.pointer)
    line += " p=" + Num(f.pointer.x) + "," + Num(f.pointer.y);
  if (f.pointerPressed || f.pointerHeld || f.pointerReleased)
    line += std::string(" b=") + (f.pointerPressed ? "P" : "") + (f.pointerHeld ? "H" : "") +
            (f.pointerReleased ? "R" : "");
  if (f.keysHeld.any() || f.keysPressed.any())
    line += " k=" + Bits(f.keysHeld) + "/" + Bits(f.keysPressed);
  for (const Touch& t : f.touches)
    line += " t=" + std::to_string(t.fingerId) + "," + std::to_string(static_cast<int>(t.phase)) +
            "," + Num(t.position.x) + "," + Num(t.position.y) + "," + Num(t.deltaPosition.x) + "," +
            Num(t.deltaPosition.y);
  for (const Request& r : f.requests) {
    if (r.behaviour == kButton && r.operation == kClick)
      line += " c=" + Escape(r.path);
    else
      line += " o=" + Escape(r.path) + "," + Escape(r.behaviour) + "," + Escape(r.operation);
  }
  return line;
}

// Opening truncates the file, so whatever was there is gone even if a later write fails.
bool InputRecording::Save(const std::filesystem::path& file, std::string& error) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write the recording " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  out << kHeader << '\n';
  for (const auto& [k, v] : meta_) out << "meta " << Escape(k) << ' ' << Escape(v) << '\n';
  std::string previous;
  std::size_t repeats = 0;
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    std::string line = Line(frames_[i]);
    // A frame that came from a loaded recording may already stand for several: ends_ {1, 4} makes
    // the second entry 3 frames, written as its line and then "R 2".
    const std::size_t times = ends_[i] - (i == 0 ? 0 : ends_[i - 1]);
    // Lines can be compared because one holds only what differs from the frame before: after "F
    // d=0.5" a steady input gives "F" again and again. The count is held back until a different
    // line or the end, so a long run takes a single R line.
    if (line == previous && !previous.empty()) {
      repeats += times;
      continue;
    }
    if (repeats > 0) out << "R " << repeats << '\n';
    repeats = times - 1;
    out << line << '\n';
    previous = std::move(line);
  }
  if (repeats > 0) out << "R " << repeats << '\n';
  // Buffered text may fail to reach the file only now, so the stream is checked after the flush.
  out.flush();
  if (!out) {
    error = "could not finish writing the recording " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// Changes only the fields the line names. The caller fills `f` with the previous frame's time,
// screen and pointer position beforehand; buttons, keys, touches and requests are not carried
// over, so leaving them out means there are none.
bool InputRecording::ParseLine(std::string_view line, Frame& f, std::string& error) {
  const std::vector<std::string_view> tokens = Split(line, ' ');
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    const std::string_view token = tokens[i];
    if (token.size() < 2 || token[1] != '=') {
      error = "unreadable field '" + std::string(token) + "'";
      return false;
    }
    const std::string_view value = token.substr(2);
    const std::vector<std::string_view> parts = Split(value, ',');
    bool ok = true;
    switch (token[0]) {
      case 'd':
        ok = ReadFloat(value, f.delta) && f.delta >= 0;
        break;
      case 'w':
        ok = parts.size() == 2 && ReadInt(parts[0], f.screen.width) &&
             ReadInt(parts[1], f.screen.height) && f.screen.width >= 0 &&
             f.screen.height >= 0 && f.screen.width <= kMaxScreenSide &&
             f.screen.height <= kMaxScreenSide;
        break;
      case 'p':
        ok = parts.size() == 2 && ReadFloat(parts[0], f.pointer.x) &&
             ReadFloat(parts[1], f.pointer.y);
        break;
      case 'b':
        f.pointerPressed = value.find('P') != std::string_view::npos;
        f.pointerHeld = value.find('H') != std::string_view::npos;
        f.pointerReleased = value.find('R') != std::string_view::npos;
        break;
      case 'k': {
        const auto halves = Split(value, '/');
        ok = halves.size() == 2 && ReadBits(halves[0], f.keysHeld) &&
             ReadBits(halves[1], f.keysPressed);
        break;
      }
      case 't': {
        // The limits are tested before anything is added. The total runs over the whole recording
        // and is reset by Read; a repeat adds nothing to it, since it stores no new frame.
        if (f.touches.size() == kMaxTouches || touchesInAll_ == kMaxTouchesInAll) {
          error = "more than " +
                  std::to_string(f.touches.size() == kMaxTouches ? kMaxTouches : kMaxTouchesInAll) +
                  " touches in " + (f.touches.size() == kMaxTouches ? "one frame" : "the recording");
          return false;
        }
        ++touchesInAll_;
        Touch t;
        int phase = 0;
        ok = parts.size() == 6 && ReadInt(parts[0], t.fingerId) && ReadInt(parts[1], phase) &&
             phase >= 0 && phase <= static_cast<int>(TouchPhase::Canceled) &&
             ReadFloat(parts[2], t.position.x) && ReadFloat(parts[3], t.position.y) &&
             ReadFloat(parts[4], t.deltaPosition.x) && ReadFloat(parts[5], t.deltaPosition.y);
        // The cast comes before `ok` is looked at, which is harmless to the value: TouchPhase has
        // int beneath it, and a number out of range fails the whole line below.
        t.phase = static_cast<TouchPhase>(phase);
        f.touches.push_back(t);
        break;
      }
      case 'c':
      case 'o': {
        if (f.requests.size() == kMaxFrameRequests || requestsInAll_ == kMaxRequestsInAll) {
          const bool frame = f.requests.size() == kMaxFrameRequests;
          error = "more than " + std::to_string(frame ? kMaxFrameRequests : kMaxRequestsInAll) +
                  " requests in " + (frame ? "one frame" : "the recording");
          return false;
        }
        ++requestsInAll_;
        if (token[0] == 'c')
          f.requests.push_back({Unescape(value), kButton, kClick});
        else if ((ok = parts.size() == 3))
          f.requests.push_back({Unescape(parts[0]), Unescape(parts[1]), Unescape(parts[2])});
        // Lengths are measured on the unescaped text. When the field did not have three parts
        // nothing was added, so back() must not be read.
        if (ok) {
          const Request& r = f.requests.back();
          if (r.path.size() > kMaxRequestBytes || r.behaviour.size() > kMaxRequestBytes ||
              r.operation.size() > kMaxRequestBytes) {
            error = "a request longer than " + std::to_string(kMaxRequestBytes) + " bytes";
            return false;
          }
        }
        break;
      }
      default:
        ok = false;
    }
    if (!ok) {
      error = "unreadable field '" + std::string(token) + "'";
      return false;
    }
  }
  return true;
}

// Whatever was held before is dropped first, so a failed load leaves no frames of the earlier
// recording.
bool InputRecording::Load(const std::filesystem::path& file, std::string& error) {
  meta_.clear();
  frames_.clear();
  ends_.clear();
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (!ec && status.type() != std::filesystem::file_type::regular) {
    error = "cannot read the recording " + file.string() + ": it is not a regular file";
    return false;
  }
  // When the status or size cannot be read, both checks are passed over and opening the file below
  // gives the reason.
  const std::uintmax_t size = ec ? 0 : std::filesystem::file_size(file, ec);
  if (!ec && size > kMaxFileBytes) {
    error = "cannot read the recording " + file.string() + ": it is larger than " +
            std::to_string(kMaxFileBytes >> 20) + " MiB";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the recording " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  if (Read(in, error)) return true;
  // Read's message starts with the line number, so the two join as name:12: unknown line.
  error = file.string() + ":" + error;
  return false;
}

bool InputRecording::Read(std::istream& in, std::string& error) {
  meta_.clear();
  frames_.clear();
  ends_.clear();
  touchesInAll_ = requestsInAll_ = 0;
  std::string line;
  std::size_t number = 0;
  // Drops the frames read so far, so that a failure never leaves part of a recording to play; meta
  // lines already read stay.
  auto fail = [&](const std::string& why) {
    error = std::to_string(number) + ": " + why;
    frames_.clear();
    ends_.clear();
    return false;
  };
  // One line, at most kMaxLineBytes long; false at the end of the input.
  bool tooLong = false;
  // A last line without a newline still counts. When a line is too long its rest stays unread and
  // true is returned, so the caller has to look at tooLong before using the text.
  auto next = [&] {
    line.clear();
    tooLong = false;
    int c;
    while ((c = in.get()) != std::char_traits<char>::eof() && c != '\n') {
      if (line.size() == kMaxLineBytes) {
        tooLong = true;
        return true;
      }
      line += static_cast<char>(c);
    }
    return c == '\n' || !line.empty();
  };
  const std::string longer = "a line longer than " + std::to_string(kMaxLineBytes) + " bytes";
  ++number;
  if (!next() || tooLong || line != kHeader) return fail("not a spoolrun input recording");
  while (next()) {
    ++number;
    if (tooLong) return fail(longer);
    if (line.rfind("meta ", 0) == 0) {
      const auto parts = Split(std::string_view(line).substr(5), ' ');
      if (parts.size() != 2) return fail("a meta line needs a key and a value");
      if (meta_.size() == kMaxMeta) return fail("more than " + std::to_string(kMaxMeta) + " meta lines");
      SetMeta(Unescape(parts[0]), Unescape(parts[1]));
    } else if (line.rfind("R ", 0) == 0) {
      std::size_t n = 0;
      if (frames_.empty() || !ReadInt(std::string_view(line).substr(2), n) || n < 1)
        return fail("a repeat needs a frame before it and a count of 1 or more");
      // Compared as a difference because adding a huge n to the frame count could wrap round and
      // pass. The count never exceeds kMaxFrames while reading, so the difference itself does not
      // wrap.
      if (n > kMaxFrames - frameCount())
        return fail("the recording is longer than " + std::to_string(kMaxFrames) +
                    " frames with a repeat of " + line.substr(2));
      // Lengthens the last run without copying its frame: "F", "R 3", "F" leaves two frames and
      // ends_ {4, 5}.
      ends_.back() += n;
    } else if (line == "F" || line.rfind("F ", 0) == 0) {
      Frame f;
      if (!frames_.empty()) {
        f.delta = frames_.back().delta;
        f.screen = frames_.back().screen;
        f.pointer = frames_.back().pointer;
      }
      std::string why;
      if (!ParseLine(line, f, why)) return fail(why);
      if (frameCount() >= kMaxFrames)
        return fail("the recording is longer than " + std::to_string(kMaxFrames) + " frames");
      frames_.push_back(std::move(f));
      ends_.push_back(frameCount() + 1);
    } else if (!line.empty()) {
      return fail("unknown line");
    }
  }
  return true;
}

// Call it before the frame runs, since the end of the frame clears the edges. Frame time, screen
// and requests are not applied here; the caller takes them from the returned frame.
const InputRecording::Frame& InputRecording::Apply(std::size_t i, Input& input) const {
  const Frame& f = frame(i);
  // Edges come from the transitions of the held state, so each case is replayed as a transition.
  const bool wasHeld = input.pointerHeld();
  if (f.pointerPressed && f.pointerReleased) {
    input.SetPointer(!wasHeld);
    input.SetPointer(wasHeld);
  } else if (f.pointerPressed) {
    if (wasHeld) input.SetPointer(false);
    input.SetPointer(true);
  } else if (f.pointerReleased) {
    if (!wasHeld) input.SetPointer(true);
    input.SetPointer(false);
  }
  if (!f.pointerPressed && !f.pointerReleased) input.SetPointer(f.pointerHeld);
  for (std::size_t k = 0; k < kKeys; ++k) {
    const Key key = static_cast<Key>(k);
    // SetKey marks a press only when the key was up, so a key still held is let go first. A tap
    // recorded as pressed but not held goes down here and up in the call below, and letting go
    // does not clear the press.
    if (f.keysPressed[k]) {
      if (input.KeyHeld(key)) input.SetKey(key, false);
      input.SetKey(key, true);
    }
    input.SetKey(key, f.keysHeld[k]);
  }
  input.pointerPosition = f.pointer;
  input.touches = f.touches;
  return f;
}

// Builds the names from the root down, with #n on an object that has n earlier siblings of the
// same name: the third "Wall" under "Road" is Road/Wall#2, the first just Road/Wall. The number
// depends on sibling order, so a path is good only for a scene laid out the same way.
std::string InputRecording::PathOf(const GameObject& object) {
  std::vector<const Transform*> chain;
  for (const Transform* t = &object.transform(); t; t = t->parent()) chain.push_back(t);
  const Scene& scene = object.scene();
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Transform* t = *it;
    const Transform::ChildList& siblings = t->parent() ? t->parent()->children() : scene.roots();
    int earlier = 0;
    for (const Transform* s : siblings) {
      if (s == t) break;
      if (s->gameObject().name() == t->gameObject().name()) ++earlier;
    }
    if (!path.empty()) path += '/';
    path += t->gameObject().name();
    if (earlier > 0) path += "#" + std::to_string(earlier);
  }
  return path;
}

// Walks the path that PathOf wrote, one level per segment, and gives null as soon as a segment has
// no match.
GameObject* InputRecording::Find(const Scene& scene, std::string_view path) {
  const Transform::ChildList* level = &scene.roots();
  GameObject* found = nullptr;
  for (const std::string_view segment : Split(path, '/')) {
    std::string_view name = segment;
    int skip = 0;
    // Only digits after the last # count as a number. For "A#B" the reading fails, skip stays 0
    // and the whole segment is the name.
    if (const auto hash = segment.rfind('#');
        hash != std::string_view::npos && ReadIndex(segment.substr(hash + 1), skip)) {
      name = segment.substr(0, hash);
    }
    found = nullptr;
    int earlier = 0;
    for (Transform* t : *level) {
      if (t->gameObject().name() != name) continue;
      // Wall#2 passes over two objects named "Wall" and takes the third.
      if (earlier++ == skip) {
        found = &t->gameObject();
        break;
      }
    }
    if (!found) return nullptr;
    level = &found->transform().children();
  }
  return found;
}

// Picks the first behaviour in the object's list with the recorded class name. Null means that the
// path leads nowhere in this scene or that the object has no such behaviour, so callers must
// check.
Behaviour* InputRecording::FindTarget(const Scene& scene, const Request& request) {
  GameObject* object = Find(scene, request.path);
  if (!object) return nullptr;
  for (const auto& b : object->behaviours())
    if (b->ClassName() == request.behaviour) return b.get();
  return nullptr;
}

}  // namespace sr
