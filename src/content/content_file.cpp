#include "content/content_file.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/log.h"

namespace sr {

bool ContentFile::Load(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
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
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

bool ContentFile::Parse(const std::string& text) {
  if (text.size() > kMaxBytes) {
    Problem("", "holds more than " + std::to_string(kMaxBytes) + " bytes");
    return false;
  }
  try {
    root_ = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Parse errors and numbers no double can hold (1e999) alike.
    Problem("", std::string("malformed JSON (") + e.what() + ")");
    root_ = nlohmann::json();
    return false;
  }
  if (!root_.is_object()) {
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
