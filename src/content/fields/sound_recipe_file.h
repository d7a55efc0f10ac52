// The recipes of the game's sounds, data/sounds.json: each sound by the name the game plays it by,
// with the voices the host's synthesiser mixes for it, read through field tables. Every problem
// names the file and the field; a recipe with a problem is kept but silent, so the game plays on
// without that one sound.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/fields/content_file.h"
#include "content/fields/field_table.h"
#include "platform/services/sound_recipe.h"

namespace sr {

class SoundRecipeFile {
 public:
  static constexpr std::size_t kMostSounds = 64;

  SoundRecipeFile() : file_("sounds.json") {}

  // Reads <dataFolder>/sounds.json; false when it is missing or malformed (problems recorded).
  bool Load(const std::filesystem::path& dataFolder);
  bool Parse(const std::string& text) { return file_.Parse(text); }

  // The recipes in file order, problems recorded; call once after Load or Parse.
  [[nodiscard]] std::vector<SoundRecipe> Read();
  // A problem for each sound this program may play that `recipes` has no recipe for.
  void CheckPlayed(const std::vector<SoundRecipe>& recipes);

  [[nodiscard]] ContentFile& file() { return file_; }
  // The fields of the file, for the content reference.
  [[nodiscard]] static const FieldTableBase& Fields();

 private:
  ContentFile file_;
};

// The recipes of <dataFolder>/sounds.json, every problem logged (also a sound played but missing):
// what a host with audio makes its sounds from.
[[nodiscard]] std::vector<SoundRecipe> LoadSoundRecipes(const std::filesystem::path& dataFolder);

}  // namespace sr
