/*
 * Keeps the steps in one list split by done_: Undo moves the split back, Redo moves it forward,
 * and Record cuts off what lies beyond it before adding or merging.
 */
#include "editor/edit_history.h"

namespace sr {

void EditHistory::Record(std::string what, Json before, Json after, std::string mergeKey) {
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
  if (!mergeKey.empty() && !sealed_ && !steps_.empty() && steps_.back().mergeKey == mergeKey) {
    steps_.back().after = std::move(after);
    steps_.back().what = std::move(what);
    return;
  }
  sealed_ = false;
  steps_.push_back({std::move(what), std::move(before), std::move(after), std::move(mergeKey)});
  // Trimmed before done_ is set, so that done_ counts the steps really kept.
  if (steps_.size() > kMostSteps) steps_.pop_front();
  done_ = steps_.size();
}

const EditHistory::Step* EditHistory::Undo() {
  if (!canUndo()) return nullptr;
  // Without this, an edit after an undo could merge into the older step now at the end.
  sealed_ = true;
  return &steps_[--done_];
}

const EditHistory::Step* EditHistory::Redo() {
  if (!canRedo()) return nullptr;
  sealed_ = true;
  return &steps_[done_++];
}

void EditHistory::Clear() {
  steps_.clear();
  done_ = 0;
  sealed_ = false;
}

}  // namespace sr
