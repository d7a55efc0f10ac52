// The level a designer edits: its document, the history of the edits, the selected element and
// what `spoolrun check` finds in it, measured again after every change. An edit the loader would
// refuse (a value out of its range, a wrong type, a name not among the choices) changes nothing
// and says why. Saving writes the file in the shipped layout, at once when the level passes
// check, else only when asked again. No window here: the window program's editor drives it, and
// tests drive it headless.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/levels/level_inspection.h"
#include "editor/edit_history.h"
#include "editor/level_document.h"

namespace sr {

class LevelEditor {
 public:
  using Json = LevelDocument::Json;

  // The level file Levels/Level_<levelName>.json of `dataFolder`; `levelName` must be a plain
  // name (no folder in it).
  LevelEditor(std::filesystem::path dataFolder, std::string levelName);

  // Reads the level file; false with the reason in `error`. The history starts afresh.
  bool Open(std::string& error);
  // Takes `text` as the level (the file as it now stands on disk, say); false with the reason.
  bool Load(const std::string& text, std::string& error);

  [[nodiscard]] const std::string& levelName() const { return name_; }
  [[nodiscard]] std::string assetPath() const { return "Levels/Level_" + name_; }
  // As check names the file: "Levels/Level_5.json".
  [[nodiscard]] std::string shownName() const { return assetPath() + ".json"; }
  [[nodiscard]] std::filesystem::path file() const;
  [[nodiscard]] const std::filesystem::path& dataFolder() const { return dataFolder_; }

  [[nodiscard]] const LevelDocument& document() const { return doc_; }
  // The level as saving would write it.
  [[nodiscard]] const std::string& text() const { return text_; }
  // Goes up with every change of the document (edits, undo, redo, loads).
  [[nodiscard]] std::uint64_t revision() const { return revision_; }
  // Whether the level differs from its file as last read or written.
  [[nodiscard]] bool dirty() const { return text_ != savedText_; }
  // What the last edit, undo or redo did, in words.
  [[nodiscard]] const std::string& lastChange() const { return lastChange_; }

  // The selected placed element, kept valid across edits.
  std::optional<std::size_t> selected;

  // Moves placed element `element` to `x` and `z` along the track (its height kept).
  bool Move(std::size_t element, double x, double z, std::string& why);
  // Sets the field at `field` of placed element `element` ("/gates/0/width", "/position/1").
  // With `merge`, a run of sets of the same field is one step (a value being dragged).
  bool SetValue(std::size_t element, std::string_view field, Json value, std::string& why,
                bool merge = false);
  // Takes the field out of the file, so that its default applies.
  bool ResetValue(std::size_t element, std::string_view field, std::string& why);
  // A new element of `kind` at `z` from the palette; its index. Selects it.
  std::size_t Add(std::string_view kind, double z);
  // A copy of `element`, `dz` further along the track, just after it; selects it.
  std::optional<std::size_t> Duplicate(std::size_t element, double dz);
  bool Delete(std::size_t element);
  bool Undo();
  bool Redo();
  [[nodiscard]] bool canUndo() const { return history_.canUndo(); }
  [[nodiscard]] bool canRedo() const { return history_.canRedo(); }
  // Ends a run of merged sets (a drag let go).
  void Seal() { history_.Seal(); }

  // What check finds in the level as it is now (measured again only after a change).
  const LevelInspection& inspection();
  // Measures again at the next look (game.json changed under the level).
  void Remeasure() { inspected_ = 0; }
  // The problems and warnings that name placed element `element`.
  [[nodiscard]] std::vector<std::string> FindingsOf(std::size_t element, bool warnings);

  enum class SaveResult { Written, NeedsConfirm, Failed };
  // Writes the file when the level passes check, or with `anyway` (the second request); says
  // what it did in `message`. Nothing is written otherwise.
  SaveResult Save(bool anyway, std::string& message);

 private:
  // Replaces the document with `edited` as one step of the history, saying `what`.
  void Commit(std::string what, LevelDocument edited, std::string mergeKey = {});
  void Changed();
  // Shows the level before (or, redoing, after) `step`; false when there is none.
  bool Restore(const EditHistory::Step* step, bool redo);
  // Whether `edited`'s element `element` reads as well at `field` as it did before; else why not.
  bool Refused(std::size_t element, std::string_view field, const LevelDocument& edited,
               std::string& why) const;

  std::filesystem::path dataFolder_;
  std::string name_;
  LevelDocument doc_;
  EditHistory history_;
  std::string text_, savedText_, lastChange_;
  std::uint64_t revision_ = 0;
  std::uint64_t inspected_ = 0;
  LevelInspection inspection_;
};

}  // namespace sr
