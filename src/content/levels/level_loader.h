// Level assets from level files: the asset "Levels/Level_<name>" is data/Levels/Level_<name>.json.
// A file with any problem yields no asset (one error naming the file and field), so the scene runs
// without level content as for a missing asset.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/fields/content_file.h"
#include "content/fields/field_table.h"
#include "framework/ex_level.h"

namespace sr {

// The asset at `assetPath`, read from the level folder of `dataFolder`; null after logging why.
[[nodiscard]] std::shared_ptr<EX_Level> LoadLevelAsset(std::string_view assetPath,
                                                       const std::filesystem::path& dataFolder);
// The same without the log: null with the reason in `why`.
[[nodiscard]] std::shared_ptr<EX_Level> ReadLevelAsset(std::string_view assetPath,
                                                       const std::filesystem::path& dataFolder,
                                                       std::string& why);
// The same from the level's text as it would stand in its file (an editor's unsaved level).
[[nodiscard]] std::shared_ptr<EX_Level> ReadLevelAssetText(std::string_view assetPath,
                                                           const std::string& text,
                                                           std::string& why);
// The fields of a level file's top-level object.
[[nodiscard]] const FieldTableBase& LevelFileFields();
// The level in `file` as an asset whose template is registered as `prefabName` in the current
// engine; null when the file has problems (recorded in `content`). `pointers`, when given, receives
// the JSON pointer of each placed element, in the order the template makes the level root's
// children.
[[nodiscard]] std::shared_ptr<EX_Level> ReadLevelFile(const std::filesystem::path& file,
                                                      ContentFile& content,
                                                      const std::string& prefabName,
                                                      std::vector<std::string>* pointers = nullptr);
// The same from the level's text, parsed into `content` (named as its file).
[[nodiscard]] std::shared_ptr<EX_Level> ReadLevelText(const std::string& text, ContentFile& content,
                                                      const std::string& prefabName,
                                                      std::vector<std::string>* pointers = nullptr);
// Every problem of one level file, each naming the file and the field.
[[nodiscard]] std::vector<std::string> CheckLevelFile(const std::filesystem::path& file);
// Every problem of a level's text, each naming `content`'s file and the field.
[[nodiscard]] std::vector<std::string> CheckLevelText(const std::string& text,
                                                      ContentFile& content);

}  // namespace sr
