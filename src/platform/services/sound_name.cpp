#include "platform/services/sound_name.h"

#include <algorithm>

namespace sr {

namespace {

// Made on first use, so that names declared in any file's static constants find it.
std::vector<InternedName>& Names() {
  static std::vector<InternedName> names;
  return names;
}

}  // namespace

SoundName::SoundName(std::string_view name) : name_(name) {
  std::vector<InternedName>& names = Names();
  if (std::find(names.begin(), names.end(), name_) == names.end()) names.push_back(name_);
}

const std::vector<InternedName>& SoundName::Declared() {
  return Names();
}

}  // namespace sr
