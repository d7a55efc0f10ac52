// The level editor's panel (Dear ImGui), at the right of the window: the level's file and its
// state, what check finds in it (a click selects the element a finding names), the selected
// element's fields as the field tables declare them (each with its type, default and range; a
// value is entered with Enter and one the loader would refuse is not entered), the palette of
// every element kind, the last run played from the editor, and the keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/sim_bot.h"
#include "content/fields/field_table.h"
#include "platform/core/math.h"

namespace sr {

class LevelEditor;

class EditorPanel {
 public:
  // What the designer asked for this frame, beyond edits of fields (which the panel makes).
  struct Asked {
    bool save = false, undo = false, redo = false, duplicate = false, remove = false;
    bool playByHand = false, playByBot = false, leave = false;
    std::optional<std::string> add;     // a kind from the palette
    std::optional<std::size_t> select;  // an element named by a finding
  };
  struct State {
    std::string status;   // the last thing done
    std::string lastRun;  // how the last run from the editor ended, or empty
    SimBot::Mode bot = SimBot::Mode::Best;
    float snap = 0.5f;  // the grid moves snap to; 0: none
    float cameraZ = 0;
    bool confirmSave = false;  // a save waits for its second request
    bool canLeave = false;     // a key leaves the editor for the game
  };

  // `say` is told every edit made and every value refused, in words.
  explicit EditorPanel(std::function<void(const std::string&)> say) : say_(std::move(say)) {}

  // The panel's width in a window of `window` points.
  [[nodiscard]] static float Width(Vec2 window);
  // Draws the panel and makes the field edits asked of it; the rest comes back in `asked`.
  void Draw(LevelEditor& editor, Vec2 window, State& state, Asked& asked);
  // The next Draw puts the keyboard in the selected element's first field.
  void FocusFirstField() { focusFirst_ = true; }
  // Whether a field had the keyboard in the frame drawn last (then keys are its own).
  [[nodiscard]] bool typing() const { return typing_; }

 private:
  using Json = nlohmann::ordered_json;

  void Findings(LevelEditor& editor, Asked& asked);
  void Fields(LevelEditor& editor, std::size_t element);
  void Rows(LevelEditor& editor, std::size_t element, const std::string& at,
            const std::vector<const FieldInfo*>& rows, const Json& object);
  void Value(LevelEditor& editor, std::size_t element, const std::string& field,
             const FieldInfo& row, const Json* value);
  // An entry field for the value at `field` shown as `shown`; true with what was typed once Enter
  // is pressed. Says when it takes the keyboard.
  bool Entry(const char* id, const std::string& field, const std::string& shown, std::string& typed,
             float width);
  // Sets `field` of `element`, saying what happened.
  void Set(LevelEditor& editor, std::size_t element, const std::string& field, Json value,
           bool merge = false);
  // Shows and says why a value was not entered.
  void Refuse(std::string why);
  void Palette(LevelEditor& editor, State& state, Asked& asked);

  std::function<void(const std::string&)> say_;
  bool focusFirst_ = false;
  bool typing_ = false;
  std::string elementPointer_;   // of the element whose fields are drawn
  std::string refused_;          // the last refusal, shown under the fields
  std::uint64_t refusedAt_ = 0;  // the level's revision then: a change clears it
};

}  // namespace sr
