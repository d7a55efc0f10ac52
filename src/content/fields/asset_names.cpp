/*
 * Judges a name purely by its bytes; nothing is looked up on disk.
 */
#include "content/fields/asset_names.h"

namespace sr {

bool IsSafeAssetFileName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (const char c : name) {
    // Unsigned, so UTF-8 bytes from 0x80 up do not compare as negative.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

}  // namespace sr
