// An append-only log of one JSON object per line in the player's profile folder, shared by the
// local haptics, analytics and app-event services. Bounded on disk and never fatal to the game.
// A line holds only the call's own data: no device or user ids, tokens or clock times.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace sr {

class JsonLinesLog {
 public:
  // The live file is kept at or under this many bytes: a line that would pass it first moves the
  // file to "<name>.1" (replacing the older one), so at most about twice this stays on disk.
  static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{1} << 20;

  // Appends to folder/fileName; the folder is made on the first write. Numbering goes on from the
  // last line already in the file (or in its ".1"), else starts at 1.
  JsonLinesLog(std::filesystem::path folder, std::string_view fileName,
               std::uintmax_t maxBytes = kMaxBytes);
  ~JsonLinesLog();
  JsonLinesLog(const JsonLinesLog&) = delete;
  JsonLinesLog& operator=(const JsonLinesLog&) = delete;

  // Writes {"seq": n, "call": call, ...fields} as one line, flushed before returning; `fields`
  // must be an object (or null for none). Never throws: the first failure logs one warning naming
  // the file, later ones stay quiet, and each call tries again. The sequence number advances even
  // when a line is lost, so gaps show where.
  void Write(std::string_view call, const nlohmann::ordered_json& fields);

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  [[nodiscard]] std::filesystem::path rotatedPath() const;

  // `v` as the double with the same shortest decimal text, so 0.1f is logged as 0.1.
  [[nodiscard]] static double Decimal(float v);

 private:
  bool Open(bool truncate);
  void Close();
  void Rotate();
  void WriteFailed();
  void Fail(std::string_view what, std::string_view reason);

  std::filesystem::path folder_;
  std::filesystem::path path_;
  std::uintmax_t maxBytes_;
  std::FILE* file_ = nullptr;
  std::uintmax_t size_ = 0;
  std::int64_t nextSeq_ = 1;
  bool needsNewline_ = false;
  bool warned_ = false;
  std::string line_;
};

}  // namespace sr
