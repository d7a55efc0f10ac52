// The engine's log: info, warning and error lines to standard error, or to a capture sink in tests.
// Every line is escaped on its way in, so text from files or the store cannot break a line or send
// terminal controls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sr {

enum class LogLevel : int { Info, Warning, Error };

// `text` with control characters (C0, DEL and the UTF-8 forms of C1) written as \xNN or \u00NN;
// the rest, backslashes included, unchanged. Applying it twice changes nothing more.
[[nodiscard]] std::string EscapeControlCharacters(std::string_view text);

void Log(LogLevel level, std::string_view message);
inline void LogInfo(std::string_view m) {
  Log(LogLevel::Info, m);
}
inline void LogWarning(std::string_view m) {
  Log(LogLevel::Warning, m);
}
inline void LogError(std::string_view m) {
  Log(LogLevel::Error, m);
}

struct LogEntry {
  LogLevel level;
  std::string message;
};

// Called with every line that no capture takes, after it is written; the test programs fail a test
// on an error line this way. One observer at a time; null removes it.
using LogObserver = void (*)(LogLevel level, std::string_view line);
void SetLogObserver(LogObserver observer);

// While alive, every log line goes to this capture instead of standard error (innermost wins).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] const std::vector<LogEntry>& entries() const { return entries_; }
  [[nodiscard]] int Count(LogLevel level) const;
  // Lines of any level whose text contains `fragment`.
  [[nodiscard]] int Count(std::string_view fragment) const;
  void Clear() { entries_.clear(); }

 private:
  friend void Log(LogLevel, std::string_view);
  std::vector<LogEntry> entries_;
  LogCapture* outer_;
};

}  // namespace sr
