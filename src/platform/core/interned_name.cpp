/*
 * Interns texts in one process-wide table that only grows, so a name's pointer can be read without
 * the lock.
 */
#include "platform/core/interned_name.h"

#include <deque>
#include <mutex>
#include <ostream>
#include <unordered_map>

namespace sr {

namespace {

struct Table {
  std::mutex lock;
  std::deque<std::string> texts;  // a deque: texts never move once made
  std::unordered_map<std::string_view, std::uint32_t> ids;
};

Table& Names() {
  static Table table;
  return table;
}

}  // namespace

const std::string InternedName::kEmpty;

InternedName::InternedName(std::string_view text) {
  if (text.empty()) return;
  Table& t = Names();
  const std::lock_guard<std::mutex> hold(t.lock);
  if (const auto it = t.ids.find(text); it != t.ids.end()) {
    id_ = it->second;
    text_ = &t.texts[id_ - 1];
    return;
  }
  const std::string& kept = t.texts.emplace_back(text);
  // Taken after the append: the first text gets id 1 and sits at texts[0], leaving 0 for the empty
  // name.
  id_ = static_cast<std::uint32_t>(t.texts.size());
  text_ = &kept;
  // The key views the kept copy, since the caller's text may not outlive this call.
  t.ids.emplace(kept, id_);
}

std::ostream& operator<<(std::ostream& out, const InternedName& name) {
  return out << name.str();
}

}  // namespace sr
