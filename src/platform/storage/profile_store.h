// Where a player profile lives and how its settings store is opened. The profile folder holds the
// settings file and the services' logs.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/settings_store.h"

namespace sr {

inline constexpr std::string_view kSettingsFileName = "settings.db";
inline constexpr std::string_view kProfileEnvVar = "SPOOLRUN_PROFILE";

// The environment values that choose the profile folder; empty means unset.
struct ProfileEnvironment {
  std::string profile;      // SPOOLRUN_PROFILE
  std::string xdgDataHome;  // XDG_DATA_HOME
  std::string home;         // HOME
};

[[nodiscard]] ProfileEnvironment ReadProfileEnvironment();

// The profile folder: the command-line value (`--profile DIR`) when given and not empty, else
// SPOOLRUN_PROFILE, else <data folder>/spoolrun/profiles/default where the data folder is an
// absolute XDG_DATA_HOME, else $HOME/.local/share, else the working folder.
[[nodiscard]] std::filesystem::path ProfileFolder(std::optional<std::string_view> option,
                                                  const ProfileEnvironment& env);
// Same, with the process environment.
[[nodiscard]] std::filesystem::path ProfileFolder(std::optional<std::string_view> option);

// Opens (or creates, with its folders) the SQLite store of the profile in `folder`. A store that
// can be read but not written is returned as it is, read-only, with one warning. Otherwise a
// failure logs one error naming the file, what is wrong and what the player can do, and returns a
// fresh in-memory store so the game runs; the file is left untouched.
[[nodiscard]] std::unique_ptr<SettingsStore> OpenProfileStore(const std::filesystem::path& folder);

}  // namespace sr
