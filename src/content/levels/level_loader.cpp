/*
 * Turns level JSON into an EX_Level whose prefab builds the level when it is instantiated. The
 * field tables read the JSON into LevelValues, ParseLevel joins track and elements into one list
 * and checks the counts, and LevelOfContent captures that list in a prefab function. The file and
 * text routes meet in LevelOfContent; the two check functions stop after ParseLevel and register
 * nothing. Problems gather in the ContentFile along the way, and one is enough for a null level.
 */
#include "content/levels/level_loader.h"

#include "content/fields/asset_names.h"
#include "content/fields/content_file.h"
#include "content/fields/field_table.h"
#include "content/fields/fields.h"
#include "content/levels/level_elements.h"
#include "content/levels/level_world.h"
#include "fashion/spool_controller.h"
#include "framework/ex_game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "player/character_controller.h"
#include "player/player_controller.h"

namespace sr {

namespace {

constexpr std::string_view kLevelFolder = "Levels/";

// The character as the level starts it.
struct LevelCharacter {
  // The first this many carousel slots of the character start with placeholder spools, which the
  // level's stations and spool gates fill.
  int placeholderSlots = 0;
};

const FieldTable<LevelCharacter> kLevelCharacterFields{
    "Level character",
    "The character as the level starts it.",
    {Field("placeholderSlots", &LevelCharacter::placeholderSlots, {0, 16},
           "the first this many carousel slots start with placeholder spools, which the level's "
           "stations and spool gates fill")}};

// An entry that has been read but not built. `build` must own the values it read, since the JSON
// and its Fields may be gone by the time the prefab function calls it, and it may be called once
// for each instance.
struct PlacedElement {
  ElementPlacement placement;
  const ElementKind* kind = nullptr;
  std::string pointer;  // of the element in its file
  ElementBuilder build;
};

struct LevelValues {
  std::string name;
  int world = 0;
  int par = 0;
  LevelCharacter character;
  std::vector<PlacedElement> track;
  std::vector<PlacedElement> elements;
};

// An array of placed elements: each read by the table of its kind.
void ReadValue(const FieldValue& v, std::vector<PlacedElement>& out) {
  const auto size = v.ListSize("elements");
  if (!size) return;
  for (std::size_t i = 0; i < *size; ++i) {
    const FieldValue entry = v.Entry(i);
    if (!entry.json().is_object()) {
      entry.Problem("expected an object");
      continue;
    }
    const Fields f(entry.file(), entry.json(), entry.pointer());
    PlacedElement e;
    e.pointer = entry.pointer();
    // The placement and the kind's own fields sit in the same JSON object, so the two tables read
    // the same `f`; the kind has to be known before its table can be chosen.
    PlacementFields().ReadInPlace(f, e.placement);
    if (e.placement.kind.empty()) continue;
    const ElementKind* kind = ElementKindNamed(e.placement.kind);
    if (!kind) {
      f.Problem(kKindField, "unknown element kind \"" + e.placement.kind + "\"");
      continue;
    }
    e.kind = kind;
    e.build = kind->parse(f);
    out.push_back(std::move(e));
  }
}
std::string TypeText(const std::vector<PlacedElement>*) {
  return "array of elements";
}
FieldShape ShapeOf(const std::vector<PlacedElement>*) {
  return FieldShape::Elements;
}
std::string ValueText(const std::vector<PlacedElement>& v) {
  return v.empty() ? "none" : std::to_string(v.size()) + " elements";
}

}  // namespace

// This stands outside the unnamed namespace because a specialization has to be declared in a
// namespace that encloses its template, and ahead of kLevelFields because it must precede the
// first use. The count ranges on `track` and `elements` there belong to this type.
template <>
inline constexpr bool field_detail::kCountedField<std::vector<PlacedElement>> = true;

namespace {

const FieldTable<LevelValues> kLevelFields{
    "Level file",
    "A level asset: Levels/Level_<name>.json. Elements of both lists are placed the same way; "
    "the track holds the floor, the elements what stands on it.",
    {Field("name", &LevelValues::name, "the level's name, for people reading the file"),
     Field("world", &LevelValues::world, {0, 15},
           "the world the level stands in: an index into the \"Worlds\" section of game.json"),
     Field("par", &LevelValues::par, {0, 1000},
           "walls of the level-end road to break for three stars; half of them (rounded up) give "
           "two stars and any win one; 0: every win gives three"),
     Field("character", &LevelValues::character, kLevelCharacterFields,
           "the character as the level starts it"),
     Field("track", &LevelValues::track, {0, kMostElements}, "the floor pieces"),
     Field("elements", &LevelValues::elements, {1, kMostElements}, "what stands on the track")
         .Required()}};

// Each kind's count against what one level may hold: one problem per kind, at its first element
// past the most, or at the list when it has too few.
void CheckKindCounts(ContentFile& file, const std::vector<PlacedElement>& placed) {
  for (const ElementKind* kind : ElementKinds()) {
    const FieldCount& allowed = kind->traits.perLevel;
    std::size_t n = 0;
    const PlacedElement* extra = nullptr;
    // `n` counts on to the full total while `extra` stays at the first element past the most, as
    // the equality holds once. With a most of 2 and five elements of the kind, the problem sits at
    // the third and says 5.
    for (const PlacedElement& e : placed)
      if (e.kind == kind && ++n == allowed.max + 1) extra = &e;
    const std::string name(kind->name());
    if (extra)
      file.Problem(extra->pointer, "a level holds " + PerLevelText(allowed) + " " + name +
                                       "; this one has " + std::to_string(n));
    else if (n < allowed.min)
      file.Problem("/elements", "a level holds " + PerLevelText(allowed) + " " + name +
                                    "; this one has " + (n == 0 ? "none" : std::to_string(n)));
  }
}

// Marks the spools of the character's first slots as placeholders. More placeholders than slots
// is a content error; every slot then holds one.
void PlacePlaceholders(const std::string& file, int count) {
  if (count <= 0) return;
  const EX_GameManager* game = EX_GameManager::Instance();
  const CharacterController* rig =
      game && game->player ? game->player->characterController() : nullptr;
  if (!rig || !rig->spools()) return;
  const auto& slots = rig->spools()->children();
  if (static_cast<std::size_t>(count) > slots.size())
    LogError("content error: " + file + ": /character/placeholderSlots: " + std::to_string(count) +
             " placeholders but the character has " + std::to_string(slots.size()) + " slots");
  // Too large a count stops at the last slot. An empty slot still uses up one of the count: with 3
  // asked and the second slot empty, the first and third spools are marked.
  for (std::size_t i = 0; i < slots.size() && i < static_cast<std::size_t>(count); ++i)
    if (!slots[i]->children().empty())
      if (auto* spool = slots[i]->children().front()->gameObject().Get<SpoolController>())
        spool->isClone = true;
}

// Parses the file into its values and placed elements (track first); problems land in `file`.
std::vector<PlacedElement> ParseLevel(ContentFile& file, LevelCharacter* character = nullptr,
                                      int* par = nullptr, int* world = nullptr) {
  // The out values are written even when the file has problems, so a caller must test file.ok()
  // before it uses them.
  LevelValues level;
  kLevelFields.Read(Fields(file, file.root(), ""), level);
  if (character) *character = level.character;
  if (par) *par = level.par;
  if (world) *world = level.world;
  // This order becomes that of the root's children and of the pointers, which LevelInspection
  // pairs by index.
  std::vector<PlacedElement> placed = std::move(level.track);
  for (PlacedElement& e : level.elements) placed.push_back(std::move(e));
  // Counts mean something only for a file whose elements were all read.
  if (file.ok()) CheckKindCounts(file, placed);
  return placed;
}

// The level of `content`, parsed when `parsed`, as an asset (see ReadLevelFile).
std::shared_ptr<EX_Level> LevelOfContent(bool parsed, ContentFile& content,
                                         const std::string& prefabName,
                                         std::vector<std::string>* pointers) {
  std::vector<PlacedElement> placed;
  LevelCharacter values;
  int par = 0;
  int world = 0;
  if (parsed) placed = ParseLevel(content, &values, &par, &world);
  // Returning here leaves `pointers` untouched and registers no prefab. A failed load or parse
  // counts on `content` holding a problem, since `placed` is then empty.
  if (!content.ok()) return nullptr;
  if (pointers) {
    pointers->clear();
    // Copied now because `placed` is moved from just below.
    for (const PlacedElement& e : placed) pointers->push_back(e.pointer);
  }
  auto level = std::make_shared<EX_Level>();
  level->par = par;
  // Shared and const, so copies of the prefab function refer to one list and repeated instances
  // start from the same values.
  auto elements = std::make_shared<const std::vector<PlacedElement>>(std::move(placed));
  // The function outlives this call, so it captures the name by value and not `content`, which
  // ReadLevelAsset keeps on its stack.
  level->LevelPrefab = Engine::Current().prefabs().Register(
      prefabName, [elements, values, world, name = content.name()](GameObject& root) {
        for (const PlacedElement& e : *elements) {
          GameObject& object = NewObject(e.placement.kind, &root.transform());
          // Placement comes before build, so the builder meets an object that already has its
          // position, angles and scale.
          object.transform().localPosition(e.placement.position);
          object.transform().localEulerAngles(e.placement.rotation);
          object.transform().localScale(e.placement.scale);
          e.build(object);
          // Each placed element sleeps and wakes on its own as the runner goes by.
          object.scene().sleepIndex().Add(object);
        }
        // Follows the loop because it colours the placed elements and looks for dress stands among
        // them. The world object also lands behind them, so child indices still match the
        // pointers.
        DressLevelInWorld(root, world);
        PlacePlaceholders(name, values.placeholderSlots);
      });
  return level;
}

// The file name of the asset "Levels/Level_3" ("Level_3.json"), or empty for a path that is not
// a plain level name (which opens no file).
std::string LevelFileName(std::string_view assetPath) {
  // The prefix test comes first because substr throws when the path is shorter than the prefix.
  if (assetPath.substr(0, kLevelFolder.size()) != kLevelFolder ||
      !IsSafeAssetFileName(assetPath.substr(kLevelFolder.size())))
    return {};
  return std::string(assetPath.substr(kLevelFolder.size())) + ".json";
}

// The asset `level` read from `content` as the asset `path`; null with the reason in `why` when
// it did not read.
std::shared_ptr<EX_Level> Named(std::shared_ptr<EX_Level> level, const std::string& path,
                                const ContentFile& content, std::string& why) {
  // front() needs a problem on record, which holds because LevelOfContent returns null only when
  // `content` is not ok. With three problems the text gives the first and "and 2 more".
  if (!level) {
    why =
        "Level asset '" + path + "' has errors and was not loaded: " + content.problems().front() +
        (content.problems().size() > 1 ? " (and " + std::to_string(content.problems().size() - 1) +
                                             " more; run spoolrun check)"
                                       : "");
    return nullptr;
  }
  level->assetPath = path;
  return level;
}

}  // namespace

std::shared_ptr<EX_Level> ReadLevelFile(const std::filesystem::path& file, ContentFile& content,
                                        const std::string& prefabName,
                                        std::vector<std::string>* pointers) {
  return LevelOfContent(content.Load(file), content, prefabName, pointers);
}

std::shared_ptr<EX_Level> ReadLevelText(const std::string& text, ContentFile& content,
                                        const std::string& prefabName,
                                        std::vector<std::string>* pointers) {
  return LevelOfContent(content.Parse(text), content, prefabName, pointers);
}

std::shared_ptr<EX_Level> ReadLevelAsset(std::string_view assetPath,
                                         const std::filesystem::path& dataFolder,
                                         std::string& why) {
  const std::string path(assetPath);
  const std::string fileName = LevelFileName(assetPath);
  if (fileName.empty()) {
    why = "Level asset '" + path + "' is not a plain level name; no file was opened";
    return nullptr;
  }
  const std::filesystem::path file = dataFolder / "Levels" / fileName;
  std::error_code ec;
  // The error_code overload does not throw, and it follows symbolic links, so a link to a regular
  // file passes. The missing case is tested ahead of `ec`, so an absent file reads as missing
  // whatever `ec` holds.
  const auto type = std::filesystem::status(file, ec).type();
  if (type != std::filesystem::file_type::regular) {
    const std::string where = " (Levels/" + fileName + ")";
    why = "Level asset '" + path + "' " +
          (type == std::filesystem::file_type::not_found ? "is missing" + where
           : ec ? "cannot be read" + where + ": " + ec.message()
                : "is not a regular file" + where);
    return nullptr;
  }
  ContentFile content("Levels/" + fileName);
  // `content` goes to Named by reference, so the problems ReadLevelFile adds are there whichever
  // argument is evaluated first. The prefab of "Levels/Level_3" is registered as "Level_3".
  return Named(ReadLevelFile(file, content, path.substr(kLevelFolder.size())), path, content, why);
}

std::shared_ptr<EX_Level> ReadLevelAssetText(std::string_view assetPath, const std::string& text,
                                             std::string& why) {
  const std::string path(assetPath);
  const std::string fileName = LevelFileName(assetPath);
  if (fileName.empty()) {
    why = "Level asset '" + path + "' is not a plain level name";
    return nullptr;
  }
  // The path only supplies names here, for the prefab, the asset and the problems; the disk is not
  // read.
  ContentFile content("Levels/" + fileName);
  return Named(ReadLevelText(text, content, path.substr(kLevelFolder.size())), path, content, why);
}

std::shared_ptr<EX_Level> LoadLevelAsset(std::string_view assetPath,
                                         const std::filesystem::path& dataFolder) {
  std::string why;
  auto level = ReadLevelAsset(assetPath, dataFolder, why);
  if (!level) LogError(why);
  return level;
}

const FieldTableBase& LevelFileFields() {
  return kLevelFields;
}

std::vector<std::string> CheckLevelFile(const std::filesystem::path& file) {
  // Problems name the file under Levels/ whatever folder `file` came from.
  ContentFile content("Levels/" + file.filename().string());
  if (content.Load(file)) (void)ParseLevel(content);
  return content.problems();
}

std::vector<std::string> CheckLevelText(const std::string& text, ContentFile& content) {
  if (content.Parse(text)) (void)ParseLevel(content);
  return content.problems();
}

}  // namespace sr
