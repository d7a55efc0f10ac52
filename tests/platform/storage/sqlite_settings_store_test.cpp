#include "platform/storage/sqlite_settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>

#include "platform/storage/temp_folder.h"

namespace sr {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<SqliteSettingsStore> OpenOk(const fs::path& file) {
  auto opened = SqliteSettingsStore::Open(file);
  EXPECT_TRUE(opened) << opened.message;
  return std::move(opened.store);
}

// Runs SQL on a file with SQLite directly, to craft files the store did not write.
void RunSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

const float kFloats[] = {0.1f,
                         1e30f,
                         -0.0f,
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::max(),
                         -std::numeric_limits<float>::infinity(),
                         std::bit_cast<float>(0x7fc01234u)};  // NaN with a payload

TEST(SqliteSettingsStore, ValuesWrittenAreReadBackExactlyByANewInstance) {
  test::TempFolder folder;
  const fs::path file = folder / "profile/settings.db";
  const std::string quotes = "it's \"quoted\" \\ 'x' ; --";
  const std::string unicode = "Ünïcødé ✂ 线轴 🧵";
  const std::string withNul("a\0b", 3);
  const std::string longText(300000, 'z');
  {
    auto store = OpenOk(file);
    ASSERT_TRUE(store);
    store->SetInt("min", std::numeric_limits<std::int32_t>::min());
    store->SetInt("max", std::numeric_limits<std::int32_t>::max());
    for (int i = 0; i < static_cast<int>(std::size(kFloats)); ++i)
      store->SetFloat("f" + std::to_string(i), kFloats[i]);
    store->SetString("quotes", quotes);
    store->SetString(unicode, unicode);
    store->SetString("nul", withNul);
    store->SetString("long", longText);
    store->SetString("", "empty key");
    store->SetInt("rewritten", 1);
    store->SetFloat("rewritten", 2.0f);
  }
  auto store = OpenOk(file);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store->GetInt("max"), std::numeric_limits<std::int32_t>::max());
  for (int i = 0; i < static_cast<int>(std::size(kFloats)); ++i)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat("f" + std::to_string(i), 7.0f)),
              std::bit_cast<std::uint32_t>(kFloats[i]))
        << "float " << i;
  EXPECT_EQ(store->GetString("quotes"), quotes);
  EXPECT_EQ(store->GetString(unicode), unicode);
  EXPECT_EQ(store->GetString("nul"), withNul);
  EXPECT_EQ(store->GetString("long"), longText);
  EXPECT_EQ(store->GetString(""), "empty key");
  EXPECT_EQ(store->GetInt("rewritten", -1), -1);
  EXPECT_EQ(store->GetFloat("rewritten"), 2.0f);
}

TEST(SqliteSettingsStore, SqlLookingTextIsStoredAsPlainText) {
  test::TempFolder folder;
  const fs::path file = folder / "settings.db";
  const std::string evil = "x'); DROP TABLE settings;--";
  {
    auto store = OpenOk(file);
    store->SetInt("level", 3);
    store->SetString(evil, evil);
    store->SetFloat(evil + "f", 1.0f);
    store->DeleteKey("' OR '1'='1");
  }
  auto store = OpenOk(file);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetString(evil), evil);
  EXPECT_EQ(store->GetFloat(evil + "f"), 1.0f);
  EXPECT_EQ(store->GetInt("level"), 3);
}

TEST(SqliteSettingsStore, DeletesPersist) {
  test::TempFolder folder;
  const fs::path file = folder / "settings.db";
  {
    auto store = OpenOk(file);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->DeleteKey("a");
  }
  {
    auto store = OpenOk(file);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);
    store->DeleteAll();
    store->SetInt("after", 9);
  }
  auto store = OpenOk(file);
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_EQ(store->GetInt("after"), 9);
}

// A process that dies right after a write leaves its log beside the file; the next start must read
// the write and must not take the store for a damaged one.
TEST(SqliteSettingsStore, WriteSurvivesAProcessThatDiesWithoutClosing) {
  test::TempFolder folder;
  const fs::path file = folder / "settings.db";
  OpenOk(file)->SetInt("level", 1);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto opened = SqliteSettingsStore::Open(file);
    if (!opened) ::_exit(2);
    opened.store->SetInt("level", 2);
    opened.store->SetString("levels", "A,B");
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(fs::exists(fs::path(file.string() + "-wal")));

  auto store = OpenOk(file);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("level"), 2);
  EXPECT_EQ(store->GetString("levels"), "A,B");
}

struct DamagedCase {
  const char* name;
  void (*make)(const fs::path& file);
};
void PrintTo(const DamagedCase& c, std::ostream* os) {
  *os << c.name;
}

const DamagedCase kDamaged[] = {
    {"GarbageBytes",
     [](const fs::path& file) {
       std::string bytes;
       for (int i = 0; i < 9000; ++i) bytes += static_cast<char>((i * 37 + 11) % 256);
       test::WriteBytes(file, bytes);
     }},
    {"SqliteFileWithAnotherSchema",
     [](const fs::path& file) {
       RunSql(file,
              "CREATE TABLE settings(name TEXT, data BLOB); INSERT INTO settings VALUES('a', 1);");
     }},
    {"StoreWithARowOfUnknownType",
     [](const fs::path& file) {
       OpenOk(file)->SetInt("level", 1);
       RunSql(file, "INSERT INTO settings VALUES('odd', 9, x'00');");
     }},
    {"TruncatedStore",
     [](const fs::path& file) {
       {
         auto store = OpenOk(file);
         for (int i = 0; i < 300; ++i)
           store->SetString("key" + std::to_string(i), std::string(200, 'v'));
       }
       fs::resize_file(file, 3 * 4096);
     }},
};

class SqliteSettingsStoreDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(SqliteSettingsStoreDamaged, IsReportedAndLeftByteIdentical) {
  test::TempFolder folder;
  const fs::path file = folder / "settings.db";
  GetParam().make(file);
  const std::string before = test::ReadBytes(file);
  ASSERT_FALSE(before.empty());

  auto opened = SqliteSettingsStore::Open(file);
  EXPECT_FALSE(opened);
  EXPECT_EQ(opened.error, SqliteSettingsStore::OpenError::Damaged);
  EXPECT_NE(opened.message.find(file.string()), std::string::npos) << opened.message;
  EXPECT_NE(opened.message.find("damaged or not a settings store"), std::string::npos);
  EXPECT_EQ(test::ReadBytes(file), before);
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteSettingsStoreDamaged, ::testing::ValuesIn(kDamaged),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sr
