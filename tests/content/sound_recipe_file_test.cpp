/*
 * Parses sound recipes from JSON and checks both what is read and what is reported. A
 * SoundRecipeFile is filled by Parse or Load, Read then turns its content into recipes, and
 * CheckPlayed compares a list of recipes with the declared sound names. Problems gather in the
 * file object, so the tests look at them after those calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/fields/sound_recipe_file.h"
#include "platform/services/sound_name.h"
#include "support/game_world.h"

namespace sr {
namespace {

// Matching only the start pins the file and the field while leaving the rest of a message free, as
// for the volume that is out of range.
bool HasProblem(const std::vector<std::string>& problems, const std::string& start) {
  return std::any_of(problems.begin(), problems.end(),
                     [&](const std::string& p) { return p.starts_with(start); });
}

TEST(SoundRecipeFile, EachProblemNamesTheFileAndTheFieldAndABadRecipeStaysSilent) {
  SoundRecipeFile file;
  // Parse succeeds although most of these recipes are faulty: a bad field is a problem to list,
  // not a failure to parse.
  ASSERT_TRUE(file.Parse(R"({"sounds": [
    {"name": "good", "spacing": 0.05, "voices": [{"wave": "sine", "note": 69, "volume": 0.3}],
     "notes": [{"wave": "square", "frequency": 880}]},
    {"name": "organ", "voices": [{"wave": "organ", "frequency": 440}]},
    {"name": "typo", "voices": [{"wave": "saw", "volme": 0.2}]},
    {"name": "both", "voices": [{"note": 60, "frequency": 262}]},
    {"name": "loud", "voices": [{"volume": 3}]},
    {"name": "none", "voices": []},
    {"name": "good", "voices": [{"wave": "saw"}]},
    {"voices": [{"wave": "saw"}]}
  ], "music": 1})"));
  const std::vector<SoundRecipe> recipes = file.Read();
  const std::vector<std::string>& problems = file.file().problems();
  for (const char* expected :
       {"sounds.json: /music: unknown field",
        "sounds.json: /sounds/1/voices/0/wave: expected \"square\", \"saw\"",
        "sounds.json: /sounds/2/voices/0/volme: unknown field",
        "sounds.json: /sounds/3/voices/0/note: give a frequency or a note, not both",
        "sounds.json: /sounds/4/voices/0/volume: ", "sounds.json: /sounds/5/voices: ",
        "sounds.json: /sounds/6/name: the sound \"good\" is given twice",
        "sounds.json: /sounds/7/name: missing required field"})
    EXPECT_TRUE(HasProblem(problems, expected)) << expected;
  // One problem for "music" and one for each of the seven faulty entries; the exact count shows
  // that no fault is reported twice.
  EXPECT_EQ(problems.size(), 8u) << ::testing::PrintToString(problems);

  // Every named recipe is kept, so the game finds it; one with a problem plays nothing.
  ASSERT_EQ(recipes.size(), 6u);
  // Eight entries, less the second "good" and the one without a name, leave six. They keep the
  // order of the file, so the first is the valid "good".
  const SoundRecipe& good = recipes[0];
  EXPECT_EQ(good.name, "good");
  ASSERT_EQ(good.voices.size(), 1u);
  EXPECT_EQ(good.voices[0].wave, SfxVoice::Wave::Sine);
  EXPECT_FLOAT_EQ(good.voices[0].frequency, 440) << "note 69 is A 440";
  EXPECT_FLOAT_EQ(good.voices[0].decay, SfxVoice{}.decay) << "a field left out keeps its default";
  EXPECT_EQ(good.notes.size(), 1u);
  EXPECT_FLOAT_EQ(good.spacing, 0.05f);
  for (std::size_t i = 1; i < recipes.size(); ++i) {
    EXPECT_TRUE(recipes[i].voices.empty()) << recipes[i].name;
    EXPECT_TRUE(recipes[i].notes.empty()) << recipes[i].name;
  }
}

// Every SoundName the game and the hosts' controls declare (each declared beside the code that
// plays it) has a shipped recipe; a name without one is a problem `spoolrun check` lists.
TEST(SoundRecipeFile, EverySoundTheGamePlaysHasAShippedRecipe) {
  SoundRecipeFile shipped;
  ASSERT_TRUE(shipped.Load(ShippedData()));
  const std::vector<SoundRecipe> recipes = shipped.Read();
  shipped.CheckPlayed(recipes);
  EXPECT_EQ(shipped.file().problems(), std::vector<std::string>{});
  // If the game's sounds were not linked in, CheckPlayed would have no names to miss and the check
  // above would pass for nothing.
  const auto& declared = SoundName::Declared();
  for (const char* name : {"shot", "coin", "win", "crash"})
    EXPECT_NE(std::find(declared.begin(), declared.end(), name), declared.end())
        << name << ": the game's sounds are linked into this test";

  std::vector<SoundRecipe> withoutCoin = recipes;
  std::erase_if(withoutCoin, [](const SoundRecipe& r) { return r.name == "coin"; });
  // A new object with nothing loaded starts without problems, so the list below holds just what
  // CheckPlayed adds.
  SoundRecipeFile again;
  again.CheckPlayed(withoutCoin);
  EXPECT_EQ(again.file().problems(),
            std::vector<std::string>{
                "sounds.json: /sounds: no recipe for the sound \"coin\" the game plays"});
}

}  // namespace
}  // namespace sr
