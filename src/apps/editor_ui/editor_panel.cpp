/*
 * Draws the editor's side panel anew each frame and turns clicks and typed text into edits. Field
 * values go straight to the LevelEditor through Set or ResetValue, while saving, undo, playing,
 * selecting, adding and deleting are only noted in Asked for the caller to carry out. Fields
 * starts the rows of the selected element; Rows and Value then call each other to descend into
 * nested objects, extending a path such as /a/0/b on the way. Rows draw from a copy of the
 * element, so an edit shows from the next frame on. Refused input is kept as a message until the
 * document's revision changes.
 */
#include "apps/editor_ui/editor_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <imgui.h>

#include "content/levels/level_elements.h"
#include "editor/level_editor.h"
#include "editor/level_fields.h"
#include "editor/level_writer.h"

namespace sr {

namespace {

using Json = nlohmann::ordered_json;

constexpr float kNarrowest = 300, kWidest = 440;
const ImVec4 kRefusedColour{1, 0.42f, 0.38f, 1};
const ImVec4 kProblemColour{1, 0.45f, 0.42f, 1};
const ImVec4 kWarningColour{1, 0.78f, 0.3f, 1};
const ImVec4 kDefaultColour{0.6f, 0.63f, 0.7f, 1};
// One limit for problems and warnings together.
constexpr std::size_t kMostFindingsShown = 40;

constexpr const char* kKeys =
    "mouse: drag an element to move it (snapped), drag the track to pan, wheel to zoom,\n"
    "  click to select\n"
    "W/S or Up/Down: along the track   A/D or Left/Right: across   PgUp/PgDn: 40 m\n"
    "Home/End: the start / the Finish   N, Shift+N: next / previous element   F: frame it\n"
    "F2: edit its first field (Tab: the next, Enter: set)   Ctrl+D: duplicate   Del: delete\n"
    "Ctrl+Z / Ctrl+Y: undo / redo   Ctrl+S: save (twice with problems)   G: snap on/off\n"
    "F5: play from here by hand (Esc: back)   F6: the bot plays from here   F12: screenshot";

// Strings appear without their JSON quotes; other values as inline JSON.
std::string Shown(const Json& v) {
  return v.is_string() ? v.get<std::string>() : LevelWriter::Inline(v);
}

// A typed number as a level file holds it, or null when the text is no number.
Json TypedNumber(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double v = std::strtod(begin, &end);
  while (end && *end == ' ') ++end;
  // Refuses text with no number at its start, anything but spaces after the number, and the
  // infinities and NaN that strtod accepts.
  if (end == begin || *end != '\0' || !std::isfinite(v)) return nullptr;
  const bool point = text.find_first_of(".eE") != std::string::npos;
  // Text without a point or exponent stays an integer: 12 gives 12, while 12.0 and 1e3 stay
  // floating point. Below 1e15 a double holds whole numbers exactly and the cast cannot overflow.
  if (!point && v == std::floor(v) && std::fabs(v) < 1e15) return static_cast<long long>(v);
  return v;
}

// Leaves out untouched when the value is no list of three or four, so callers fill it with a
// fallback first. A missing alpha or a part that is no number becomes 1.
bool ReadColour(const Json& v, float out[4]) {
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
  for (std::size_t i = 0; i < 4; ++i)
    out[i] = i < v.size() && v[i].is_number() ? v[i].get<float>() : 1.0f;
  return true;
}

// A colour as the files write it: parts rounded to a hundredth, the alpha left out when 1 and the
// colour had none.
Json ColourValue(const float c[4], bool withAlpha) {
  Json out = Json::array();
  // The 0.995 limit matches the rounding: an alpha of 0.996 would be written as 1 and is left out,
  // while 0.994 is kept as 0.99.
  for (int i = 0; i < (withAlpha || c[3] < 0.995f ? 4 : 3); ++i)
    out.push_back(LevelFields::NumberValue(std::round(static_cast<double>(c[i]) * 100) / 100));
  return out;
}

// Refers to the ImGui item drawn last, so it has to be called right after the field's name.
void Tooltip(const FieldInfo& row) {
  if (!ImGui::IsItemHovered()) return;
  std::string text = row.meaning + "\n" + row.type;
  if (!row.limits.empty()) text += "; " + row.limits;
  text += row.required ? "\nrequired" : "\ndefault: " + row.defaultText;
  ImGui::SetTooltip("%s", text.c_str());
}

}  // namespace

float EditorPanel::Width(Vec2 window) {
  // About a third of the window within fixed limits: 1000 points give 360, 800 give 300 rather
  // than 288, and 1300 give 440 rather than 468.
  return std::clamp(window.x * 0.36f, kNarrowest, kWidest);
}

void EditorPanel::Set(LevelEditor& editor, std::size_t element, const std::string& field,
                      Json value, bool merge) {
  // With merge set, a success is not announced, since a dragged colour changes frame after frame;
  // the caller does that when the drag ends. A false result without a reason is passed over
  // silently.
  std::string why;
  if (editor.SetValue(element, field, std::move(value), why, merge)) {
    refused_.clear();
    if (!merge) say_(editor.lastChange());
  } else if (!why.empty()) {
    Refuse(why);
  }
}

// Keeps the reason for the panel to show and also announces it at once.
void EditorPanel::Refuse(std::string why) {
  refused_ = std::move(why);
  say_(refused_);
}

bool EditorPanel::Entry(const char* id, const std::string& field, const std::string& shown,
                        std::string& typed, float width) {
  // Refilled from the stored value on every frame. While the entry is active ImGui keeps the text
  // being edited itself, so typing is not lost.
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%s", shown.c_str());
  // The request goes to the next widget, so the first entry drawn takes the focus; clearing the
  // flag keeps the later ones from taking it over.
  if (focusFirst_) {
    ImGui::SetKeyboardFocusHere();
    focusFirst_ = false;
  }
  ImGui::SetNextItemWidth(width);
  const bool entered =
      ImGui::InputText(id, buffer, sizeof buffer,
                       ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll);
  if (ImGui::IsItemActivated()) say_("editing " + elementPointer_ + field + " (Enter sets it)");
  // Draw clears this at the start of a frame, so afterwards it tells whether one of these text
  // entries is being edited.
  if (ImGui::IsItemActive()) typing_ = true;
  // True only on the frame in which Enter is pressed; leaving the entry in another way sets
  // nothing.
  if (!entered) return false;
  typed = buffer;
  return true;
}

void EditorPanel::Draw(LevelEditor& editor, Vec2 window, State& state, Asked& asked) {
  typing_ = false;
  // While there is no message the remembered revision follows the document. Once a message is set
  // it stands still: a refusal at revision 7 stays on show until the revision is no longer 7.
  if (refused_.empty())
    refusedAt_ = editor.revision();
  else if (refusedAt_ != editor.revision())
    refused_.clear();
  const float width = Width(window);
  // Set on every frame, so the panel stays at the right edge when the window is resized.
  ImGui::SetNextWindowPos({window.x - width, 0}, ImGuiCond_Always);
  ImGui::SetNextWindowSize({width, window.y}, ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.92f);
  ImGui::Begin("Level editor", nullptr,
               ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoSavedSettings);
  ImGui::Text("%s%s", editor.shownName().c_str(), editor.dirty() ? "  (unsaved)" : "");
  // Buttons only ever raise flags in asked and never lower them, so the caller has to pass in a
  // cleared one.
  if (ImGui::Button(state.confirmSave ? "Save anyway" : "Save")) asked.save = true;
  ImGui::SameLine();
  if (ImGui::Button("Undo")) asked.undo = true;
  ImGui::SameLine();
  if (ImGui::Button("Redo")) asked.redo = true;
  if (state.canLeave) {
    ImGui::SameLine();
    if (ImGui::Button("Back to the game")) asked.leave = true;
  }
  if (ImGui::Button("Play from here")) asked.playByHand = true;
  ImGui::SameLine();
  if (ImGui::Button("Bot from here")) asked.playByBot = true;
  ImGui::SameLine();
  ImGui::SetNextItemWidth(90);
  if (ImGui::BeginCombo("##bot", std::string(SimBot::Name(state.bot)).c_str())) {
    for (const SimBot::Mode mode :
         {SimBot::Mode::Best, SimBot::Mode::Still, SimBot::Mode::Worst, SimBot::Mode::Noisy})
      if (ImGui::Selectable(std::string(SimBot::Name(mode)).c_str(), mode == state.bot))
        state.bot = mode;
    ImGui::EndCombo();
  }
  // A snap of 0 means off. Any positive step shows as ticked, but ticking the box always sets 0.5.
  bool snapping = state.snap > 0;
  if (ImGui::Checkbox("snap moves to 0.5", &snapping)) state.snap = snapping ? 0.5f : 0;
  ImGui::SameLine();
  ImGui::TextDisabled("camera at z %.1f", static_cast<double>(state.cameraZ));
  if (!state.lastRun.empty()) ImGui::TextWrapped("last run: %s", state.lastRun.c_str());
  ImGui::Separator();

  Findings(editor, asked);
  // The selected index is checked against the document, which may have become shorter.
  if (editor.selected && *editor.selected < editor.document().ElementCount()) {
    Fields(editor, *editor.selected);
    if (ImGui::Button("Duplicate")) asked.duplicate = true;
    ImGui::SameLine();
    if (ImGui::Button("Delete")) asked.remove = true;
  } else {
    // With no fields to draw, a pending focus request is dropped; otherwise it would seize the
    // first field of an element selected later.
    focusFirst_ = false;
    ImGui::TextDisabled("nothing selected: click an element, or N for the next");
  }
  // Drawn after the fields, so that input refused in this frame shows in the same frame.
  if (!refused_.empty()) {
    ImGui::PushStyleColor(ImGuiCol_Text, kRefusedColour);
    ImGui::TextWrapped("%s", refused_.c_str());
    ImGui::PopStyleColor();
  }
  ImGui::Separator();
  Palette(editor, state, asked);
  ImGui::Separator();
  // Passed as an argument and not as the format, so a percent sign in the status is printed as it
  // is.
  ImGui::TextWrapped("%s", state.status.c_str());
  if (ImGui::CollapsingHeader("Keys")) ImGui::TextUnformatted(kKeys);
  // ImGui requires End after Begin whatever Begin returned, so nothing above may return early.
  ImGui::End();
}

void EditorPanel::Findings(LevelEditor& editor, Asked& asked) {
  const LevelInspection& found = editor.inspection();
  if (found.problems.empty() && found.warnings.empty()) {
    ImGui::Text("check: no problems");
    return;
  }
  // The part after ### alone makes the header's ID. The counts can change without ImGui taking it
  // for a new header and forgetting whether it was open.
  const std::string title = "check: " + std::to_string(found.problems.size()) + " problem(s), " +
                            std::to_string(found.warnings.size()) + " warning(s)###findings";
  if (!ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) return;
  std::size_t shown = 0;
  for (const bool warnings : {false, true}) {
    ImGui::PushStyleColor(ImGuiCol_Text, warnings ? kWarningColour : kProblemColour);
    for (const std::string& f : warnings ? found.warnings : found.problems) {
      // Leaves only the inner loop, before anything is pushed for this finding, so the colour is
      // still popped. Once problems have used up the limit, the warnings loop stops at its first
      // entry.
      if (++shown > kMostFindingsShown) break;
      // Drops the level's name and the two characters after it: 9 characters for Level_5. The
      // minimum matters because substr throws when the start lies past the end.
      const std::string text = f.substr(std::min(f.size(), editor.shownName().size() + 2));
      // Two findings may read the same; the running number keeps their IDs apart.
      ImGui::PushID(static_cast<int>(shown));
      ImGui::PushTextWrapPos(0);
      if (ImGui::Selectable(text.c_str()))
        asked.select = found.ElementAt(LevelInspection::PointerOf(f, editor.shownName()));
      ImGui::PopTextWrapPos();
      ImGui::PopID();
    }
    ImGui::PopStyleColor();
  }
}

void EditorPanel::Fields(LevelEditor& editor, std::size_t element) {
  const LevelDocument& doc = editor.document();
  const Json* found = doc.Element(element);
  if (!found || !found->is_object()) return;
  // The rows draw from a copy: a value set or reset on the way replaces the document.
  const Json object = *found;
  // Entry puts this in front of the field's path when it announces what is being edited.
  elementPointer_ = doc.ElementPointer(element);
  ImGui::Text("%s  %s", doc.KindOf(element).c_str(), elementPointer_.c_str());
  for (const std::string& f : editor.FindingsOf(element, false)) {
    ImGui::PushStyleColor(ImGuiCol_Text, kProblemColour);
    ImGui::TextWrapped("%s", f.substr(std::min(f.size(), editor.shownName().size() + 2)).c_str());
    ImGui::PopStyleColor();
  }
  ImGui::TextDisabled("Enter sets a value; hover a name for its range and default");
  // The empty path is the element itself, so a field called x becomes /x.
  Rows(editor, element, "", LevelFields::ElementRows(doc.KindOf(element)), object);
}

// Draws one table of fields for an object at path at, which is empty for the element and /a/0 for
// an entry of a nested list. The object must be a JSON object, since fields are looked up by name;
// the callers check that.
void EditorPanel::Rows(LevelEditor& editor, std::size_t element, const std::string& at,
                       const std::vector<const FieldInfo*>& rows, const Json& object) {
  // The path is part of the table's ID, which separates nested tables from the outer one. EndTable
  // may be called only when BeginTable returned true, hence the plain return.
  if (!ImGui::BeginTable(("rows" + at).c_str(), 3,
                         ImGuiTableFlags_SizingStretchProp | ImGuiTableFlags_RowBg))
    return;
  ImGui::TableSetupColumn("name", ImGuiTableColumnFlags_WidthFixed, 120);
  ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
  ImGui::TableSetupColumn("reset", ImGuiTableColumnFlags_WidthFixed, 18);
  for (const FieldInfo* row : rows) {
    // The kind is already in the heading and is not offered for editing here.
    if (row->name == kKindField) continue;
    const std::string field = at + "/" + row->name;
    const auto found = object.find(row->name);
    // Null means that the element does not set this field. The name is then greyed, the default is
    // shown and there is no reset button.
    const Json* value = found != object.end() ? &*found : nullptr;
    // The path as ID lets the widgets in all rows share labels such as ##v.
    ImGui::PushID(field.c_str());
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    if (value)
      ImGui::TextUnformatted(row->name.c_str());
    else
      ImGui::TextDisabled("%s", row->name.c_str());
    Tooltip(*row);
    ImGui::TableSetColumnIndex(1);
    Value(editor, element, field, *row, value);
    ImGui::TableSetColumnIndex(2);
    // After a reset, value is still usable below, as it points into the caller's copy and not into
    // the document.
    if (value && ImGui::SmallButton("x")) {
      std::string why;
      if (editor.ResetValue(element, field, why))
        say_(editor.lastChange());
      else
        refused_ = why;
    }
    if (value && ImGui::IsItemHovered()) ImGui::SetTooltip("back to the default");
    ImGui::PopID();
  }
  ImGui::EndTable();
}

void EditorPanel::Value(LevelEditor& editor, std::size_t element, const std::string& field,
                        const FieldInfo& row, const Json* value) {
  const Json fallback = LevelFields::Default(row);
  // Both branches are const lvalues, so this refers to the one chosen without copying it.
  const Json& shown = value ? *value : fallback;
  // Popped under the same condition at the end of the function. The cases below therefore have to
  // leave by break; a return would leave the colour on ImGui's stack.
  if (!value) ImGui::PushStyleColor(ImGuiCol_Text, kDefaultColour);
  const float width = ImGui::GetContentRegionAvail().x;
  std::string typed;
  switch (row.shape) {
    case FieldShape::Number:
    case FieldShape::Whole:
      if (Entry("##v", field, shown.is_null() ? "" : Shown(shown), typed, width)) {
        // Text that is no number leaves the document alone and shows the reason instead.
        Json n = TypedNumber(typed);
        if (n.is_null()) {
          Refuse("refused \"" + typed + "\" for " + field + ": not a number");
        } else {
          Set(editor, element, field, std::move(n));
        }
      }
      break;
    case FieldShape::XY:
    case FieldShape::XYZ: {
      const std::size_t parts = row.shape == FieldShape::XY ? 2 : 3;
      // The parts share the row after the gaps between them: 300 points with a spacing of 8 and
      // three parts give (300 - 16) / 3, about 94.7 each.
      const float each = (width - ImGui::GetStyle().ItemSpacing.x * (parts - 1)) / parts;
      for (std::size_t i = 0; i < parts; ++i) {
        if (i) ImGui::SameLine();
        ImGui::PushID(static_cast<int>(i));
        // A missing part, or a value that is no list, is shown as 0.
        const Json part = shown.is_array() && i < shown.size() ? shown[i] : Json(0);
        if (Entry("##p", field + "/" + std::to_string(i), Shown(part), typed, each)) {
          Json n = TypedNumber(typed);
          if (n.is_null()) {
            // A single part can be set only in a list that the element already holds at full
            // length; otherwise the whole list has to be written.
            Refuse("refused \"" + typed + "\" for " + field + "/" + std::to_string(i) +
                   ": not a number");
          } else if (value && value->is_array() && value->size() == parts) {
            Set(editor, element, field + "/" + std::to_string(i), std::move(n));
          } else {
            // Starts from what is on show, so the untouched parts keep their defaults: typing 5 as
            // the second part of a default [0, 1, 0] writes [0, 5, 0]. A value of the wrong shape
            // is replaced by zeros first.
            Json whole = shown.is_array() && shown.size() == parts ? shown : Json::array();
            while (whole.size() < parts) whole.push_back(0);
            whole[i] = std::move(n);
            Set(editor, element, field, std::move(whole));
          }
        }
        ImGui::PopID();
      }
      break;
    }
    case FieldShape::Bool: {
      // A value that is not a boolean shows as unticked.
      bool on = shown.is_boolean() && shown.get<bool>();
      if (ImGui::Checkbox("##v", &on)) Set(editor, element, field, on);
      break;
    }
    case FieldShape::Text:
      if (Entry("##v", field, shown.is_string() ? shown.get<std::string>() : "", typed, width))
        Set(editor, element, field, typed);
      break;
    case FieldShape::Choice:
    case FieldShape::EaseName: {
      std::vector<std::string> names;
      if (row.shape == FieldShape::Choice)
        for (const auto& [name, number] : row.allowed.choices) names.emplace_back(name);
      else
        for (const std::string_view name : EaseNames()) names.emplace_back(name);
      // A text outside the list still shows in the closed box, but no entry is highlighted.
      const std::string current = shown.is_string() ? shown.get<std::string>() : "";
      ImGui::SetNextItemWidth(width);
      if (ImGui::BeginCombo("##v", current.c_str())) {
        for (const std::string& name : names)
          if (ImGui::Selectable(name.c_str(), name == current)) Set(editor, element, field, name);
        ImGui::EndCombo();
      }
      break;
    }
    case FieldShape::Colour: {
      // White is what the picker shows when the value cannot be read as a colour.
      float c[4] = {1, 1, 1, 1};
      const bool had = ReadColour(shown, c);
      ImGui::SetNextItemWidth(width);
      // The picker reports a change on each frame of a drag, so these are passed with merge set.
      // Seal and the announcement follow once, when the edit is over. An alpha already in the
      // value is kept, even at 1.
      if (ImGui::ColorEdit4("##v", c, ImGuiColorEditFlags_Float | ImGuiColorEditFlags_AlphaBar))
        Set(editor, element, field, ColourValue(c, had && shown.size() == 4), true);
      if (ImGui::IsItemDeactivatedAfterEdit()) {
        editor.Seal();
        say_(editor.lastChange());
      }
      break;
    }
    case FieldShape::Numbers:
    case FieldShape::Wholes:
    case FieldShape::Texts:
    case FieldShape::Colours: {
      // A copy, so the loop keeps its length and entries when an edit replaces the value.
      const Json list = shown.is_array() ? shown : Json::array();
      for (std::size_t i = 0; i < list.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        const std::string entry = field + "/" + std::to_string(i);
        if (row.shape == FieldShape::Colours) {
          float c[4] = {1, 1, 1, 1};
          const bool had = ReadColour(list[i], c);
          ImGui::SetNextItemWidth(width);
          if (ImGui::ColorEdit4("##c", c,
                                ImGuiColorEditFlags_Float | ImGuiColorEditFlags_AlphaBar)) {
            // The whole list is written, not the one entry, because the list on show may be the
            // default, which the element does not hold yet.
            Json whole = list;
            whole[i] = ColourValue(c, had && list[i].size() == 4);
            Set(editor, element, field, std::move(whole), true);
          }
          if (ImGui::IsItemDeactivatedAfterEdit()) {
            editor.Seal();
            say_(editor.lastChange());
          }
        } else if (Entry("##e", entry, Shown(list[i]), typed, width)) {
          // Only numbers can be refused here: typed text always makes a JSON string, even when it
          // is empty.
          Json item = row.shape == FieldShape::Texts ? Json(typed) : TypedNumber(typed);
          if (item.is_null()) {
            Refuse("refused \"" + typed + "\" for " + entry + ": not a number");
          } else {
            Json whole = list;
            whole[i] = std::move(item);
            Set(editor, element, field, std::move(whole));
          }
        }
        ImGui::PopID();
      }
      const FieldCount& count = row.allowed.count;
      if (list.size() < count.max && ImGui::SmallButton("+ entry")) {
        Json whole = list;
        // A new entry repeats the last one. An empty list starts with white, an empty text or 1,
        // depending on the shape.
        whole.push_back(!list.empty()                      ? list.back()
                        : row.shape == FieldShape::Colours ? Json::array({1, 1, 1})
                        : row.shape == FieldShape::Texts   ? Json("")
                                                           : Json(1));
        Set(editor, element, field, std::move(whole));
      }
      if (!list.empty() && list.size() > count.min) {
        // Joins the line of the add button, which is there only while the list is below its
        // maximum.
        if (list.size() < count.max) ImGui::SameLine();
        if (ImGui::SmallButton("- last")) {
          Json whole = list;
          whole.erase(whole.end() - 1);
          Set(editor, element, field, std::move(whole));
        }
      }
      break;
    }
    case FieldShape::Nested: {
      if (!row.nested) break;
      // The default is not expanded: the object has to exist before its fields can be edited.
      // Adding writes an empty one, whose rows then show their own defaults.
      if (!value || !value->is_object()) {
        ImGui::TextDisabled("none");
        ImGui::SameLine();
        if (ImGui::SmallButton("add")) Set(editor, element, field, Json::object());
        break;
      }
      if (ImGui::TreeNodeEx("##n", ImGuiTreeNodeFlags_DefaultOpen, "%s", row.name.c_str())) {
        std::vector<const FieldInfo*> rows;
        for (const FieldInfo& r : LevelFields::Rows(*row.nested)) rows.push_back(&r);
        // Calls back into Rows with this field's path as the prefix, so nesting goes as deep as
        // the data does.
        Rows(editor, element, field, rows, *value);
        ImGui::TreePop();
      }
      break;
    }
    case FieldShape::NestedList: {
      if (!row.nested) break;
      // Only entries the element holds are listed; a default is not shown here.
      const Json list = value && value->is_array() ? *value : Json::array();
      std::vector<const FieldInfo*> rows;
      for (const FieldInfo& r : LevelFields::Rows(*row.nested)) rows.push_back(&r);
      const FieldCount& count = row.allowed.count;
      for (std::size_t i = 0; i < list.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        const std::string entry = field + "/" + std::to_string(i);
        // Looked up only in objects, as find by key needs one. The title then reads like name 0:
        // type, or just name 0 when there is no text under type.
        const auto type = list[i].is_object() ? list[i].find("type") : list[i].end();
        const std::string name = row.name + " " + std::to_string(i) +
                                 (list[i].is_object() && type != list[i].end() && type->is_string()
                                      ? ": " + type->get<std::string>()
                                      : "");
        if (ImGui::TreeNodeEx("##e", ImGuiTreeNodeFlags_DefaultOpen, "%s", name.c_str())) {
          // Entries can be removed only while the list stays at or above its minimum.
          if (list.size() > count.min) {
            ImGui::SameLine();
            if (ImGui::SmallButton("remove")) {
              Json whole = list;
              whole.erase(whole.begin() + static_cast<std::ptrdiff_t>(i));
              Set(editor, element, field, std::move(whole));
            }
          }
          // Still draws the entry from the copy when it was removed just above; it disappears on
          // the next frame.
          if (list[i].is_object()) Rows(editor, element, entry, rows, list[i]);
          ImGui::TreePop();
        }
        ImGui::PopID();
      }
      if (list.size() < count.max && ImGui::SmallButton("+ entry")) {
        Json whole = list;
        // The new entry is a full copy of the last one, ready to be changed, or an empty object
        // when there is none.
        whole.push_back(list.empty() ? Json::object() : list.back());
        Set(editor, element, field, std::move(whole));
      }
      break;
    }
    default:
      // Curves, operation arguments and the like: their JSON as it stands.
      if (Entry("##v", field, shown.is_null() ? "" : LevelWriter::Inline(shown), typed, width)) {
        // With exceptions turned off, a failed parse returns a discarded value instead of
        // throwing. Text has to be typed with its quotes here, and an empty entry is refused.
        Json parsed = Json::parse(typed, nullptr, false);
        if (parsed.is_discarded()) {
          Refuse("refused " + typed + " for " + field + ": not JSON");
        } else {
          Set(editor, element, field, std::move(parsed));
        }
      }
      break;
  }
  if (!value) ImGui::PopStyleColor();
}

void EditorPanel::Palette(LevelEditor& editor, State& state, Asked& asked) {
  (void)editor;
  char title[64];
  // The fixed ID after ### keeps the header open or closed while the z in its title follows the
  // camera.
  std::snprintf(title, sizeof title, "Add at z %.1f###palette", static_cast<double>(state.cameraZ));
  if (!ImGui::CollapsingHeader(title, ImGuiTreeNodeFlags_DefaultOpen)) return;
  const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
  const auto kinds = ElementKinds();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const std::string name(kinds[i]->name());
    // Only the name of the kind is noted; the element itself is not created here.
    if (ImGui::Button(name.c_str())) asked.add = name;
    if (ImGui::IsItemHovered())
      ImGui::SetTooltip("%s", std::string(kinds[i]->fields.meaning()).c_str());
    if (i + 1 < kinds.size()) {
      // Works out where the next button would end, to wrap the row by hand. With this one ending
      // at 200, a spacing of 8, a text of 50 and a padding of 4 on both sides it ends at 266; if
      // the content ends at 260, it starts a new line.
      const float next = ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x +
                         ImGui::CalcTextSize(std::string(kinds[i + 1]->name()).c_str()).x +
                         ImGui::GetStyle().FramePadding.x * 2;
      if (next < right) ImGui::SameLine();
    }
  }
}

}  // namespace sr
