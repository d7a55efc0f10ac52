// Level asset names come from the settings store, which a player can edit: only a plain file name
// may reach the file system, so no asset ever resolves outside the level folder.
#pragma once

#include <string_view>

namespace sr {

// True for a name usable as one file name: not empty, no path separators, no "..", no control
// characters, no drive or absolute form.
[[nodiscard]] bool IsSafeAssetFileName(std::string_view name);

}  // namespace sr
