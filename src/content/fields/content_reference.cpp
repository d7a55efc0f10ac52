/*
 * Builds the content reference as one Markdown string from the live declarations, so a changed
 * range or default reaches the text without an edit here. A scene is built from an empty config
 * just to learn which sections it reads. Those tables, then the level tables and the stored keys,
 * go through one Writer in document order. The Writer appends to a single string and remembers
 * tables by address, so one that several others nest is not repeated under each of them.
 */
#include "content/fields/content_reference.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "content/fields/game_config.h"
#include "content/prefabs/game_scene.h"
#include "content/levels/level_elements.h"
#include "content/levels/level_loader.h"
#include "content/fields/sound_recipe_file.h"
#include "framework/stored_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace sr {

namespace {

// Table cells hold no line breaks and no column bars.
std::string Cell(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Markdown takes an escaped bar as text, so a|b stays in one column instead of opening
    // another.
    if (c == '|')
      out += "\\|";
    else if (c == '\n')
      out += ' ';
    else
      out += c;
  }
  return out;
}

// Holds tables by address: they must outlive the Writer, and two tables with the same name still
// count as two.
class Writer {
 public:
  // A table under its name, then the nested tables its rows point to, depth first and each once.
  void Table(const FieldTableBase& table, int level) {
    // Marked before the rows are looked at, so a table that nests itself, directly or through
    // another, does not recurse without end.
    written_.insert(&table);
    out_ += std::string(static_cast<std::size_t>(level), '#') + " " + std::string(table.name()) +
            "\n\n";
    out_ += std::string(table.meaning()) + "\n\n";
    const std::vector<FieldInfo> rows = table.Describe();
    if (rows.empty()) {
      out_ += "No fields.\n\n";
      return;
    }
    out_ += "| Field | Type | Default | Range | Meaning |\n|---|---|---|---|---|\n";
    // Collected now and written after the last row, since a heading between rows would cut this
    // table short.
    std::vector<const FieldTableBase*> nested;
    for (const FieldInfo& row : rows) {
      std::string type = row.type;
      if (row.nested) {
        // The row names its nested table even when that one was written earlier, so the reader can
        // still find it.
        type += ", see " + std::string(row.nested->name());
        if (!written_.count(row.nested) &&
            std::find(nested.begin(), nested.end(), row.nested) == nested.end())
          nested.push_back(row.nested);
      }
      out_ += fmt::format("| `{}` | {} | {} | {} | {} |\n", row.name, Cell(type),
                          row.required ? "required" : Cell(row.defaultText), Cell(row.limits),
                          Cell(row.meaning));
    }
    out_ += "\n";
    // Asked again because an earlier entry may have written it meanwhile: with A and B nested here
    // and B also inside A, B appears under A, one level deeper.
    for (const FieldTableBase* t : nested)
      if (!written_.count(t)) Table(*t, level + 1);
  }

  void Text(std::string_view text) { out_ += text; }
  // Moves the text out, so this has to be the last call on a Writer.
  [[nodiscard]] std::string Take() { return std::move(out_); }

 private:
  std::string out_;
  std::set<const FieldTableBase*> written_;
};

// The sections of game.json, as the scene builders read them.
std::vector<const FieldTableBase*> GameSections() {
  // With no keys given, the values the builders read stay at their defaults.
  GameConfig config;
  (void)config.Parse("{}");
  // Declared before the engine, so it is destroyed after it and still in place while the engine
  // goes down.
  LogCapture quiet;
  Engine engine;
  engine.scene().BeginBuild();
  BuildGameScene(engine, config);
  engine.scene().EndBuild();
  // Holds the sections read during the build, so one that no builder reads is absent. The caller
  // uses the pointers after config and engine are gone, so the tables must outlive both.
  return config.sections();
}

std::string StoredType(const StoredKey& k) {
  // No default case, so a compiler that warns about unhandled enumerators points here when a type
  // is added.
  switch (k.type) {
    case StoredKey::Type::Int:
      return "int";
    case StoredKey::Type::Float:
      return "float";
    case StoredKey::Type::Text:
      return "text";
    case StoredKey::Type::Toggle:
      return "int (toggle)";
  }
  return "";
}

std::string StoredRange(const StoredKey& k) {
  switch (k.type) {
    case StoredKey::Type::Int:
      // Both ends must be open for "any"; a range from 0 to INT32_MAX still prints its two
      // numbers.
      return k.min <= INT32_MIN && k.max >= INT32_MAX
                 ? "any"
                 : NumberText(k.min) + " to " + NumberText(k.max);
    case StoredKey::Type::Float: {
      // An end at FLT_MAX counts as open: 0 to FLT_MAX gives "finite, from 0", while 0 to 1 gives
      // "0 to 1".
      const bool anyFinite = k.min <= -FLT_MAX && k.max >= FLT_MAX;
      const std::string low = k.min <= -FLT_MAX ? "any" : NumberText(k.min);
      return anyFinite          ? "any finite"
             : k.max >= FLT_MAX ? "finite, from " + low
                                : low + " to " + NumberText(k.max);
    }
    case StoredKey::Type::Text:
      // A maxEntries of 0 means no limit on entries.
      return k.maxEntries ? "at most " + std::to_string(k.maxEntries) + " entries" : "any";
    case StoredKey::Type::Toggle:
      return "1 is on, anything else off";
  }
  return "";
}

const char* PlaceText(ElementTraits::Place p) {
  switch (p) {
    case ElementTraits::Place::Track:
      return "on the track";
    case ElementTraits::Place::Ground:
      return "floor";
    case ElementTraits::Place::Scenery:
      return "scenery";
    case ElementTraits::Place::Road:
      return "the level-end road";
  }
  return "";
}

const char* TouchText(ElementTraits::Touch t) {
  switch (t) {
    case ElementTraits::Touch::Passes:
      return "passes";
    case ElementTraits::Touch::KnocksBack:
      return "knocked back";
    case ElementTraits::Touch::Kills:
      return "loses the run";
  }
  return "";
}

// What each kind is to the level checks, as its traits declare.
void TraitsTable(Writer& w) {
  w.Text(
      "What each kind is to `spoolrun check`: how many a level holds, where it stands (an element "
      "on the track takes room no other may share), what touching it does to the runner, and "
      "what has to reach it.\n\n"
      "| Kind | Per level | Stands | The runner | Needs |\n|---|---|---|---|---|\n");
  for (const ElementKind* kind : ElementKinds()) {
    const ElementTraits& t = kind->traits;
    // Both flags give "the runner and the shots", one flag gives its part alone, and neither
    // leaves this empty, which prints as "-".
    std::string needs;
    if (t.runnerTakes) needs = "the runner";
    if (t.shotsTarget) needs += std::string(needs.empty() ? "" : " and ") + "the shots";
    std::string touch = TouchText(t.touch);
    if (t.shotsBreak) touch += "; shots break it";
    w.Text(fmt::format("| {} | {} | {} | {} | {} |\n", kind->name(), PerLevelText(t.perLevel),
                       PlaceText(t.place), touch, needs.empty() ? "-" : needs));
  }
  w.Text("\n");
}

}  // namespace

std::string ContentReference() {
  Writer w;
  w.Text(
      "# Content reference\n\n"
      "Written by `spoolrun reference` from the field declarations in `src/content/` and "
      "`src/framework/stored_keys.h`; a test fails when this file differs from them.\n\n"
      "Every number has a range and every list a count of entries. In a content file, a value "
      "outside its range, a list too long or too short, a wrong type, a missing required field "
      "and an unknown field are each one problem naming the file and the field "
      "(`spoolrun check` lists them); the value is clamped to its range and a list cut to its "
      "count. A level file with any problem is not loaded; game.json is read with its "
      "problems logged. Colours are [r, g, b] or [r, g, b, a] with parts from 0 to 1.\n\n"
      "## game.json\n\n"
      "The designer values of the game scene: one section per top-level key.\n\n");
  // Calls from here do not ask whether a table was already written, so one passed here prints even
  // if an earlier table nested it.
  for (const FieldTableBase* section : GameSections()) w.Table(*section, 3);

  w.Table(SoundRecipeFile::Fields(), 2);

  w.Text(
      "## Level files\n\n"
      "A level asset `Levels/Level_<name>` is the file `data/Levels/Level_<name>.json`.\n\n");
  w.Table(LevelFileFields(), 3);
  w.Table(PlacementFields(), 3);
  w.Text("### Element kinds\n\nEach element has the placement fields and those of its kind.\n\n");
  TraitsTable(w);
  // One level below the "Element kinds" heading, so the kinds nest under it.
  for (const ElementKind* kind : ElementKinds()) w.Table(kind->fields, 4);

  w.Text(
      "## Stored values\n\n"
      "The settings keys the game reads from the player's store. A stored value outside its "
      "range is logged once and clamped; a float that is not finite reads as the default; a list "
      "is cut after its last allowed entry. A key that is absent reads as its default.\n\n"
      "| Key | Type | Default | Range | Meaning |\n|---|---|---|---|---|\n");
  for (const StoredKey* k : stored::kAll)
    w.Text(fmt::format("| \"{}\" | {} | {} | {} | {} |\n", k->key, StoredType(*k),
                       Cell(k->defaultText), Cell(StoredRange(*k)), Cell(k->meaning)));
  return w.Take();
}

}  // namespace sr
