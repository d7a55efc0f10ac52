// Undo and redo for the edits of one level: each step keeps the level as it was before and after,
// with a line saying what it did. A run of edits of the same field (a value dragged in the panel,
// typed digit by digit) merges into one step. At most kMostSteps are kept; the oldest go first.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace sr {

class EditHistory {
 public:
  using Json = nlohmann::ordered_json;
  static constexpr std::size_t kMostSteps = 500;

  struct Step {
    std::string what;
    Json before, after;
    std::string mergeKey;
  };

  // A new step; everything undone before it is gone. With a non-empty `mergeKey` equal to the last
  // step's, that step takes `after` instead (and keeps its own `before`).
  void Record(std::string what, Json before, Json after, std::string mergeKey = {});
  // Ends merging: the next edit of the same field is a step of its own (a drag let go).
  void Seal() { sealed_ = true; }

  // The step undone or redone, or null when there is none; the level to show is its `before` or
  // `after`.
  const Step* Undo();
  const Step* Redo();
  [[nodiscard]] bool canUndo() const { return done_ > 0; }
  [[nodiscard]] bool canRedo() const { return done_ < steps_.size(); }
  void Clear();

 private:
  std::deque<Step> steps_;
  std::size_t done_ = 0;  // steps_[0, done_) are done
  bool sealed_ = false;
};

}  // namespace sr
