/*
 * Turns a level file into an EX_Level whose prefab builds the level's content, or into a list of
 * problems. Parsing and building are separate: ParseLevel reads the whole file into placed
 * elements with their builders, and objects appear only when the registered prefab runs.
 * LoadLevelAsset checks the asset name, finds the file and calls ReadLevelFile, which refuses a
 * file with problems. CheckLevelFile stops after parsing, so it registers no prefab.
 */
#include "content/level_loader.h"

#include "content/asset_names.h"
#include "content/content_file.h"
#include "content/fields.h"
#include "content/level_elements.h"
#include "fashion/spool_controller.h"
#include "framework/ex_game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "player/character_controller.h"
#include "player/player_controller.h"

namespace sr {

namespace {

constexpr std::string_view kLevelFolder = "Levels/";

// Values of the whole level.
struct LevelValues {
  // The first this many carousel slots of the character start with placeholder spools, which the
  // level's stations and spool gates fill.
  int placeholderSlots = 0;
};

// One element between parsing and building. The pointer is its place in the file; the builder
// already holds the element's own values.
struct PlacedElement {
  std::string kind;
  std::string pointer;
  Vec3 position{0, 0, 0};
  Vec3 rotation{0, 0, 0};
  Vec3 scale{1, 1, 1};
  ElementBuilder build;
};

// A negative count is reported and then set to 0, so the returned value can be used as a count
// either way.
LevelValues ParseLevelValues(const Fields& root) {
  LevelValues v;
  const Fields character = root.Object("character");
  character.RejectUnknown({"placeholderSlots"});
  character.Read("placeholderSlots", v.placeholderSlots);
  if (v.placeholderSlots < 0) {
    character.Problem("placeholderSlots", "must not be negative");
    v.placeholderSlots = 0;
  }
  return v;
}

// Marks the spools of the character's first slots as placeholders. More placeholders than slots
// is a content error; every slot then holds one.
void PlacePlaceholders(const std::string& file, int count) {
  if (count <= 0) return;
  const EX_GameManager* game = EX_GameManager::Instance();
  const CharacterController* rig =
      game && game->player ? game->player->characterController() : nullptr;
  // Without a game, player, character or spools there is nothing to mark, and the level is still
  // built.
  if (!rig || !rig->spools()) return;
  const auto& slots = rig->spools()->children();
  if (static_cast<std::size_t>(count) > slots.size())
    LogError("content error: " + file + ": /character/placeholderSlots: " + std::to_string(count) +
             " placeholders but the character has " + std::to_string(slots.size()) + " slots");
  // Stops at the smaller of the two numbers: with 5 placeholders and 3 slots the error above is
  // logged and 3 spools are marked. A slot that is empty, or whose first child has no
  // SpoolController, is passed over.
  for (std::size_t i = 0; i < slots.size() && i < static_cast<std::size_t>(count); ++i)
    if (!slots[i]->children().empty())
      if (auto* spool = slots[i]->children().front()->gameObject().Get<SpoolController>())
        spool->isClone = true;
}

// Parses the file into placed elements; problems land in `file`.
std::vector<PlacedElement> ParseLevel(ContentFile& file, LevelValues* values = nullptr) {
  std::vector<PlacedElement> placed;
  Fields root(file, file.root(), "");
  root.RejectUnknown({"name", "character", "track", "elements"});
  const LevelValues v = ParseLevelValues(root);
  if (values) *values = v;
  // Track pieces come before elements, each list in file order. The result keeps that order for
  // both the objects and the pointers.
  for (const char* list : {"track", "elements"}) {
    for (const Fields& f : root.Array(list)) {
      PlacedElement e;
      e.pointer = f.pointer();
      e.kind = f.RequiredString("kind");
      f.Read("position", e.position);
      f.Read("rotation", e.rotation);
      f.Read("scale", e.scale);
      // Checked after the placement has been read, so mistakes in position, rotation or scale are
      // still recorded for an element without a kind.
      if (e.kind.empty()) continue;
      const ElementParser parse = FindElementKind(e.kind);
      if (!parse) {
        f.Problem("kind", "unknown element kind \"" + e.kind + "\"");
        continue;
      }
      // The element's own fields are read now, not when the level is built, so their problems are
      // known before any object exists.
      e.build = parse(f);
      placed.push_back(std::move(e));
    }
  }
  return placed;
}

}  // namespace

std::shared_ptr<EX_Level> ReadLevelFile(const std::filesystem::path& file, ContentFile& content,
                                        const std::string& prefabName,
                                        std::vector<std::string>* pointers) {
  std::vector<PlacedElement> placed;
  LevelValues values;
  if (content.Load(file)) placed = ParseLevel(content, &values);
  // Comes after the whole file was parsed, so the problems cover all its elements. One problem is
  // enough to refuse the level.
  if (!content.ok()) return nullptr;
  if (pointers) {
    pointers->clear();
    for (const PlacedElement& e : placed) pointers->push_back(e.pointer);
  }
  auto level = std::make_shared<EX_Level>();
  // The prefab function can run more than once and outlives this call, so it shares ownership of a
  // read-only list. Copies of the function then share the elements instead of duplicating them.
  auto elements = std::make_shared<const std::vector<PlacedElement>>(std::move(placed));
  level->LevelPrefab = Engine::Current().prefabs().Register(
      prefabName, [elements, values, name = content.name()](GameObject& root) {
        for (const PlacedElement& e : *elements) {
          GameObject& object = NewObject(e.kind, &root.transform());
          // The placement is set before the builder runs, because builders expect an object that
          // already stands in its place.
          object.transform().localPosition(e.position);
          object.transform().localEulerAngles(e.rotation);
          object.transform().localScale(e.scale);
          e.build(object);
        }
        PlacePlaceholders(name, values.placeholderSlots);
      });
  return level;
}

std::shared_ptr<EX_Level> LoadLevelAsset(std::string_view assetPath,
                                         const std::filesystem::path& dataFolder) {
  const std::string path(assetPath);
  // The order of the tests matters: the second substr is reached only when the prefix matched,
  // since it would throw on a path shorter than the prefix. "Levels/Intro" passes as "Intro" and
  // leads to Intro.json.
  if (assetPath.substr(0, kLevelFolder.size()) != kLevelFolder ||
      !IsSafeAssetFileName(assetPath.substr(kLevelFolder.size()))) {
    LogError("Level asset '" + path + "' is not a plain level name; no file was opened");
    return nullptr;
  }
  const std::string fileName = path.substr(kLevelFolder.size()) + ".json";
  const std::filesystem::path file = dataFolder / "Levels" / fileName;
  // With an error code the test returns false instead of throwing, so a file that can't be
  // examined counts as missing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    LogError("Level asset '" + path + "' is missing (Levels/" + fileName + ")");
    return nullptr;
  }
  ContentFile content("Levels/" + fileName);
  auto level = ReadLevelFile(file, content, path.substr(kLevelFolder.size()));
  if (!level) {
    // Shows the first problem and counts the rest: three problems give the first and "and 2 more".
    // front() relies on a refused file having at least one problem.
    LogError(
        "Level asset '" + path + "' has errors and was not loaded: " + content.problems().front() +
        (content.problems().size() > 1 ? " (and " + std::to_string(content.problems().size() - 1) +
                                             " more; run spoolrun check)"
                                       : ""));
    return nullptr;
  }
  // Set only here; a level obtained straight from ReadLevelFile has no asset path filled in by
  // this code.
  level->assetPath = path;
  return level;
}

std::vector<std::string> CheckLevelFile(const std::filesystem::path& file) {
  ContentFile content("Levels/" + file.filename().string());
  if (content.Load(file)) (void)ParseLevel(content);
  return content.problems();
}

}  // namespace sr
