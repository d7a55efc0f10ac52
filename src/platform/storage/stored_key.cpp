/*
 * Builds concrete keys from patterns and carries values between the game and the settings store
 * within a declaration's limits. A read finds the name, accepts the value only under the expected
 * type and otherwise returns the caller's default; a value that breaks the limits is replaced and
 * reported. The replacement goes to the caller and is not written back. A write corrects first,
 * then stores, so the caller gets exactly what the store was given.
 */
#include "platform/storage/stored_key.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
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

StoredKey::Made StoredKey::For(std::string_view id) const {
  Made made;
  auto put = [&made](std::string_view part) {
    // Copies only what still fits: with 118 of the 120 characters used, a part of 5 adds 2, and
    // later parts add nothing.
    const std::size_t n = std::min(part.size(), made.text_.size() - made.size_);
    std::copy_n(part.data(), n, made.text_.data() + made.size_);
    made.size_ += n;
  };
  // The first <...> of the pattern takes the name, whatever it is called (<ID>, <Kind>).
  const auto at = key.find('<');
  // "Inc<ID>Level" gives at = 3 and end = 6, so "Inc" and "Level" surround the name. Without a
  // complete <...> the key is copied whole and `id` is ignored.
  const auto end = at == std::string_view::npos ? at : key.find('>', at);
  if (end == std::string_view::npos) {
    put(key);
  } else {
    put(key.substr(0, at));
    put(id);
    put(key.substr(end + 1));
  }
  return made;
}

int StoredKey::ReadInt(const SettingsStore& store, int def, std::string_view name) const {
  if (name.empty()) name = key;
  const SettingsStore::Value* v = store.Find(name);
  // A value stored under another type counts as absent: the default is returned and nothing is
  // logged.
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
  // NaN fails both comparisons above and so arrives here, where clamping could not mend it.
  // Infinities also take the default on a read, though a write clamps them to a limit.
  const float kept = std::isfinite(*f) ? static_cast<float>(std::clamp<double>(*f, min, max)) : def;
  Report(store, name, fmt::format("holds {}, outside {}; {} is used", *f, RangeText(*this), kept));
  return kept;
}

int StoredKey::WriteInt(SettingsStore& store, int value, std::string_view name) const {
  if (name.empty()) name = key;
  int kept = value;
  if (value < min || value > max) {
    kept = static_cast<int>(std::clamp(static_cast<double>(value), min, max));
    // The "write " prefix gives writes their own topic, so an earlier report about reading the
    // same key does not silence this one.
    Report(store, "write " + std::string(name), name,
           fmt::format("is given {}, outside {}; {} is stored", value, RangeText(*this), kept));
  }
  store.SetInt(name, kept);
  return kept;
}

float StoredKey::WriteFloat(SettingsStore& store, float value, std::string_view name) const {
  if (name.empty()) name = key;
  float kept = value;
  // Negated so that NaN enters the branch: `value < min || value > max` is false for NaN and would
  // let it through to the store.
  if (!(value >= min && value <= max)) {
    kept = static_cast<float>(std::clamp(std::isnan(value) ? 0.0 : static_cast<double>(value), min, max));
    Report(store, "write " + std::string(name), name,
           fmt::format("is given {}, outside {}; {} is stored", value, RangeText(*this), kept));
  }
  store.SetFloat(name, kept);
  return kept;
}

std::string StoredKey::ReadText(const SettingsStore& store, std::string_view def) const {
  std::string out;
  ReadText(store, def, out);
  return out;
}

void StoredKey::ReadText(const SettingsStore& store, std::string_view def, std::string& out) const {
  const SettingsStore::Value* v = store.Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  if (!s) {
    out.assign(def);
    return;
  }
  // Counts entries by commas, starting at one. With maxEntries 2, "a,b,c" passes the first comma
  // and is cut at the second, leaving "a,b"; "a,b," is cut and reported as well.
  if (maxEntries > 0) {
    std::size_t entries = 1;
    for (std::size_t at = 0; at < s->size(); ++at) {
      if ((*s)[at] != ',') continue;
      if (entries == maxEntries) {
        Report(store, key,
               fmt::format("holds more than {} entries; the rest are left out", maxEntries));
        out.assign(*s, 0, at);
        return;
      }
      ++entries;
    }
  }
  out.assign(*s);
}

}  // namespace sr
