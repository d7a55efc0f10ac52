/*
 * Turns sounds.json into the recipes a synthesiser plays from. Load or Parse fills the
 * ContentFile, Read runs nested field tables over its root into plain entry structs and converts
 * those to recipes, and CheckPlayed compares the recipes with the declared sound names. All
 * problems gather in that one ContentFile, and Read also searches them to decide which recipes
 * lose their voices. LoadSoundRecipes runs the steps in this order and logs last.
 */
#include "content/fields/sound_recipe_file.h"

#include <algorithm>

#include "platform/services/sound_name.h"

namespace sr {

namespace {

using Wave = SfxVoice::Wave;

// Covers the synthesiser's own struct; kVoiceFields includes it and adds the authored note.
// Statics of one file are initialised from top to bottom, so each table stands above the tables
// that use it.
const FieldTable<SfxVoice> kSynthFields{
    "Voice",
    "One oscillator of a sound.",
    {Field("wave", &SfxVoice::wave,
           {{"square", Wave::Square},
            {"saw", Wave::Saw},
            {"triangle", Wave::Triangle},
            {"sine", Wave::Sine},
            {"noise", Wave::Noise}},
           "the oscillator's wave; noise takes a new random level each cycle, so its frequency "
           "colours it"),
     Field("frequency", &SfxVoice::frequency, {1, 20000}, "Hz at the start"),
     Field("slide", &SfxVoice::slide, {-20, 20}, "octaves per second, up (+) or down (-)"),
     Field("floorHz", &SfxVoice::floorHz, {1, 20000}, "Hz the slide stops at"),
     Field("jump", &SfxVoice::jump, {0.01, 16}, "pitch multiplier applied at jumpAt"),
     Field("jumpAt", &SfxVoice::jumpAt, {0, 2}, "seconds in when the pitch jumps; 0: no jump"),
     Field("vibrato", &SfxVoice::vibrato, {0, 24}, "vibrato depth in semitones"),
     Field("vibratoHz", &SfxVoice::vibratoHz, {0, 100}, "vibrato rate"),
     Field("duty", &SfxVoice::duty, {0, 1}, "share of each cycle the square wave is high"),
     Field("attack", &SfxVoice::attack, {0, 2}, "seconds the level rises"),
     Field("sustain", &SfxVoice::sustain, {0, 2}, "seconds the level holds"),
     Field("decay", &SfxVoice::decay, {0, 2}, "seconds the level falls to silence"),
     Field("punch", &SfxVoice::punch, {0, 1}, "extra level at the start of the sustain"),
     Field("lowpass", &SfxVoice::lowpass, {0, 1}, "low-pass filter: 1 open, toward 0 ever darker"),
     Field("volume", &SfxVoice::volume, {0, 1}, "level of the voice"),
     Field("delay", &SfxVoice::delay, {0, 2}, "seconds of silence before it starts")}};

// A voice as authored: the synthesiser's values plus a note, which has no place in SfxVoice and is
// dropped by VoicesOf.
struct VoiceEntry {
  SfxVoice voice;
  float note = 0;  // 0: none, the frequency gives the pitch
};

// A note stands for its frequency.
void CheckVoice(const Fields& fields, VoiceEntry& v) {
  // Asks whether the key is present, so a frequency given alone is left untouched.
  if (!fields.Has("note")) return;
  if (fields.Has("frequency")) fields.Problem("note", "give a frequency or a note, not both");
  // The note replaces the frequency even when both were given. Note 81, an octave above 69, gives
  // 880 Hz.
  v.voice.frequency = NoteHz(v.note);
}

const FieldTable<VoiceEntry> kVoiceFields{
    "Voice",
    "One oscillator of a sound: its wave and pitch, the pitch's moves, the level's envelope and a "
    "filter. The voices of a sound start together, each after its own delay.",
    {Include(&VoiceEntry::voice, kSynthFields),
     Field("note", &VoiceEntry::note, {1, 127},
           "the start pitch as a MIDI note (60 middle C, 69 440 Hz), in place of frequency; left "
           "out, the frequency gives it")},
    &CheckVoice};

struct SoundEntry {
  std::string name;
  std::vector<VoiceEntry> voices;
  std::vector<VoiceEntry> notes;
  float spacing = 0;
};

const FieldTable<SoundEntry> kSoundFields{
    "Sound",
    "One sound the game plays by its name, made by the synthesiser from its voices.",
    {Field("name", &SoundEntry::name, "the name the game plays it by").Required(),
     Field("voices", &SoundEntry::voices, {1, 8}, kVoiceFields, "the voices mixed into its clip")
         .Required(),
     Field("notes", &SoundEntry::notes, {0, 8}, kVoiceFields,
           "the voices of its pitched copies, for a run that climbs a semitone a step (coins, a "
           "count); each step raises every voice's frequency; none: each step sounds the clip"),
     Field("spacing", &SoundEntry::spacing, {0, 10},
           "seconds that must pass between two plays heard: a volley of shots is one sound, not "
           "a buzz")}};

// Wraps the list so that the whole file can be read as one table with a single field.
struct SoundFileValues {
  std::vector<SoundEntry> sounds;
};

const FieldTable<SoundFileValues> kFileFields{
    "sounds.json",
    "The recipes of the sounds the game plays by name; a host with audio synthesises each one the "
    "first time it is heard (or all of them on a worker as the game starts). A recipe with a "
    "problem stays silent, and a sound the game plays that has no recipe is a problem.",
    {Field("sounds", &SoundFileValues::sounds, {0, SoundRecipeFile::kMostSounds}, kSoundFields,
           "the recipes, each under its own name")}};

// Leaves out each entry's note, which CheckVoice has already turned into the voice's frequency.
std::vector<SfxVoice> VoicesOf(const std::vector<VoiceEntry>& entries) {
  std::vector<SfxVoice> voices;
  voices.reserve(entries.size());
  for (const VoiceEntry& e : entries) voices.push_back(e.voice);
  return voices;
}

// Whether a problem recorded since `from` lies at or under JSON pointer `pointer`.
bool ProblemUnder(const ContentFile& file, std::size_t from, const std::string& pointer) {
  // Problems are matched as text, so this prefix has to keep the form in which ContentFile writes
  // them: file name, colon, space, pointer.
  const std::string at = file.name() + ": " + pointer;
  for (std::size_t i = from; i < file.problems().size(); ++i) {
    const std::string& p = file.problems()[i];
    // The character after the pointer must end it or go one level deeper. For "/sounds/1", both
    // "/sounds/1:" and "/sounds/1/name" match, but "/sounds/12" does not.
    if (p.starts_with(at) && p.size() > at.size() && (p[at.size()] == '/' || p[at.size()] == ':'))
      return true;
  }
  return false;
}

}  // namespace

bool SoundRecipeFile::Load(const std::filesystem::path& dataFolder) {
  return file_.Load(dataFolder / "sounds.json");
}

std::vector<SoundRecipe> SoundRecipeFile::Read() {
  // Taken before the tables run, so that only problems of this read can silence a recipe.
  const std::size_t before = file_.problems().size();
  SoundFileValues values;
  // Qualified because inside this class plain Fields names the static member function.
  const sr::Fields root(file_, file_.root(), "");
  kFileFields.Read(root, values);
  std::vector<SoundRecipe> recipes;
  recipes.reserve(values.sounds.size());
  for (std::size_t i = 0; i < values.sounds.size(); ++i) {
    const SoundEntry& e = values.sounds[i];
    // The position in `values` doubles as the index in the file, so the table read has to keep one
    // entry per element for problems to meet the right sound.
    const std::string pointer = "/sounds/" + std::to_string(i);
    if (e.name.empty()) continue;
    const InternedName name(e.name);
    // The first entry wins even when it is silent, since a recipe joins the list before its
    // problems are looked up. The problem is filed under the later entry and leaves the first
    // one's voices alone.
    if (std::any_of(recipes.begin(), recipes.end(),
                    [&](const SoundRecipe& r) { return r.name == name; })) {
      file_.Problem(pointer + "/name",
                    "the sound \"" + e.name + "\" is given twice; the first is kept");
      continue;
    }
    SoundRecipe& r = recipes.emplace_back();
    r.name = name;
    r.spacing = e.spacing;
    // The recipe stays in the list with its name and spacing but no voices, so CheckPlayed does
    // not report it as missing too.
    if (ProblemUnder(file_, before, pointer)) continue;  // silent
    r.voices = VoicesOf(e.voices);
    r.notes = VoicesOf(e.notes);
  }
  return recipes;
}

void SoundRecipeFile::CheckPlayed(const std::vector<SoundRecipe>& recipes) {
  for (const InternedName& played : SoundName::Declared())
    if (std::none_of(recipes.begin(), recipes.end(),
                     [&](const SoundRecipe& r) { return r.name == played; }))
      file_.Problem("/sounds", "no recipe for the sound \"" + played.str() + "\" the game plays");
}

const FieldTableBase& SoundRecipeFile::Fields() {
  return kFileFields;
}

std::vector<SoundRecipe> LoadSoundRecipes(const std::filesystem::path& dataFolder) {
  SoundRecipeFile file;
  std::vector<SoundRecipe> recipes;
  // After a failed load the checks are skipped; otherwise every declared sound would be reported
  // as lacking a recipe on top of the real cause.
  if (file.Load(dataFolder)) {
    recipes = file.Read();
    file.CheckPlayed(recipes);
  }
  // Outside the branch, so that the problems of a failed load are logged as well.
  file.file().LogProblems();
  return recipes;
}

}  // namespace sr
