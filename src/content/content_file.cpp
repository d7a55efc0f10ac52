/*
 * Turns a content file into a shared, read-only JSON tree and collects what went wrong on the way.
 * Load checks the file, reads its text and looks it up in a process-wide cache keyed by path; on a
 * miss it goes through Parse and stores the result. Problems pile up in the object and stay until
 * the caller inspects or logs them.
 */
#include "content/content_file.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>

#include "platform/core/log.h"

namespace sr {

namespace {

using Tree = std::shared_ptr<const nlohmann::json>;

// Gives root_ a value to point at before and after a failed parse, so root() can dereference it
// without a null check. The tree holds JSON null, not an empty object.
const Tree& EmptyTree() {
  static const Tree empty = std::make_shared<const nlohmann::json>();
  return empty;
}

// Files parsed so far, with the text they held: a file read again with the same text is not
// parsed again. The game's content is a few files, each kept once.
struct Parsed {
  std::string text;
  Tree tree;
};

std::mutex parsedLock;
std::map<std::string, Parsed>& ParsedFiles() {
  static std::map<std::string, Parsed> files;
  return files;
}

}  // namespace

ContentFile::ContentFile(std::string displayName)
    : name_(std::move(displayName)), root_(EmptyTree()) {}

bool ContentFile::Load(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // A failed status falls through: file_size sets ec afresh, and the check after opening reports
  // it.
  if (!ec && status.type() != std::filesystem::file_type::regular) {
    Problem("", "is not a regular file");
    return false;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size > kMaxBytes) {
    Problem("", "is " + std::to_string(size) + " bytes long; content files may hold at most " +
                    std::to_string(kMaxBytes));
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (ec || !in) {
    Problem("", "cannot be read");
    return false;
  }
  std::ostringstream read;
  read << in.rdbuf();
  std::string text = std::move(read).str();
  const std::string key = path.string();
  {
    const std::lock_guard<std::mutex> hold(parsedLock);
    const auto known = ParsedFiles().find(key);
    // Text is stored after a successful Parse alone, so a hit has no problems to repeat.
    if (known != ParsedFiles().end() && known->second.text == text) {
      root_ = known->second.tree;
      return true;
    }
  }
  if (!Parse(text)) return false;
  // The lock is not held while parsing, so two threads may parse the same file; the later store
  // wins and the earlier tree lives on in its holders.
  const std::lock_guard<std::mutex> hold(parsedLock);
  ParsedFiles()[key] = {std::move(text), root_};
  return true;
}

bool ContentFile::Parse(const std::string& text) {
  // Repeats Load's limit because the file may have grown since its size was taken.
  if (text.size() > kMaxBytes) {
    Problem("", "holds more than " + std::to_string(kMaxBytes) + " bytes");
    return false;
  }
  try {
    root_ = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
  } catch (const nlohmann::json::exception& e) {
    // Parse errors and numbers no double can hold (1e999) alike.
    Problem("", std::string("malformed JSON (") + e.what() + ")");
    root_ = EmptyTree();
    return false;
  }
  if (!root_->is_object()) {
    Problem("", "expected a JSON object at the top");
    return false;
  }
  return true;
}

void ContentFile::Problem(const std::string& pointer, const std::string& message) {
  problems_.push_back(EscapeControlCharacters(
      name_ + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + message));
}

void ContentFile::LogProblems() const {
  for (const auto& p : problems_) LogError(p);
}

}  // namespace sr
