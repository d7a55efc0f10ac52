// A settings key the game reads, declared once with its type, range, default and meaning. Reading
// through the declaration checks what the store holds: an int or float outside the range is
// clamped to it, a float that is not a finite number gives the default, and a comma-separated text
// is cut after its last allowed entry; each is logged once per store (an edited store may hold
// anything). An absent key gives the default as it is: defaults are designer values, checked where
// they are declared. Writing through the declaration keeps the stored value in the range too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/storage/settings_store.h"

namespace sr {

struct StoredKey {
  enum class Type : int { Int, Float, Text, Toggle };

  // The key, or its pattern with <ID> (or another <...>) where the reader puts a name
  // ("Inc<ID>Level", "Hint<Kind>").
  std::string_view key;
  Type type = Type::Int;
  double min = INT32_MIN;  // Int and Float: the values kept as stored, both ends included
  double max = INT32_MAX;
  std::size_t maxEntries = 0;    // Text: the comma-separated entries kept (0: all)
  std::string_view defaultText;  // the default as the reference names it
  std::string_view meaning;

  // A key made in place (no memory taken), read as a string_view; keys beyond its room are cut.
  class Made {
   public:
    [[nodiscard]] std::string_view view() const { return {text_.data(), size_}; }
    operator std::string_view() const { return view(); }  // NOLINT
    [[nodiscard]] std::string str() const { return std::string(view()); }

   private:
    friend struct StoredKey;
    std::array<char, 120> text_{};
    std::size_t size_ = 0;
  };
  // The key of a pattern for one name: "Inc<ID>Level" for "Damage" is "IncDamageLevel", and
  // "Hint<Kind>" for "BadGate" is "HintBadGate".
  [[nodiscard]] Made For(std::string_view id) const;

  // The value of `name` (this declaration's key when empty) in `store`, checked as above.
  [[nodiscard]] int ReadInt(const SettingsStore& store, int def, std::string_view name = {}) const;
  [[nodiscard]] float ReadFloat(const SettingsStore& store, float def,
                                std::string_view name = {}) const;
  [[nodiscard]] std::string ReadText(const SettingsStore& store, std::string_view def) const;
  // The same into `out`, which keeps its room.
  void ReadText(const SettingsStore& store, std::string_view def, std::string& out) const;
  // The same, from the current store.
  [[nodiscard]] int ReadInt(int def, std::string_view name = {}) const {
    return ReadInt(Settings(), def, name);
  }
  [[nodiscard]] float ReadFloat(float def, std::string_view name = {}) const {
    return ReadFloat(Settings(), def, name);
  }
  [[nodiscard]] std::string ReadText(std::string_view def) const {
    return ReadText(Settings(), def);
  }

  // Stores `value` under `name` (this declaration's key when empty) within the range: a value
  // outside it is clamped (a float that is not a number becomes the allowed value nearest 0) and
  // logged once per store. Returns what was stored.
  int WriteInt(SettingsStore& store, int value, std::string_view name = {}) const;
  float WriteFloat(SettingsStore& store, float value, std::string_view name = {}) const;
  // The same, in the current store.
  int WriteInt(int value, std::string_view name = {}) const {
    return WriteInt(Settings(), value, name);
  }
  float WriteFloat(float value, std::string_view name = {}) const {
    return WriteFloat(Settings(), value, name);
  }
};

}  // namespace sr
