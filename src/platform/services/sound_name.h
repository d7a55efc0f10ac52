// A sound the game plays, by the name of its recipe in the content ("coin"). Declare each once, as
// a constant at namespace scope beside the code that plays it (`const SoundName
// kCoinSound{"coin"};`): the name is interned then, so a play looks nothing up by text, and every
// name declared in the program is listed, so a check can tell that each one has a recipe.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/interned_name.h"

namespace sr {

class SoundName {
 public:
  explicit SoundName(std::string_view name);
  SoundName(const SoundName&) = delete;
  SoundName& operator=(const SoundName&) = delete;

  [[nodiscard]] const InternedName& name() const { return name_; }

  // Every name declared so far in this program, in the order they were made (once each).
  [[nodiscard]] static const std::vector<InternedName>& Declared();

 private:
  InternedName name_;
};

}  // namespace sr
