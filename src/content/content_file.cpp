#include "content/content_file.h"

#include <fstream>
#include <sstream>

#include "platform/core/log.h"

namespace sr {

bool ContentFile::Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Problem("", "cannot be read");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

bool ContentFile::Parse(const std::string& text) {
  try {
    root_ = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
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
  problems_.push_back(name_ + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " +
                      message);
}

void ContentFile::LogProblems() const {
  for (const auto& p : problems_) LogError(p);
}

}  // namespace sr
