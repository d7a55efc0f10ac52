/*
 * Checks how the profile folder is chosen and which kind of store is opened in it. The folder
 * choice is tested as a pure table of inputs and paths. The opening tests use real files in a
 * temporary folder: a usable file gives a SQLite store, a damaged one gives a memory store and a
 * logged error.
 */
#include "platform/storage/profile_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/log.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/storage/sqlite_settings_store.h"
#include "platform/storage/temp_folder.h"

namespace sr {
namespace {

namespace fs = std::filesystem;

TEST(ProfileFolder, OptionWinsOverEnvironmentWhichWinsOverTheDataFolder) {
  struct Case {
    std::optional<std::string_view> option;
    ProfileEnvironment env;
    fs::path expected;
  };
  // Option and first environment path are used as they are, while "spoolrun/profiles/default" is
  // appended to the others. In the last row the relative second path is passed over for /home/u.
  const Case cases[] = {
      {"/opt/p", {"/env/p", "/xdg", "/home/u"}, "/opt/p"},
      {std::nullopt, {"/env/p", "/xdg", "/home/u"}, "/env/p"},
      {"", {"/env/p", "/xdg", "/home/u"}, "/env/p"},
      {std::nullopt, {"", "/xdg", "/home/u"}, "/xdg/spoolrun/profiles/default"},
      {std::nullopt, {"", "", "/home/u"}, "/home/u/.local/share/spoolrun/profiles/default"},
      {std::nullopt,
       {"", "relative/xdg", "/home/u"},
       "/home/u/.local/share/spoolrun/profiles/default"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProfileFolder(c.option, c.env), c.expected) << c.expected;
}

TEST(OpenProfileStore, CreatesTheFolderAndAStoreThatPersists) {
  test::TempFolder temp;
  const fs::path folder = temp / "a/b/profile";
  // The returned store is destroyed at the end of this statement, so the second open must get 5
  // from the file.
  OpenProfileStore(folder)->SetInt("level", 5);
  EXPECT_TRUE(fs::is_regular_file(folder / kSettingsFileName));
  auto store = OpenProfileStore(folder);
  EXPECT_NE(dynamic_cast<SqliteSettingsStore*>(store.get()), nullptr);
  EXPECT_EQ(store->GetInt("level"), 5);
}

TEST(OpenProfileStore, DamagedFileGivesOneErrorAndAFreshMemoryStore) {
  test::TempFolder temp;
  const fs::path file = temp.path() / kSettingsFileName;
  const std::string garbage = "this is no database, just text that a tool left behind\n";
  test::WriteBytes(file, garbage);

  LogCapture log;
  auto store = OpenProfileStore(temp.path());
  ASSERT_NE(dynamic_cast<MemorySettingsStore*>(store.get()), nullptr);
  // Fatal on purpose: the next line indexes the first entry.
  ASSERT_EQ(log.entries().size(), 1u);
  const LogEntry& entry = log.entries()[0];
  EXPECT_EQ(entry.level, LogLevel::Error);
  EXPECT_NE(entry.message.find(file.string()), std::string::npos) << entry.message;
  EXPECT_NE(entry.message.find("damaged or not a settings store"), std::string::npos)
      << entry.message;
  EXPECT_NE(entry.message.find("left untouched. Progress is not saved this run"), std::string::npos)
      << entry.message;

  store->SetInt("level", 3);
  EXPECT_EQ(store->GetInt("level"), 3);
  // Compared after SetInt, so this also shows that writes to the memory store never reach the
  // damaged file.
  EXPECT_EQ(test::ReadBytes(file), garbage);
}

}  // namespace
}  // namespace sr
