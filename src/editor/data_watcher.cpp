/*
 * Tells finished edits from half-done ones by comparing three snapshots of the content files: the
 * one just taken, the previous poll's (pending_) and the last reported one (known_). A name is
 * reported when its entry equals the previous poll's but differs from the reported one, so an edit
 * takes two polls to surface. Look builds each snapshot sorted by name, and the binary search in
 * Named depends on that order.
 */
#include "editor/data_watcher.h"

#include <algorithm>
#include <system_error>

namespace sr {

DataWatcher::DataWatcher(std::filesystem::path dataFolder) : folder_(std::move(dataFolder)) {
  Rebase();
}

void DataWatcher::Rebase() {
  // Both snapshots are replaced; with known_ left as it was, the program's own write would still
  // be reported by a later poll.
  known_ = Look();
  pending_ = known_;
}

std::vector<DataWatcher::Seen> DataWatcher::Look() const {
  std::vector<Seen> seen;
  std::error_code ec;
  const auto add = [&](const std::filesystem::path& path, std::string name) {
    Seen s;
    s.file = std::move(name);
    std::error_code e;
    const auto status = std::filesystem::status(path, e);
    s.exists = !e && std::filesystem::is_regular_file(status);
    if (s.exists) {
      s.size = std::filesystem::file_size(path, e);
      if (!e) s.time = std::filesystem::last_write_time(path, e);
    }
    seen.push_back(std::move(s));
  };
  // Listed even when missing, with exists false, while a level file that went simply drops out of
  // the list.
  add(folder_ / "game.json", "game.json");
  // With an error code given, a missing Levels folder yields an empty range instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "Levels", ec))
    if (entry.path().extension() == ".json")
      add(entry.path(), "Levels/" + entry.path().filename().string());
  std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.file < b.file; });
  return seen;
}

const DataWatcher::Seen* DataWatcher::Named(const std::vector<Seen>& seen,
                                            const std::string& file) {
  const auto it = std::lower_bound(seen.begin(), seen.end(), file,
                                   [](const Seen& s, const std::string& f) { return s.file < f; });
  return it != seen.end() && it->file == file ? &*it : nullptr;
}

std::vector<std::string> DataWatcher::Poll(Clock::time_point now) {
  if (now - last_ < kEvery) return {};
  last_ = now;
  const std::vector<Seen> seen = Look();
  std::vector<std::string> changed;
  // Files as they are now, and those that went.
  std::vector<std::string> names;
  for (const Seen& s : seen) names.push_back(s.file);
  for (const Seen& s : known_)
    if (!Named(seen, s.file)) names.push_back(s.file);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  const Seen gone;
  for (const std::string& name : names) {
    const Seen* at = Named(seen, name);
    const Seen* before = Named(pending_, name);
    const Seen* reported = Named(known_, name);
    const Seen& current = at ? *at : gone;
    // Say a file grows from 10 to 20 bytes: the first poll compares 20 with 10 and waits, the
    // second finds 20 twice and reports it. A deleted file likewise needs two polls without it.
    const bool still = before ? *before == current : !current.exists;
    const bool differs = reported ? !(*reported == current) : current.exists;
    if (still && differs) changed.push_back(name);
  }
  // What was reported is known now; what still moves waits for the next poll.
  std::vector<Seen> known;
  for (const std::string& name : names) {
    const Seen* at = Named(seen, name);
    const Seen* reported = Named(known_, name);
    const bool wasReported = std::find(changed.begin(), changed.end(), name) != changed.end();
    if (wasReported) {
      if (at) known.push_back(*at);
    } else if (reported) {
      // Keeping the old entry lets the difference show again at the next poll. Names are walked in
      // order, so known_ stays sorted.
      known.push_back(*reported);
    }
  }
  known_ = std::move(known);
  pending_ = seen;
  return changed;
}

}  // namespace sr
