/*
 * Edits a copy of a shipped level through the level editor and compares the resulting text and
 * file with the original. Edits change the document in memory, each one is an undo step or joins
 * the last one, and only a save writes the file. Comparing whole texts shows that an edit leaves
 * everything else as it was, down to the formatting. Refused edits must leave both the text and
 * the revision alone.
 */
#include "editor/level_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "content/checks/content_check.h"
#include "platform/storage/temp_folder.h"
#include "support/game_world.h"

namespace sr {
namespace {

// A data folder of its own holding the shipped game.json and one shipped level, which the test
// may edit and save.
class EditedLevel : public ::testing::Test {
 protected:
  // The files have to be in place before Open reads them; the original text is kept as the measure
  // for later comparisons.
  void SetUp() override {
    std::filesystem::create_directories(data_.path() / "Levels");
    std::filesystem::copy_file(ShippedData() / "game.json", data_.path() / "game.json");
    std::filesystem::copy_file(ShippedData() / "Levels" / "Level_1.json",
                               data_.path() / "Levels" / "Level_1.json");
    original_ = test::ReadBytes(file());
    std::string error;
    ASSERT_TRUE(editor_.Open(error)) << error;
  }
  std::filesystem::path file() const { return data_.path() / "Levels" / "Level_1.json"; }
  // The first placed element of `kind`.
  std::size_t First(const std::string& kind) const {
    for (std::size_t i = 0; i < editor_.document().ElementCount(); ++i)
      if (editor_.document().KindOf(i) == kind) return i;
    // Reports the missing kind as a failure, then returns 0 so that the caller still has an index.
    ADD_FAILURE() << "no " << kind;
    return 0;
  }
  // The lines of `a` that `b` does not have at the same place (both have as many lines).
  static std::vector<std::string> Changed(const std::string& a, const std::string& b) {
    // Compares line by line at equal positions, so one inserted line would make the lines after it
    // count as changed too.
    std::istringstream x(a), y(b);
    std::vector<std::string> out;
    for (std::string l, m; std::getline(x, l);)
      if (!std::getline(y, m) || l != m) out.push_back(l);
    return out;
  }

  test::TempFolder data_;
  std::string original_;
  // Declared after the folder because members are initialised in this order and the editor needs
  // the folder's path.
  LevelEditor editor_{data_.path(), "1"};
};

TEST_F(EditedLevel, AMovedGateIsTheOnlyLineThatChangesAndTheSavedFilePassesCheck) {
  const std::size_t gate = First("GateGroup");
  std::string why;
  ASSERT_TRUE(editor_.Move(gate, 0.5, 32, why)) << why;
  EXPECT_TRUE(editor_.dirty());
  for (const std::string& p : editor_.inspection().problems) ADD_FAILURE() << p;
  std::string message;
  ASSERT_EQ(editor_.Save(false, message), LevelEditor::SaveResult::Written) << message;
  const std::string saved = test::ReadBytes(file());
  // Compared in both directions: first the new form of the line, then the old one.
  const auto changed = Changed(saved, original_);
  ASSERT_EQ(changed.size(), 1u) << saved;
  // The gate group's line as it was, its position the only thing new.
  const auto was = Changed(original_, saved);
  ASSERT_EQ(was.size(), 1u);
  // Replaces just the position in the old line; equality then proves that the other fields, their
  // order and their spacing were kept.
  EXPECT_EQ(changed[0], std::regex_replace(was[0], std::regex(R"("position": \[[^\]]*\])"),
                                           R"("position": [0.5, 0, 32])"));
  EXPECT_NE(was[0].find(R"({"kind": "GateGroup")"), std::string::npos) << was[0];
  EXPECT_FALSE(editor_.dirty());
  EXPECT_TRUE(CheckContent({file()}).empty());
}

TEST_F(EditedLevel, AValueTheLoaderWouldRefuseIsNotEnteredAndUndoRestoresTheLast) {
  const std::size_t gate = First("GateGroup");
  const std::string width = editor_.document().ElementPointer(gate) + "/gates/0/width";
  std::string why;
  struct Refused {
    const char* field;
    nlohmann::ordered_json value;
  };
  // Covers a number out of range, a wrong type, an unknown name, a position too far out and a
  // value that does not fit the lock field.
  for (const Refused& r : {Refused{"/gates/0/width", 500}, Refused{"/gates/0/width", "wide"},
                           Refused{"/gates/0/type", "Speed"}, Refused{"/position/0", 200000},
                           Refused{"/gates/0/lock", 0}}) {
    SCOPED_TRACE(r.field);
    const std::uint64_t before = editor_.revision();
    EXPECT_FALSE(editor_.SetValue(gate, r.field, r.value, why));
    EXPECT_NE(why.find("refused"), std::string::npos) << why;
    // An unchanged revision shows that a refused value was not entered and taken back, but never
    // entered.
    EXPECT_EQ(editor_.revision(), before);
  }
  // The width was absent from the start, so after the refusals it must still be absent.
  EXPECT_FALSE(editor_.document().Find(width));
  EXPECT_EQ(editor_.text(), original_);

  // The last argument lets sets of the same field in a row join into one undo step, as while a
  // value is being dragged: 3, 3.5 and 4 are undone together.
  ASSERT_TRUE(editor_.SetValue(gate, "/gates/0/width", 3, why, true)) << why;
  ASSERT_TRUE(editor_.SetValue(gate, "/gates/0/width", 3.5, why, true)) << why;
  ASSERT_TRUE(editor_.SetValue(gate, "/gates/0/width", 4, why, true)) << why;
  EXPECT_EQ(*editor_.document().Find(width), 4);
  // The three sets of one field in a row are one step.
  ASSERT_TRUE(editor_.Undo());
  EXPECT_EQ(editor_.text(), original_);
  EXPECT_FALSE(editor_.canUndo());
  ASSERT_TRUE(editor_.Redo());
  EXPECT_EQ(*editor_.document().Find(width), 4);
  // A new key goes where the declarations put it: width after x, before type.
  EXPECT_NE(editor_.text().find(R"({"x": -2.5, "width": 4, "type": "FireRate")"), std::string::npos)
      << editor_.text();
}

TEST_F(EditedLevel, ALevelWithProblemsIsWrittenOnlyWhenAskedAgain) {
  std::string why, message;
  // A second level end is a problem check lists.
  editor_.Add("LevelEnd", 60);
  ASSERT_FALSE(editor_.inspection().problems.empty());
  // Add selects the new element, so its findings can be asked for through the selection.
  EXPECT_FALSE(editor_.FindingsOf(*editor_.selected, false).empty());
  // Without confirmation a level with problems stays unwritten, and the file keeps its old bytes.
  EXPECT_EQ(editor_.Save(false, message), LevelEditor::SaveResult::NeedsConfirm);
  EXPECT_EQ(test::ReadBytes(file()), original_) << message;
  EXPECT_EQ(editor_.Save(true, message), LevelEditor::SaveResult::Written) << message;
  EXPECT_EQ(test::ReadBytes(file()), editor_.text());
  // Saving on request does not cure the level: the content check still lists its problem.
  EXPECT_FALSE(CheckContent({file()}).empty());
}

TEST_F(EditedLevel, DuplicateAndDeleteKeepTheOtherElementsAndTheirOrder) {
  const std::size_t stack = First("SpoolStack");
  const std::size_t count = editor_.document().ElementCount();
  const auto copy = editor_.Duplicate(stack, 5);
  ASSERT_TRUE(copy);
  // The copy goes right behind its source, so the elements after it move up by one index.
  EXPECT_EQ(*copy, stack + 1);
  EXPECT_EQ(editor_.document().ElementCount(), count + 1);
  nlohmann::ordered_json along = (*editor_.document().Element(stack))["position"];
  // Only z, the third number, grows by the 5 asked for; x and y are those of the source.
  along[2] = along[2].get<double>() + 5;
  EXPECT_EQ((*editor_.document().Element(*copy))["position"], along);
  ASSERT_TRUE(editor_.Delete(*copy));
  EXPECT_EQ(editor_.text(), original_);
  EXPECT_FALSE(editor_.selected);
  // Takes back the deletion alone, so the copy is there again and the count is one above the
  // original.
  ASSERT_TRUE(editor_.Undo());
  EXPECT_EQ(editor_.document().ElementCount(), count + 1);
}

TEST_F(EditedLevel, ResettingAFieldTakesItOutOfTheFile) {
  const std::size_t station = First("PhaseStation");
  std::string why;
  ASSERT_TRUE(editor_.ResetValue(station, "/slots", why)) << why;
  EXPECT_FALSE(editor_.document().Find(editor_.document().ElementPointer(station) + "/slots"));
  // The field is already gone, so a second reset has nothing to take out; the kind can never be
  // reset.
  EXPECT_FALSE(editor_.ResetValue(station, "/slots", why));
  EXPECT_FALSE(editor_.ResetValue(station, "/kind", why));
}

}  // namespace
}  // namespace sr
