/*
 * Runs one set of read and write checks against both the memory and the SQLite store, then checks
 * how scopes change the store that Settings() returns. The fixture's bool parameter picks the
 * backend, and the contract tests use it only through the SettingsStore interface, so a difference
 * in behaviour between the two fails under that backend's name.
 */
#include "platform/storage/settings_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/storage/memory_settings_store.h"
#include "platform/storage/scoped_settings.h"
#include "platform/storage/sqlite_settings_store.h"
#include "platform/storage/temp_folder.h"

namespace sr {
namespace {

// The read/write contract, run on every backend.
class SettingsStoreContract : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) {
      auto opened = SqliteSettingsStore::Open(folder_ / "settings.db");
      // A fatal failure in SetUp makes GoogleTest skip the test body, so no test dereferences an
      // empty store_.
      ASSERT_TRUE(opened) << opened.message;
      store_ = std::move(opened.store);
    } else {
      store_ = std::make_unique<MemorySettingsStore>();
    }
  }
  // Declared before store_, so it is destroyed after it: the database is closed before its folder
  // object goes.
  test::TempFolder folder_;
  std::unique_ptr<SettingsStore> store_;
};

TEST_P(SettingsStoreContract, MissingKeysAndOtherTypesReadAsTheDefault) {
  SettingsStore& s = *store_;
  EXPECT_EQ(s.GetInt("level", 7), 7);
  EXPECT_EQ(s.GetFloat("Currency", 2.5f), 2.5f);
  EXPECT_EQ(s.GetString("levels", "a,b"), "a,b");
  EXPECT_FALSE(s.HasKey("level"));

  s.SetInt("i", 3);
  s.SetFloat("f", 1.5f);
  s.SetString("s", "text");
  // Numbers are not converted between types: the int 3 read as a float gives the default -1, not
  // 3.0.
  EXPECT_EQ(s.GetFloat("i", -1), -1);
  EXPECT_EQ(s.GetString("i", "d"), "d");
  EXPECT_EQ(s.GetInt("f", -1), -1);
  EXPECT_EQ(s.GetString("f", "d"), "d");
  EXPECT_EQ(s.GetInt("s", -1), -1);
  EXPECT_EQ(s.GetFloat("s", -1), -1);
  EXPECT_EQ(s.GetInt("i"), 3);
  EXPECT_EQ(s.GetFloat("f"), 1.5f);
  EXPECT_EQ(s.GetString("s"), "text");
  EXPECT_TRUE(s.HasKey("s"));
}

TEST_P(SettingsStoreContract, SettingAnotherTypeReplacesTheKey) {
  SettingsStore& s = *store_;
  s.SetInt("k", 1);
  s.SetString("k", "now a string");
  EXPECT_EQ(s.GetInt("k", -1), -1);
  EXPECT_EQ(s.GetString("k"), "now a string");
  s.SetFloat("k", 0.25f);
  EXPECT_EQ(s.GetString("k", "gone"), "gone");
  EXPECT_EQ(s.GetFloat("k"), 0.25f);
}

TEST_P(SettingsStoreContract, DeleteKeyAndDeleteAllRemoveValues) {
  SettingsStore& s = *store_;
  s.SetInt("a", 1);
  s.SetInt("b", 2);
  s.DeleteKey("a");
  // Deleting a key that does not exist must do no harm, and "b" keeps its value.
  s.DeleteKey("never set");
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_EQ(s.GetInt("b"), 2);
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("b"));
  s.SetInt("a", 5);
  EXPECT_EQ(s.GetInt("a"), 5);
}

INSTANTIATE_TEST_SUITE_P(Backends, SettingsStoreContract, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "Sqlite" : "Memory"; });

TEST(Settings, ScopedStoreIsCurrentUntilTheScopeEnds) {
  SettingsStore& fallback = Settings();
  MemorySettingsStore outer;
  MemorySettingsStore inner;
  {
    ScopedSettings useOuter(outer);
    Settings().SetInt("level", 4);
    {
      ScopedSettings useInner(inner);
      EXPECT_EQ(&Settings(), &inner);
      // The inner store does not fall through to the outer one, where "level" is 4, so the default
      // comes back.
      EXPECT_EQ(Settings().GetInt("level", -1), -1);
    }
    EXPECT_EQ(&Settings(), &outer);
  }
  EXPECT_EQ(&Settings(), &fallback);
  EXPECT_EQ(outer.GetInt("level"), 4);
  EXPECT_FALSE(fallback.HasKey("level"));
}

}  // namespace
}  // namespace sr
