/*
 * Subscribing and unsubscribing copy the handler list, change the copy and swap it in, so a list
 * being raised is not modified.
 */
#include "framework/game_event.h"

#include <algorithm>

namespace sr {

void GameEvent::Raise() const {
  // A handler removed during the raise is still called, so its target must outlive the raise.
  const auto snapshot = handlers_;
  if (!snapshot) return;
  for (const Handler& h : *snapshot) h.call(h.target);
}

void GameEvent::Append(Handler h) {
  auto next = handlers_ ? std::make_shared<std::vector<Handler>>(*handlers_)
                        : std::make_shared<std::vector<Handler>>();
  next->push_back(h);
  handlers_ = std::move(next);
}

void GameEvent::Erase(Handler h) {
  if (!handlers_) return;
  const auto it = std::find(handlers_->rbegin(), handlers_->rend(), h);
  if (it == handlers_->rend()) return;
  auto next = std::make_shared<std::vector<Handler>>(*handlers_);
  // Turns the reverse position into an index: the last of three gives 3 - 1 = 2.
  next->erase(next->begin() + (std::distance(it, handlers_->rend()) - 1));
  handlers_ = std::move(next);
}

}  // namespace sr
