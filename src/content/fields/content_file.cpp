#include "content/fields/content_file.h"

#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/core/log.h"

namespace sr {

namespace {

using Tree = std::shared_ptr<const nlohmann::json>;

const Tree& EmptyTree() {
  static const Tree empty = std::make_shared<const nlohmann::json>();
  return empty;
}

// Files parsed so far, with the text they held: a file read again with the same text is not
// parsed again. The game's content is a few files, each kept once.
struct Parsed {
  std::string text;
  Tree tree;
  std::vector<std::string> duplicateKeys;
};

std::mutex parsedLock;
std::map<std::string, Parsed>& ParsedFiles() {
  static std::map<std::string, Parsed> files;
  return files;
}

// Finds keys given twice in one object, which the parser would keep only the last of: the JSON
// pointer of each such key, in file order.
class DuplicateKeys final : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::vector<std::string> found;

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override {
    Value();
    open_.push_back({true, {}, {}, 0});
    return true;
  }
  bool key(string_t& name) override {
    Open& o = open_.back();
    o.name = name;
    if (!o.keys.insert(name).second) found.push_back(Pointer());
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override {
    Value();
    open_.push_back({false, {}, {}, 0});
    return true;
  }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  struct Open {
    bool object;
    std::set<std::string> keys;
    std::string name;  // of the object's current key
    std::size_t next;  // index of the array's next entry
  };
  // A value starts: in an array it takes the next index.
  bool Value() {
    if (!open_.empty() && !open_.back().object)
      open_.back().name = std::to_string(open_.back().next++);
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }
  // Of the current key or entry, escaped as JSON pointers are.
  std::string Pointer() const {
    std::string pointer;
    for (const Open& o : open_) {
      pointer += '/';
      for (const char c : o.name) pointer += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    }
    return pointer;
  }
  std::vector<Open> open_;
};

}  // namespace

ContentFile::ContentFile(std::string displayName)
    : name_(std::move(displayName)), root_(EmptyTree()) {}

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
  std::ostringstream read;
  read << in.rdbuf();
  std::string text = std::move(read).str();
  const std::string key = path.string();
  {
    const std::lock_guard<std::mutex> hold(parsedLock);
    const auto known = ParsedFiles().find(key);
    if (known != ParsedFiles().end() && known->second.text == text) {
      root_ = known->second.tree;
      ReportDuplicateKeys(known->second.duplicateKeys);
      return true;
    }
  }
  std::vector<std::string> duplicates;
  if (!Parse(text, &duplicates)) return false;
  const std::lock_guard<std::mutex> hold(parsedLock);
  ParsedFiles()[key] = {std::move(text), root_, std::move(duplicates)};
  return true;
}

bool ContentFile::Parse(const std::string& text) {
  return Parse(text, nullptr);
}

void ContentFile::ReportDuplicateKeys(const std::vector<std::string>& pointers) {
  for (const std::string& pointer : pointers)
    Problem(pointer, "given twice in one object; only the last would count");
}

bool ContentFile::Parse(const std::string& text, std::vector<std::string>* duplicateKeys) {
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
  // A key given twice is a problem, but the file is read (the last one counts, as the parser
  // keeps it), so that a level with one is refused and game.json is still used.
  DuplicateKeys duplicates;
  (void)nlohmann::json::sax_parse(text, &duplicates);
  ReportDuplicateKeys(duplicates.found);
  if (duplicateKeys) *duplicateKeys = std::move(duplicates.found);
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
