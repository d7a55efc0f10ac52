// The content reference (docs/content.md): every field of game.json and of the level files, and
// every settings key the game reads, with type, default, range and meaning, written from the
// same declarations that read and check them.
#pragma once

#include <string>

namespace sr {

// The whole reference as Markdown; `spoolrun reference` prints it.
[[nodiscard]] std::string ContentReference();

}  // namespace sr
