// Content folders as a designer's edit might leave them: each input is a folder of files, each
// opened by a line "=== NAME" (game.json, Levels/Level_X.json, ...) and followed by its text. The
// folder is checked as `spoolrun check DIR` does, and one without problems is played from its first
// level.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/checks/content_check.h"
#include "scratch_profile.h"

namespace {

constexpr std::size_t kMostFiles = 24;

// A name inside the folder: plain characters, no way out of it.
bool SafeName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name[0] == '/' || name.find("..") != name.npos)
    return false;
  for (const char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '/' ||
          c == '-'))
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sr;
  namespace fs = std::filesystem;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const fs::path folder = fuzz::ScratchFolder() / "folder";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder / "Levels", ec);
  std::size_t files = 0;
  for (std::size_t at = text.find("=== "); at != text.npos && files < kMostFiles; ++files) {
    const std::size_t nameEnd = text.find('\n', at);
    if (nameEnd == text.npos) break;
    const std::string_view name = text.substr(at + 4, nameEnd - at - 4);
    const std::size_t next = text.find("\n=== ", nameEnd);
    const std::string_view body =
        text.substr(nameEnd + 1, (next == text.npos ? text.size() : next) - nameEnd - 1);
    if (SafeName(name)) {
      fs::create_directories((folder / name).parent_path(), ec);
      fuzz::WriteFile(folder / name, body);
    }
    at = next == text.npos ? next : next + 1;
  }
  LogCapture quiet;
  if (CheckContent({folder}).empty()) fuzz::PlayLevel(folder, {});
  return 0;
}
