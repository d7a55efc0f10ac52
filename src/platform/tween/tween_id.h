// Identifier that groups tweens so they can be completed, killed or queried together: a text
// ("spoolrotate42") or an integer (1). A text and an integer never match, even "1" and 1.
// Converts implicitly from int and text, so call sites pass plain values. Copies share the text,
// so passing an id around allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sr {

class TweenId {
 public:
  // No identifier: such tweens are reached only through their handle or their target.
  TweenId() = default;
  TweenId(int value);
  TweenId(std::string text);
  TweenId(std::string_view text) : TweenId(std::string(text)) {}
  TweenId(const char* text) : TweenId(std::string(text)) {}
  TweenId(const TweenId& other) noexcept;
  TweenId(TweenId&& other) noexcept;
  TweenId& operator=(const TweenId& other) noexcept;
  TweenId& operator=(TweenId&& other) noexcept;
  ~TweenId();

  [[nodiscard]] bool empty() const noexcept { return kind_ == Kind::None; }
  [[nodiscard]] bool isText() const noexcept { return kind_ == Kind::Text; }
  [[nodiscard]] bool isNumber() const noexcept { return kind_ == Kind::Number; }
  [[nodiscard]] int number() const noexcept { return number_; }
  [[nodiscard]] const std::string& text() const noexcept;
  // Computed once at construction, so lookups hash nothing.
  [[nodiscard]] std::size_t hash() const noexcept { return hash_; }

  friend bool operator==(const TweenId& a, const TweenId& b) noexcept {
    return a.hash_ == b.hash_ && a.kind_ == b.kind_ && a.number_ == b.number_ &&
           (a.text_ == b.text_ || a.text() == b.text());
  }

  struct Hash {
    std::size_t operator()(const TweenId& id) const noexcept { return id.hash_; }
  };

 private:
  enum class Kind : std::uint8_t { None, Number, Text };
  // Shared by the copies of one id; single game thread only (a plain count).
  struct SharedText {
    std::string text;
    std::int32_t refs = 1;
  };
  void Release() noexcept;

  SharedText* text_ = nullptr;
  std::size_t hash_ = 0;
  int number_ = 0;
  Kind kind_ = Kind::None;
};

}  // namespace sr
