#include "platform/services/json_lines_log.h"

#include <fmt/format.h>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "platform/core/log.h"

namespace sr {

namespace {

constexpr std::size_t kTailBytes = 4096;

// The last "seq" in the final few KiB of `file`: enough for any line these services write.
// Lines cut short by a crash are skipped.
std::int64_t LastSeq(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return 0;
  const std::streamoff size = in.tellg();
  if (size <= 0) return 0;
  constexpr auto window = static_cast<std::streamoff>(kTailBytes);
  const std::streamoff start = size > window ? size - window : 0;
  std::string text(static_cast<std::size_t>(size - start), '\0');
  in.seekg(start);
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return 0;

  std::size_t end = text.size();
  while (end > 0) {
    const std::size_t nl = text.rfind('\n', end - 1);
    const std::size_t begin = nl == std::string::npos ? 0 : nl + 1;
    // A first line that may start before the window is not trusted.
    if (begin == 0 && start > 0) break;
    const auto j =
        nlohmann::json::parse(text.begin() + static_cast<std::ptrdiff_t>(begin),
                              text.begin() + static_cast<std::ptrdiff_t>(end), nullptr, false);
    if (j.is_object()) {
      const auto seq = j.find("seq");
      if (seq != j.end() && seq->is_number_integer()) {
        return seq->get<std::int64_t>();
      }
    }
    if (nl == std::string::npos) break;
    end = nl;
  }
  return 0;
}

}  // namespace

JsonLinesLog::JsonLinesLog(std::filesystem::path folder, std::string_view fileName,
                           std::uintmax_t maxBytes)
    : folder_(std::move(folder)), path_(folder_ / fileName), maxBytes_(maxBytes) {
  std::int64_t last = LastSeq(path_);
  if (last == 0) last = LastSeq(rotatedPath());
  nextSeq_ = last + 1;
}

JsonLinesLog::~JsonLinesLog() {
  Close();
}

std::filesystem::path JsonLinesLog::rotatedPath() const {
  std::filesystem::path p = path_;
  p += ".1";
  return p;
}

double JsonLinesLog::Decimal(float v) {
  if (!std::isfinite(v)) return v;
  char text[32];
#ifdef __cpp_lib_to_chars
  const auto written = std::to_chars(text, text + sizeof text, v);
  double d = v;
  std::from_chars(text, written.ptr, d);
  return d;
#else
  // Without floating-point to_chars (emscripten's library): fmt prints the same shortest digits.
  const auto written = fmt::format_to_n(text, sizeof text - 1, "{}", v);
  *written.out = '\0';
  return std::strtod(text, nullptr);
#endif
}

void JsonLinesLog::Write(std::string_view call, const nlohmann::ordered_json& fields) {
  const std::int64_t seq = nextSeq_++;
  try {
    nlohmann::ordered_json record = {{"seq", seq}, {"call", call}};
    if (fields.is_object()) record.update(fields);
    line_.clear();
    // Text the game passes in is not trusted to be UTF-8; bad bytes become U+FFFD.
    line_ += record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    line_ += '\n';
  } catch (const std::exception& e) {
    Fail("cannot format a line for", e.what());
    return;
  }

  if (!file_ && !Open(false)) return;
  if (size_ > 0 && size_ + line_.size() > maxBytes_) {
    Rotate();
    if (!file_) return;
  }
  if (needsNewline_) {
    if (std::fputc('\n', file_) == EOF) return WriteFailed();
    ++size_;
    needsNewline_ = false;
  }
  if (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size() ||
      std::fflush(file_) != 0) {
    return WriteFailed();
  }
  size_ += line_.size();
}

void JsonLinesLog::WriteFailed() {
  Fail("cannot write", std::strerror(errno));
  Close();
}

bool JsonLinesLog::Open(bool truncate) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    Fail("cannot create the folder of", ec.message());
    return false;
  }
  // Read access only to look at the last byte; appends always go to the end.
  file_ = std::fopen(path_.c_str(), truncate ? "w+b" : "a+b");
  if (!file_) {
    Fail("cannot open", std::strerror(errno));
    return false;
  }
  needsNewline_ = false;
  size_ = 0;
  if (std::fseek(file_, 0, SEEK_END) == 0) {
    const long end = std::ftell(file_);
    if (end > 0) {
      size_ = static_cast<std::uintmax_t>(end);
      // A line cut short by a crash or a failed write is closed off before the next one.
      if (std::fseek(file_, -1, SEEK_END) == 0) needsNewline_ = std::fgetc(file_) != '\n';
    }
  }
  return true;
}

void JsonLinesLog::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void JsonLinesLog::Rotate() {
  Close();
  std::error_code ec;
  std::filesystem::rename(path_, rotatedPath(), ec);
  if (ec) {
    // Keeping the file would let it grow without bound: start it afresh instead.
    Fail("cannot rotate", ec.message());
    Open(true);
    return;
  }
  Open(false);
}

void JsonLinesLog::Fail(std::string_view what, std::string_view reason) {
  if (warned_) return;
  warned_ = true;
  LogWarning(std::string(what) + " the log " + path_.string() + ": " + std::string(reason) +
             " (further problems with this log are not reported)");
}

}  // namespace sr
