/*
 * Finds the field declarations that stand behind a place in a level file. Rows describes a table
 * once and keeps the result for the life of the program, so the FieldInfo pointers handed out by
 * ElementRows and ObjectRows stay valid. ObjectRows walks the JSON and the tables side by side,
 * one token at a time, and swaps its rows for the nested table's or, at a placed element, for
 * those of its kind.
 */
#include "editor/level_fields.h"

#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "content/levels/level_elements.h"
#include "content/levels/level_loader.h"

namespace sr {

namespace {

using Json = LevelFields::Json;

// The result points into `rows`, which must outlive it; the vectors kept by Rows do.
std::vector<const FieldInfo*> Pointers(const std::vector<FieldInfo>& rows) {
  std::vector<const FieldInfo*> out;
  out.reserve(rows.size());
  for (const FieldInfo& row : rows) out.push_back(&row);
  return out;
}

// Takes plain decimal indices: "0" and "12" pass, while "", "01", "-1", "3x" and a number too
// large for size_t fail.
bool Index(const std::string& token, std::size_t& out) {
  if (token.empty() || (token.size() > 1 && token[0] == '0')) return false;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
  return ec == std::errc() && end == token.data() + token.size();
}

}  // namespace

const std::vector<FieldInfo>& LevelFields::Rows(const FieldTableBase& table) {
  static std::mutex lock;
  static std::map<const FieldTableBase*, std::unique_ptr<std::vector<FieldInfo>>> made;
  const std::lock_guard<std::mutex> hold(lock);
  // Tables are told apart by address, so each must stay in place while the program asks for it.
  // The rows are not changed once made, so callers read them without the lock.
  auto& rows = made[&table];
  if (!rows) rows = std::make_unique<std::vector<FieldInfo>>(table.Describe());
  return *rows;
}

// An unknown or empty kind still gives the placement rows. They come first, so Find prefers them
// should a kind reuse a name.
std::vector<const FieldInfo*> LevelFields::ElementRows(std::string_view kind) {
  std::vector<const FieldInfo*> rows = Pointers(Rows(PlacementFields()));
  if (const ElementKind* k = ElementKindNamed(kind))
    for (const FieldInfo* row : Pointers(Rows(k->fields))) rows.push_back(row);
  return rows;
}

const FieldInfo* LevelFields::Find(const std::vector<const FieldInfo*>& rows,
                                   std::string_view key) {
  for (const FieldInfo* row : rows)
    if (row->name == key) return row;
  return nullptr;
}

std::vector<const FieldInfo*> LevelFields::ObjectRows(const Json& level, std::string_view pointer) {
  std::vector<const FieldInfo*> rows = Pointers(Rows(LevelFileFields()));
  const Json* at = &level;
  const std::vector<std::string> tokens = Tokens(pointer);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!at->is_object() || !at->contains(tokens[i])) return {};
    const FieldInfo* row = Find(rows, tokens[i]);
    if (!row) return {};
    at = &(*at)[tokens[i]];
    std::size_t entry = 0;
    switch (row->shape) {
      case FieldShape::Nested:
        rows = row->nested ? Pointers(Rows(*row->nested)) : std::vector<const FieldInfo*>{};
        break;
      case FieldShape::NestedList:
      case FieldShape::Elements:
        // A list uses up two tokens, its key and an index. In "/elements/3/gates/0" the first
        // round takes "elements" and "3", the second "gates" and "0"; "/elements" alone ends here
        // with no rows.
        if (++i == tokens.size() || !at->is_array() || !Index(tokens[i], entry) ||
            entry >= at->size())
          return {};
        at = &(*at)[entry];
        if (row->shape == FieldShape::NestedList) {
          rows = row->nested ? Pointers(Rows(*row->nested)) : std::vector<const FieldInfo*>{};
        } else {
          // The kind is read from the level itself, so an element without a text kind gets the
          // placement rows only.
          const auto kind = at->is_object() ? at->find(std::string(kKindField)) : at->end();
          rows = ElementRows(kind != at->end() && kind->is_string()
                                 ? kind->get_ref<const std::string&>()
                                 : std::string());
        }
        break;
      default:
        return {};
    }
  }
  return at->is_object() ? rows : std::vector<const FieldInfo*>{};
}

Json LevelFields::Default(const FieldInfo& row) {
  if (row.required) return nullptr;
  // The reference prints defaults as JSON where a file could hold them.
  Json value = Json::parse(row.defaultText, nullptr, false);
  if (value.is_discarded()) return nullptr;
  return value;
}

Json LevelFields::NumberValue(double v) {
  // The bound keeps the cast within long long; larger values, infinities and NaN stay doubles.
  if (v == std::floor(v) && std::fabs(v) < 1e15) return static_cast<long long>(v);
  return v;
}

std::vector<std::string> LevelFields::Tokens(std::string_view pointer) {
  std::vector<std::string> tokens;
  if (pointer.empty()) return tokens;
  // "/" gives one empty token, the key "", whereas an empty pointer gives none.
  std::size_t start = pointer[0] == '/' ? 1 : 0;
  for (;;) {
    const std::size_t slash = pointer.find('/', start);
    const std::string_view raw = pointer.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    std::string token;
    for (std::size_t k = 0; k < raw.size(); ++k) {
      // Escapes are read in one pass, so "~01" becomes "~1" and is not turned into a slash
      // afterwards.
      if (raw[k] == '~' && k + 1 < raw.size() && (raw[k + 1] == '0' || raw[k + 1] == '1')) {
        token += raw[k + 1] == '0' ? '~' : '/';
        ++k;
      } else {
        token += raw[k];
      }
    }
    tokens.push_back(std::move(token));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return tokens;
}

std::string LevelFields::Pointer(const std::vector<std::string>& tokens) {
  std::string out;
  for (const std::string& t : tokens) {
    out += '/';
    for (const char c : t) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
  }
  return out;
}

}  // namespace sr
