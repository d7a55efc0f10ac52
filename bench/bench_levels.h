// What the benchmarks that play the shipped game share: its data folder and its level names.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

inline std::filesystem::path SourceData() {
  return std::filesystem::path(SPOOLRUN_SOURCE_DIR) / "data";
}

// The <name>s of data/Levels/Level_<name>.json, in the order of their numbers where they have them.
inline std::vector<std::string> ShippedLevels() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(SourceData() / "Levels", ec)) {
    const std::string file = entry.path().filename().string();
    constexpr std::string_view kPrefix = "Level_", kSuffix = ".json";
    if (file.size() > kPrefix.size() + kSuffix.size() && file.starts_with(kPrefix) &&
        file.ends_with(kSuffix))
      names.push_back(file.substr(kPrefix.size(), file.size() - kPrefix.size() - kSuffix.size()));
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  return names;
}

}  // namespace bench
