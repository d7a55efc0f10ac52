/*
 * Escapes control characters in a message, then hands the line either to the innermost live
 * capture or to stderr and the observer. Captures form a stack through `current` and `outer_`, so
 * they must end in the reverse order of their creation.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace sr {

namespace {
LogCapture* current = nullptr;
LogObserver observer = nullptr;
}  // namespace

void SetLogObserver(LogObserver o) {
  observer = o;
}

std::string EscapeControlCharacters(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The 0 after the last byte fails the range test below, so a trailing c2 is copied unchanged.
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {
      out += "\\u00";
      out += kHex[next >> 4];
      out += kHex[next & 15];
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void Log(LogLevel level, std::string_view message) {
  const std::string line = EscapeControlCharacters(message);
  // A captured line reaches neither stderr nor the observer.
  if (current) {
    current->entries_.push_back({level, line});
    return;
  }
  static constexpr const char* kPrefix[] = {"", "warning: ", "error: "};
  std::fprintf(stderr, "%s%s\n", kPrefix[static_cast<int>(level)], line.c_str());
  if (observer) observer(level, line);
}

LogCapture::LogCapture() : outer_(current) {
  current = this;
}
LogCapture::~LogCapture() {
  current = outer_;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& e : entries_) n += e.level == level;
  return n;
}

int LogCapture::Count(std::string_view fragment) const {
  int n = 0;
  for (const auto& e : entries_) n += e.message.find(fragment) != std::string::npos;
  return n;
}

}  // namespace sr
