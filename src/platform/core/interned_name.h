// A name kept once for the whole process (material and mesh names): copying, assigning and
// comparing one is copying a pointer, and a host keeps what a name means to it in a table by the
// name's small number (id) instead of looking the text up every frame.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace sr {

class InternedName {
 public:
  InternedName() = default;             // the empty name, id 0
  InternedName(std::string_view text);  // NOLINT: names are written as plain texts
  InternedName(const std::string& text) : InternedName(std::string_view(text)) {}  // NOLINT
  InternedName(const char* text) : InternedName(std::string_view(text)) {}         // NOLINT

  [[nodiscard]] const std::string& str() const { return *text_; }
  operator const std::string&() const { return *text_; }  // NOLINT
  operator std::string_view() const { return *text_; }    // NOLINT
  // Ids are dense from 0 (the empty name) in the order names were first seen.
  [[nodiscard]] std::uint32_t id() const { return id_; }
  [[nodiscard]] bool empty() const { return id_ == 0; }
  [[nodiscard]] bool starts_with(std::string_view prefix) const {
    return text_->starts_with(prefix);
  }

  friend bool operator==(const InternedName& a, const InternedName& b) { return a.id_ == b.id_; }
  friend bool operator==(const InternedName& a, std::string_view b) { return *a.text_ == b; }
  friend bool operator==(const InternedName& a, const char* b) { return *a.text_ == b; }
  friend bool operator==(const InternedName& a, const std::string& b) { return *a.text_ == b; }

 private:
  static const std::string kEmpty;
  const std::string* text_ = &kEmpty;
  std::uint32_t id_ = 0;
};

std::ostream& operator<<(std::ostream& out, const InternedName& name);

}  // namespace sr
