/*
 * Builds the text of a level by hand, as dump alone gives another layout. Write lays out the top
 * level and passes each value, or each entry of a list of objects, to AppendInline, which recurses
 * down to scalars.
 */
#include "editor/level_writer.h"

namespace sr {

namespace {

using Json = nlohmann::ordered_json;

void AppendInline(const Json& v, std::string& out) {
  if (v.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : v.items()) {
      if (!first) out += ", ";
      first = false;
      // Dumping the key as a JSON string adds its quotes and escapes.
      out += Json(key).dump();
      out += ": ";
      AppendInline(value, out);
    }
    out += '}';
  } else if (v.is_array()) {
    out += '[';
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i) out += ", ";
      AppendInline(v[i], out);
    }
    out += ']';
  } else {
    out += v.dump();
  }
}

// A list that takes one line per entry: a non-empty list of objects (track, elements).
bool OneEntryPerLine(const Json& v) {
  // An empty list stays "[]" on its key's line, and one non-object entry puts the whole list
  // there.
  if (!v.is_array() || v.empty()) return false;
  for (const Json& e : v)
    if (!e.is_object()) return false;
  return true;
}

}  // namespace

std::string LevelWriter::Inline(const Json& value) {
  std::string out;
  AppendInline(value, out);
  return out;
}

std::string LevelWriter::Write(const Json& level) {
  // An empty level comes out as "{}" and a newline.
  if (!level.is_object() || level.empty()) return Inline(level) + "\n";
  std::string out = "{\n";
  bool first = true;
  for (const auto& [key, value] : level.items()) {
    if (!first) out += ",\n";
    first = false;
    out += "  " + Json(key).dump() + ": ";
    if (!OneEntryPerLine(value)) {
      AppendInline(value, out);
      continue;
    }
    out += "[\n";
    for (std::size_t i = 0; i < value.size(); ++i) {
      out += i ? ",\n    " : "    ";
      AppendInline(value[i], out);
    }
    out += "\n  ]";
  }
  return out + "\n}\n";
}

}  // namespace sr
