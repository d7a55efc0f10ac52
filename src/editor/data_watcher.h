// Watches the content files of a data folder (game.json and Levels/*.json) for changes made by
// any editor, by looking at their size and modification time when polled. A change is reported
// once the file has held still for one poll, so that a file caught half-written is not read; a
// file that appears or goes counts as changed. Polling costs one look at each file's entry.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace sr {

class DataWatcher {
 public:
  using Clock = std::chrono::steady_clock;
  // How often Poll looks at the files.
  static constexpr std::chrono::milliseconds kEvery{200};

  // Remembers the files of `dataFolder` as they are now.
  explicit DataWatcher(std::filesystem::path dataFolder);

  // The files (relative to the data folder: "game.json", "Levels/Level_3.json") that changed and
  // have held still since; empty when none did, or when it looked less than kEvery ago.
  std::vector<std::string> Poll(Clock::time_point now = Clock::now());
  // Takes the files as they are now for unchanged (after the program itself wrote one).
  void Rebase();

  [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }

 private:
  struct Seen {
    std::string file;
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time{};
    bool operator==(const Seen& o) const {
      return exists == o.exists && size == o.size && time == o.time;
    }
  };
  [[nodiscard]] std::vector<Seen> Look() const;
  [[nodiscard]] static const Seen* Named(const std::vector<Seen>& seen, const std::string& file);

  std::filesystem::path folder_;
  std::vector<Seen> known_;    // as last reported (or at the start)
  std::vector<Seen> pending_;  // as seen at the last poll
  Clock::time_point last_{};
};

}  // namespace sr
