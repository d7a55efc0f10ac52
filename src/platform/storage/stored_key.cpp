#include "platform/storage/stored_key.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace sr {

namespace {

// Logs `what` about `key` once per store and `topic`.
void Report(const SettingsStore& store, std::string_view topic, std::string_view key,
            const std::string& what) {
  if (store.FirstReport(topic)) LogWarning("settings key \"" + std::string(key) + "\" " + what);
}
void Report(const SettingsStore& store, std::string_view key, const std::string& what) {
  Report(store, key, key, what);
}

std::string RangeText(const StoredKey& k) {
  return fmt::format("{} to {}", k.min, k.max);
}

}  // namespace

std::string StoredKey::For(std::string_view id) const {
  std::string out(key);
  // The placeholder is whatever stands in angle brackets: "<ID>", "<Kind>".
  const auto at = out.find('<');
  const auto end = at == std::string::npos ? at : out.find('>', at);
  if (end != std::string::npos) out.replace(at, end - at + 1, id);
  return out;
}

int StoredKey::ReadInt(const SettingsStore& store, int def, std::string_view name) const {
  if (name.empty()) name = key;
  const SettingsStore::Value* v = store.Find(name);
  const std::int32_t* i = v ? std::get_if<std::int32_t>(v) : nullptr;
  if (!i) return def;
  if (*i >= min && *i <= max) return *i;
  const int kept = static_cast<int>(std::clamp(static_cast<double>(*i), min, max));
  Report(store, name, fmt::format("holds {}, outside {}; {} is used", *i, RangeText(*this), kept));
  return kept;
}

float StoredKey::ReadFloat(const SettingsStore& store, float def, std::string_view name) const {
  if (name.empty()) name = key;
  const SettingsStore::Value* v = store.Find(name);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  if (!f) return def;
  if (*f >= min && *f <= max) return *f;
  const float kept = std::isfinite(*f) ? static_cast<float>(std::clamp<double>(*f, min, max)) : def;
  Report(store, name, fmt::format("holds {}, outside {}; {} is used", *f, RangeText(*this), kept));
  return kept;
}

int StoredKey::WriteInt(SettingsStore& store, int value, std::string_view name) const {
  if (name.empty()) name = key;
  int kept = value;
  if (value < min || value > max) {
    kept = static_cast<int>(std::clamp(static_cast<double>(value), min, max));
    Report(store, "write " + std::string(name), name,
           fmt::format("is given {}, outside {}; {} is stored", value, RangeText(*this), kept));
  }
  store.SetInt(name, kept);
  return kept;
}

float StoredKey::WriteFloat(SettingsStore& store, float value, std::string_view name) const {
  if (name.empty()) name = key;
  float kept = value;
  if (!(value >= min && value <= max)) {
    kept = static_cast<float>(std::clamp(std::isnan(value) ? 0.0 : static_cast<double>(value), min, max));
    Report(store, "write " + std::string(name), name,
           fmt::format("is given {}, outside {}; {} is stored", value, RangeText(*this), kept));
  }
  store.SetFloat(name, kept);
  return kept;
}

std::string StoredKey::ReadText(const SettingsStore& store, std::string_view def) const {
  const SettingsStore::Value* v = store.Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  if (!s) return std::string(def);
  if (maxEntries == 0) return *s;
  std::size_t entries = 1;
  for (std::size_t at = 0; at < s->size(); ++at) {
    if ((*s)[at] != ',') continue;
    if (entries == maxEntries) {
      Report(store, key,
             fmt::format("holds more than {} entries; the rest are left out", maxEntries));
      return s->substr(0, at);
    }
    ++entries;
  }
  return *s;
}

}  // namespace sr
