#include "platform/tween/tween_id.h"

#include <functional>
#include <utility>

namespace sr {

TweenId::TweenId(int value)
    : hash_(std::hash<int>{}(value)*0x9e3779b97f4a7c15ull), number_(value), kind_(Kind::Number) {}

TweenId::TweenId(std::string text)
    : text_(std::move(text)), hash_(std::hash<std::string>{}(text_)), kind_(Kind::Text) {}

}  // namespace sr
