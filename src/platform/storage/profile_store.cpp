/*
 * Chooses the profile folder and opens the settings store inside it. The environment is read into
 * a plain struct first, so the choice itself depends only on its arguments. Opening falls back to
 * a store in memory, so the caller gets a store even when the file cannot be used.
 */
#include "platform/storage/profile_store.h"

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/storage/sqlite_settings_store.h"

namespace sr {

namespace {
std::string EnvValue(const char* name) {
  const char* value = std::getenv(name);
  // A std::string cannot be built from null, so an unset variable becomes empty, the same as one
  // set to nothing.
  return value ? std::string(value) : std::string();
}
}  // namespace

ProfileEnvironment ReadProfileEnvironment() {
  return {EnvValue(kProfileEnvVar.data()), EnvValue("XDG_DATA_HOME"), EnvValue("HOME")};
}

std::filesystem::path ProfileFolder(std::optional<std::string_view> option,
                                    const ProfileEnvironment& env) {
  if (option && !option->empty()) return std::filesystem::path(*option);
  if (!env.profile.empty()) return env.profile;
  std::filesystem::path data;
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  if (!env.xdgDataHome.empty() && std::filesystem::path(env.xdgDataHome).is_absolute())
    data = env.xdgDataHome;
  else if (!env.home.empty())
    data = std::filesystem::path(env.home) / ".local" / "share";
  // With no usable variable `data` is still empty, which leaves the relative path
  // spoolrun/profiles/default.
  return data / "spoolrun" / "profiles" / "default";
}

std::filesystem::path ProfileFolder(std::optional<std::string_view> option) {
  return ProfileFolder(option, ReadProfileEnvironment());
}

std::unique_ptr<SettingsStore> OpenProfileStore(const std::filesystem::path& folder) {
  SqliteSettingsStore::OpenResult opened = SqliteSettingsStore::Open(folder / kSettingsFileName);
  // Comes before the success test because a read-only result can still carry a store, and
  // returning first would skip the warning.
  if (opened.error == SqliteSettingsStore::OpenError::ReadOnly) LogWarning(opened.message);
  if (opened) return std::move(opened.store);
  LogError(opened.message);
  return std::make_unique<MemorySettingsStore>();
}

}  // namespace sr
