/*
 * Stores an id as a small value: an integer sits inline, a text sits in one heap block counted by
 * the ids that share it. Copying raises the count, Release lowers it, and the id that brings it to
 * zero deletes the block.
 */
#include "platform/tween/tween_id.h"

#include <functional>
#include <utility>

namespace sr {

TweenId::TweenId(int value)
    : hash_(std::hash<int>{}(value)*0x9e3779b97f4a7c15ull), number_(value), kind_(Kind::Number) {}

TweenId::TweenId(std::string text) : hash_(std::hash<std::string>{}(text)), kind_(Kind::Text) {
  // The initializer list has already hashed the text, which must happen before this move takes its
  // content.
  text_ = new SharedText{std::move(text)};
}

TweenId::TweenId(const TweenId& other) noexcept
    : text_(other.text_), hash_(other.hash_), number_(other.number_), kind_(other.kind_) {
  if (text_) ++text_->refs;
}

TweenId::TweenId(TweenId&& other) noexcept
    : text_(other.text_), hash_(other.hash_), number_(other.number_), kind_(other.kind_) {
  // The source becomes an empty id, so its destructor releases nothing and the count needs no
  // change.
  other.text_ = nullptr;
  other.hash_ = 0;
  other.number_ = 0;
  other.kind_ = Kind::None;
}

TweenId& TweenId::operator=(const TweenId& other) noexcept {
  if (other.text_) ++other.text_->refs;  // first, so that self-assignment keeps the text
  Release();
  text_ = other.text_;
  hash_ = other.hash_;
  number_ = other.number_;
  kind_ = other.kind_;
  return *this;
}

TweenId& TweenId::operator=(TweenId&& other) noexcept {
  if (this != &other) {
    Release();
    text_ = std::exchange(other.text_, nullptr);
    hash_ = std::exchange(other.hash_, 0);
    number_ = std::exchange(other.number_, 0);
    kind_ = std::exchange(other.kind_, Kind::None);
  }
  return *this;
}

TweenId::~TweenId() {
  Release();
}

void TweenId::Release() noexcept {
  if (text_ && --text_->refs == 0) delete text_;
  text_ = nullptr;
}

const std::string& TweenId::text() const noexcept {
  static const std::string kNone;
  return text_ ? text_->text : kNone;
}

}  // namespace sr
