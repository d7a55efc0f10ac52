// The designer values of the game scene, data/game.json, read one section (top-level object) at a
// time through the section's field table. Every problem names the file and the field; a value left
// out keeps the code default.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/fields/content_file.h"
#include "content/fields/field_table.h"
#include "content/fields/fields.h"

namespace sr {

class GameConfig {
 public:
  GameConfig() : file_("game.json") {}

  // Reads <dataFolder>/game.json; false when it is missing or malformed (problems recorded).
  bool Load(const std::filesystem::path& dataFolder);
  bool Parse(const std::string& text) { return file_.Parse(text); }

  // Reads the section named after `table` into `out` and remembers the table.
  template <class T>
  void Read(const FieldTable<T>& table, T& out) {
    sections_.push_back(&table);
    table.Read(Section(table.name()), out);
  }
  // The top-level object `name` ("DPManager", "Runner", ...), empty when missing, for readers
  // without a table (their fields stay out of the content reference).
  [[nodiscard]] Fields Section(std::string_view name) {
    known_.emplace_back(name);
    return Fields(file_, file_.root(), "").Object(name);
  }
  // A problem for every top-level key that no section read so far is named after.
  void RejectUnknownSections();

  // The tables of the sections read so far, in reading order.
  [[nodiscard]] const std::vector<const FieldTableBase*>& sections() const { return sections_; }
  [[nodiscard]] ContentFile& file() { return file_; }

 private:
  ContentFile file_;
  std::vector<const FieldTableBase*> sections_;
  std::vector<std::string> known_;
};

}  // namespace sr
