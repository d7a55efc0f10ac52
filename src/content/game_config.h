// The designer values of the game scene, data/game.json, read one section (top-level object) at a
// time. Every problem names the file and the field; a value left out keeps the code default.
#pragma once

#include <filesystem>
#include <string_view>

#include "content/content_file.h"
#include "content/fields.h"

namespace sr {

class GameConfig {
 public:
  GameConfig() : file_("game.json") {}

  // Reads <dataFolder>/game.json; false when it is missing or malformed (problems recorded).
  bool Load(const std::filesystem::path& dataFolder);
  bool Parse(const std::string& text) { return file_.Parse(text); }

  // The top-level object `name` ("DPManager", "Runner", ...); empty when missing.
  [[nodiscard]] Fields Section(std::string_view name) {
    return Fields(file_, file_.root(), "").Object(name);
  }
  [[nodiscard]] ContentFile& file() { return file_; }

 private:
  ContentFile file_;
};

}  // namespace sr
