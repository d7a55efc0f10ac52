// One content file (game.json or a level) being read: the parsed JSON and every problem found,
// each naming the file and the field as a JSON pointer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sr {

class ContentFile {
 public:
  // The largest file read: far above any real content, low enough that parsing stays cheap.
  static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{4} << 20;

  explicit ContentFile(std::string displayName);

  // Reads and parses `path`; false (with a problem) when it is not a regular file of at most
  // kMaxBytes, cannot be read or is not JSON. A file read again with the same text is not parsed
  // again (every scene load reads game.json); any edit is.
  bool Load(const std::filesystem::path& path);
  // Parses `text`; a key given twice in one object is a problem (the last one is kept).
  bool Parse(const std::string& text);

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] const nlohmann::json& root() const { return *root_; }
  [[nodiscard]] const std::vector<std::string>& problems() const { return problems_; }
  [[nodiscard]] bool ok() const { return problems_.empty(); }

  // Records "<file>: <pointer>: <message>", control characters escaped.
  void Problem(const std::string& pointer, const std::string& message);
  // Logs every problem as an error.
  void LogProblems() const;

 private:
  bool Parse(const std::string& text, std::vector<std::string>* duplicateKeys);
  void ReportDuplicateKeys(const std::vector<std::string>& pointers);

  std::string name_;
  std::shared_ptr<const nlohmann::json> root_;
  std::vector<std::string> problems_;
};

}  // namespace sr
