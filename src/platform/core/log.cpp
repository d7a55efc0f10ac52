#include "platform/core/log.h"

#include <cstdio>

namespace sr {

namespace {
LogCapture* current = nullptr;
}

void Log(LogLevel level, std::string_view message) {
  if (current) {
    current->entries_.push_back({level, std::string(message)});
    return;
  }
  static constexpr const char* kPrefix[] = {"", "warning: ", "error: "};
  std::fprintf(stderr, "%s%.*s\n", kPrefix[static_cast<int>(level)],
               static_cast<int>(message.size()), message.data());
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
