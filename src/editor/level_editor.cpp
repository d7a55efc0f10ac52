/*
 * Holds one level in memory and turns accepted edits into steps that can be undone. An edit is
 * made on a copy of doc_, and Commit puts the copy in its place, so a refused edit leaves
 * document, history and text as they were. Commit, Load and Restore all end in Changed, which
 * renews text_ and raises revision_. The inspection is measured from text_ when revision_ has
 * moved on, and Save writes that same text_. Open comes first, since it fills doc_ and savedText_
 * from the file.
 */
#include "editor/level_editor.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "content/fields/content_file.h"
#include "editor/element_check.h"
#include "editor/element_palette.h"
#include "editor/level_fields.h"
#include "editor/level_writer.h"

namespace sr {

namespace {

// 65.0 reads as 65 and 0.5 as 0.5, the way NumberValue puts them in the file.
std::string Number(double v) {
  return LevelWriter::Inline(LevelFields::NumberValue(v));
}

// The wording has to match as well as the place: a field that was wrong and is now wrong in
// another way has a new problem.
bool SameProblem(const ElementCheck::Problem& a, const ElementCheck::Problem& b) {
  return a.pointer == b.pointer && a.message == b.message;
}

// Whether `a` lies in `b`, `b` in `a`, or they are the same pointer.
bool Related(std::string_view a, std::string_view b) {
  // The slash test compares whole tokens: "/elements/1" holds "/elements/1/kind" but not
  // "/elements/10".
  const auto within = [](std::string_view inner, std::string_view outer) {
    return inner.substr(0, outer.size()) == outer &&
           (inner.size() == outer.size() || inner[outer.size()] == '/');
  };
  return within(a, b) || within(b, a);
}

}  // namespace

LevelEditor::LevelEditor(std::filesystem::path dataFolder, std::string levelName)
    : dataFolder_(std::move(dataFolder)), name_(std::move(levelName)) {}

std::filesystem::path LevelEditor::file() const {
  return dataFolder_ / "Levels" / ("Level_" + name_ + ".json");
}

bool LevelEditor::Open(std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file(), ec);
  // On failure file_size gives the largest value its type holds, so the message has to look at ec
  // before it speaks of size.
  if (ec || size > ContentFile::kMaxBytes) {
    error = shownName() + (ec ? " cannot be read: " + ec.message() : " is too large to edit");
    return false;
  }
  std::ifstream in(file(), std::ios::binary);
  std::ostringstream read;
  read << in.rdbuf();
  // Catches a file that did not open. An empty file gets past this and fails in Load, as it is not
  // JSON.
  if (!in.good() && !in.eof()) {
    error = shownName() + " cannot be read";
    return false;
  }
  if (!Load(read.str(), error)) return false;
  // Cleared only after a good Load, so a failed Open keeps the history of the level still held.
  history_.Clear();
  // The bytes as read, not text_: a file in another layout than LevelWriter's is dirty from the
  // start.
  savedText_ = read.str();
  return true;
}

// Parses into a separate document, so a failure leaves doc_ alone. History and savedText_ stay as
// they are, so text that is laid out differently from the last read or written file shows as
// dirty.
bool LevelEditor::Load(const std::string& text, std::string& error) {
  LevelDocument doc;
  if (!doc.Parse(text, error)) {
    error = shownName() + " " + error;
    return false;
  }
  doc_ = std::move(doc);
  if (selected && *selected >= doc_.ElementCount()) selected.reset();
  lastChange_ = "read " + shownName();
  Changed();
  return true;
}

void LevelEditor::Changed() {
  text_ = doc_.Text();
  ++revision_;
}

// Record needs the old root and `what`, so it runs before both are replaced or moved away. The
// selection is checked against the new document's count.
void LevelEditor::Commit(std::string what, LevelDocument edited, std::string mergeKey) {
  history_.Record(what, doc_.root(), edited.root(), std::move(mergeKey));
  doc_ = std::move(edited);
  lastChange_ = std::move(what);
  if (selected && *selected >= doc_.ElementCount()) selected.reset();
  Changed();
}

// Compares the element's problems before and after, and refuses only for one that is new and
// touches `field`. An old problem at "/gates/0/width" therefore does not stop a change of
// "/position".
bool LevelEditor::Refused(std::size_t element, std::string_view field, const LevelDocument& edited,
                          std::string& why) const {
  const Json* before = doc_.Element(element);
  const Json* after = edited.Element(element);
  if (!after) {
    why = "there is no such element";
    return true;
  }
  const auto old = before ? ElementCheck::Problems(*before) : std::vector<ElementCheck::Problem>{};
  for (const ElementCheck::Problem& p : ElementCheck::Problems(*after)) {
    // Related looks both ways: setting "/gates" can bring a problem at "/gates/0/width", and
    // setting that width one at "/gates". A problem with an empty pointer is about the whole
    // element and counts for any field.
    if (!Related(p.pointer, field)) continue;
    if (std::any_of(old.begin(), old.end(),
                    [&](const ElementCheck::Problem& o) { return SameProblem(o, p); }))
      continue;
    why = p.pointer == field
              ? p.message
              : (p.pointer.empty() ? std::string("the element") : p.pointer) + ": " + p.message;
    return true;
  }
  return false;
}

bool LevelEditor::Move(std::size_t element, double x, double z, std::string& why) {
  const std::string at = doc_.ElementPointer(element);
  if (at.empty()) {
    why = "there is no such element";
    return false;
  }
  LevelDocument edited = doc_;
  const Json* position = doc_.Find(at + "/position");
  // Without a list of three the whole position is written, at height 0; otherwise index 1, the
  // height, is not touched.
  if (!position || !position->is_array() || position->size() != 3) {
    edited.Set(at + "/position",
               Json::array({LevelFields::NumberValue(x), 0, LevelFields::NumberValue(z)}));
  } else {
    // Only the parts that change are written again: "65.0" stays as it was written.
    const auto part = [&](int i, double v) {
      const Json& old = (*position)[static_cast<std::size_t>(i)];
      if (!old.is_number() || old.get<double>() != v)
        edited.Set(at + "/position/" + std::to_string(i), LevelFields::NumberValue(v));
    };
    part(0, x);
    part(2, z);
  }
  // An element put back where it stood succeeds without a step in the history.
  if (edited.root() == doc_.root()) return true;
  if (Refused(element, "/position", edited, why)) return false;
  Commit("moved " + at + " (" + doc_.KindOf(element) + ") to x " + Number(x) + ", z " + Number(z),
         std::move(edited));
  return true;
}

bool LevelEditor::SetValue(std::size_t element, std::string_view field, Json value,
                           std::string& why, bool merge) {
  const std::string at = doc_.ElementPointer(element);
  if (at.empty()) {
    why = "there is no such element";
    return false;
  }
  if (field.empty() || field[0] != '/' || field == "/kind") {
    why =
        field == "/kind" ? "an element's kind is what it is; add another instead" : "no such field";
    return false;
  }
  const std::string pointer = at + std::string(field);
  // JSON numbers compare by value, so setting 65 over a written 65.0 changes nothing and adds no
  // step.
  if (const Json* old = doc_.Find(pointer); old && *old == value) return true;
  LevelDocument edited = doc_;
  // Made now because the next call moves `value` away, and both messages below need its text.
  const std::string shown = LevelWriter::Inline(value);
  if (!edited.Set(pointer, std::move(value))) {
    why = pointer + " cannot be set here";
    return false;
  }
  if (Refused(element, field, edited, why)) {
    why = "refused " + shown + " for " + pointer + ": " + why;
    return false;
  }
  // The merge key carries the full pointer, so sets of two different fields have different keys.
  Commit("set " + pointer + " to " + shown, std::move(edited), merge ? "set " + pointer : "");
  return true;
}

bool LevelEditor::ResetValue(std::size_t element, std::string_view field, std::string& why) {
  const std::string at = doc_.ElementPointer(element);
  const std::string pointer = at + std::string(field);
  if (at.empty() || field == "/kind" || !doc_.Find(pointer)) {
    why = "nothing to reset at " + pointer;
    return false;
  }
  LevelDocument edited = doc_;
  edited.Remove(pointer);
  if (Refused(element, field, edited, why)) {
    why = pointer + " cannot go: " + why;
    return false;
  }
  Commit("reset " + pointer + " to its default", std::move(edited));
  return true;
}

std::size_t LevelEditor::Add(std::string_view kind, double z) {
  LevelDocument edited = doc_;
  const bool track = ElementPalette::OnTrackList(kind);
  // The index is taken from InsertElement, as a track element goes ahead of the other elements and
  // need not be last.
  const std::size_t index =
      edited.InsertElement(edited.ElementCount(), ElementPalette::Starter(kind, z), track);
  Commit("added " + edited.ElementPointer(index) + " (" + std::string(kind) + ") at z " + Number(z),
         std::move(edited));
  selected = index;
  return index;
}

std::optional<std::size_t> LevelEditor::Duplicate(std::size_t element, double dz) {
  const Json* source = doc_.Element(element);
  if (!source) return std::nullopt;
  Json copy = *source;
  // A position that is not three long or has no number at index 2 is copied unshifted, so the copy
  // then stands where its source does.
  if (copy.contains("position") && copy["position"].is_array() && copy["position"].size() == 3 &&
      copy["position"][2].is_number())
    copy["position"][2] = LevelFields::NumberValue(copy["position"][2].get<double>() + dz);
  LevelDocument edited = doc_;
  const std::size_t index =
      edited.InsertElement(element + 1, std::move(copy), doc_.InTrack(element));
  Commit("duplicated " + doc_.ElementPointer(element) + " as " + edited.ElementPointer(index),
         std::move(edited));
  selected = index;
  return index;
}

bool LevelEditor::Delete(std::size_t element) {
  LevelDocument edited = doc_;
  const std::string at = doc_.ElementPointer(element);
  if (!edited.RemoveElement(element)) return false;
  const std::string kind = doc_.KindOf(element);
  // Cleared even when another element was selected, since the indices after the deleted one move
  // down by one.
  selected.reset();
  Commit("deleted " + at + " (" + kind + ")", std::move(edited));
  return true;
}

bool LevelEditor::Undo() {
  return Restore(history_.Undo(), false);
}

bool LevelEditor::Redo() {
  return Restore(history_.Redo(), true);
}

// An undo raises revision_ like any edit, so the inspection is measured again. savedText_ stays,
// so undoing back to the saved text makes the level no longer dirty.
bool LevelEditor::Restore(const EditHistory::Step* step, bool redo) {
  if (!step) return false;
  doc_.root(redo ? step->after : step->before);
  lastChange_ = (redo ? "redid: " : "undid: ") + step->what;
  if (selected && *selected >= doc_.ElementCount()) selected.reset();
  Changed();
  return true;
}

const LevelInspection& LevelEditor::inspection() {
  // Both counters start at 0 and Changed raises revision_ to 1 at the first load, so an inspected_
  // of 0 means not measured from then on.
  if (inspected_ != revision_) {
    inspection_ = LevelInspection::Of(text_, shownName(), dataFolder_);
    inspected_ = revision_;
  }
  return inspection_;
}

std::vector<std::string> LevelEditor::FindingsOf(std::size_t element, bool warnings) {
  const LevelInspection& found = inspection();
  std::vector<std::string> out;
  const std::string at = doc_.ElementPointer(element);
  for (const std::string& f : warnings ? found.warnings : found.problems) {
    const std::string_view pointer = LevelInspection::PointerOf(f, shownName());
    // Related would also accept a finding on the whole "/elements" list; the length test keeps
    // only those at the element or inside it.
    if (!at.empty() && Related(pointer, at) && pointer.size() >= at.size()) out.push_back(f);
  }
  return out;
}

LevelEditor::SaveResult LevelEditor::Save(bool anyway, std::string& message) {
  // Only problems hold a save back; warnings do not count.
  const std::size_t problems = inspection().problems.size();
  if (problems > 0 && !anyway) {
    message = shownName() + " has " + std::to_string(problems) +
              " problem(s) that check would list; save again to write it anyway";
    return SaveResult::NeedsConfirm;
  }
  // Written beside the file, then put in its place: a game or a watcher never reads half a file.
  const std::filesystem::path target = file();
  std::filesystem::path scratch = target;
  // The process id keeps two editors saving the same level from writing into one scratch file.
  scratch += ".saving-" + std::to_string(::getpid());
  {
    std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
    out << text_;
    // Flushed before the test, so that a write error still in the buffer shows here. The block
    // then closes the stream before the rename.
    out.flush();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(scratch, ec);
      message = "could not write " + shownName();
      return SaveResult::Failed;
    }
  }
  std::error_code ec;
  std::filesystem::rename(scratch, target, ec);
  if (ec) {
    std::filesystem::remove(scratch, ec);
    message = "could not write " + shownName() + ": " + ec.message();
    return SaveResult::Failed;
  }
  // Set only once the rename has worked, so a failed save leaves the level dirty.
  savedText_ = text_;
  message = "saved " + shownName() +
            (problems > 0 ? " with " + std::to_string(problems) + " problem(s)" : "");
  return SaveResult::Written;
}

}  // namespace sr
