#include "content/level_loader.h"

#include "content/asset_names.h"
#include "content/content_file.h"
#include "content/fields.h"
#include "content/level_elements.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace sr {

namespace {

constexpr std::string_view kLevelFolder = "Levels/";

struct PlacedElement {
  std::string kind;
  Vec3 position{0, 0, 0};
  Vec3 rotation{0, 0, 0};
  Vec3 scale{1, 1, 1};
  ElementBuilder build;
};

// Parses the file into placed elements; problems land in `file`.
std::vector<PlacedElement> ParseLevel(ContentFile& file) {
  std::vector<PlacedElement> placed;
  Fields root(file, file.root(), "");
  root.RejectUnknown({"name", "track", "elements"});
  for (const char* list : {"track", "elements"}) {
    for (const Fields& f : root.Array(list)) {
      PlacedElement e;
      e.kind = f.RequiredString("kind");
      f.Read("position", e.position);
      f.Read("rotation", e.rotation);
      f.Read("scale", e.scale);
      if (e.kind.empty()) continue;
      const ElementParser parse = FindElementKind(e.kind);
      if (!parse) {
        f.Problem("kind", "unknown element kind \"" + e.kind + "\"");
        continue;
      }
      e.build = parse(f);
      placed.push_back(std::move(e));
    }
  }
  return placed;
}

}  // namespace

std::shared_ptr<EX_Level> LoadLevelAsset(std::string_view assetPath,
                                         const std::filesystem::path& dataFolder) {
  const std::string path(assetPath);
  if (assetPath.substr(0, kLevelFolder.size()) != kLevelFolder ||
      !IsSafeAssetFileName(assetPath.substr(kLevelFolder.size()))) {
    LogError("Level asset '" + path + "' is not a plain level name; no file was opened");
    return nullptr;
  }
  const std::string fileName = path.substr(kLevelFolder.size()) + ".json";
  const std::filesystem::path file = dataFolder / "Levels" / fileName;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    LogError("Level asset '" + path + "' is missing (Levels/" + fileName + ")");
    return nullptr;
  }
  ContentFile content("Levels/" + fileName);
  std::vector<PlacedElement> placed;
  if (content.Load(file)) placed = ParseLevel(content);
  if (!content.ok()) {
    LogError(
        "Level asset '" + path + "' has errors and was not loaded: " + content.problems().front() +
        (content.problems().size() > 1 ? " (and " + std::to_string(content.problems().size() - 1) +
                                             " more; run spoolrun check)"
                                       : ""));
    return nullptr;
  }

  auto level = std::make_shared<EX_Level>();
  level->assetPath = path;
  auto elements = std::make_shared<const std::vector<PlacedElement>>(std::move(placed));
  level->LevelPrefab = Engine::Current().prefabs().Register(
      path.substr(kLevelFolder.size()), [elements](GameObject& root) {
        for (const PlacedElement& e : *elements) {
          GameObject& object = NewObject(e.kind, &root.transform());
          object.transform().localPosition(e.position);
          object.transform().localEulerAngles(e.rotation);
          object.transform().localScale(e.scale);
          e.build(object);
        }
      });
  return level;
}

std::vector<std::string> CheckLevelFile(const std::filesystem::path& file) {
  ContentFile content("Levels/" + file.filename().string());
  if (content.Load(file)) (void)ParseLevel(content);
  return content.problems();
}

}  // namespace sr
