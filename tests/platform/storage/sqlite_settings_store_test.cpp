#include "platform/storage/sqlite_settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/resource.h>

#include <bit>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/storage/temp_folder.h"
#include "platform/storage/unprivileged.h"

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

// Opens the store at `file` in another process, makes `writes` there and kills that process
// before it closes the store: its log stays beside the file as a crash leaves it.
void DieAfter(const fs::path& file, void (*writes)(SettingsStore& store)) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto opened = SqliteSettingsStore::Open(file);
    if (!opened) ::_exit(2);
    writes(*opened.store);
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer failed";
  ASSERT_TRUE(fs::exists(fs::path(file.string() + "-wal")));
}

// A process that dies right after a write leaves its log beside the file; the next start must read
// the write and must not take the store for a damaged one.
TEST(SqliteSettingsStore, WriteSurvivesAProcessThatDiesWithoutClosing) {
  test::TempFolder folder;
  const fs::path file = folder / "settings.db";
  OpenOk(file)->SetInt("level", 1);
  DieAfter(file, [](SettingsStore& store) {
    store.SetInt("level", 2);
    store.SetString("levels", "A,B");
  });

  auto store = OpenOk(file);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("level"), 2);
  EXPECT_EQ(store->GetString("levels"), "A,B");
}

// A writer killed at any point (opening, committing, checkpointing, starting the log over) leaves a
// store that opens with every write it had finished. The kills fall at random in runs that cross
// several checkpoints.
TEST(SqliteSettingsStore, AWriterKilledAtAnyPointLosesNoFinishedWrite) {
  constexpr int kCheckpoint = SqliteSettingsStore::kCheckpointFrames;
  std::mt19937 random(20261224);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    test::TempFolder folder;
    const fs::path file = folder / "settings.db";
    OpenOk(file)->SetString("levels", "1,2,3");
    // The first rounds die while opening or soon after; the later ones after a checkpoint or two.
    const int killAfter =
        round < 2 ? 0 : std::uniform_int_distribution<>(1, 3 * kCheckpoint)(random);
    const auto delay = std::chrono::microseconds(std::uniform_int_distribution<>(0, 3000)(random));
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(done[0]);
      auto opened = SqliteSettingsStore::Open(file);
      if (!opened) ::_exit(2);
      for (std::int32_t i = 1;; ++i) {
        opened.store->SetInt("writes", i);
        if (::write(done[1], &i, sizeof i) != sizeof i) ::_exit(3);
      }
    }
    ::close(done[1]);
    std::int32_t finished = 0;
    for (std::int32_t i = 0; finished < killAfter && ::read(done[0], &i, sizeof i) == sizeof i;)
      finished = i;
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    for (std::int32_t i = 0; ::read(done[0], &i, sizeof i) == sizeof i;) finished = i;
    ::close(done[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own";

    // Read at the next start, and still there at the one after, once the first has copied the log
    // into the file and closed.
    std::int32_t stored = -1;
    for (int start = 0; start < 2; ++start) {
      auto store = OpenOk(file);
      ASSERT_TRUE(store);
      if (start == 0) stored = store->GetInt("writes", 0);
      EXPECT_EQ(store->GetInt("writes", 0), stored);
      EXPECT_EQ(store->GetString("levels"), "1,2,3");
    }
    EXPECT_GE(stored, finished);
    EXPECT_LE(stored, finished + 1) << "only the write under way may be in or out";
  }
}

// Commits overwrite log space the store gave the log when it opened, through checkpoints and new
// starts of the log, so none has to grow the file; closing removes the log as before.
TEST(SqliteSettingsStore, TheLogKeepsOneLengthThroughSteadyWrites) {
  constexpr int kWrites = 3 * SqliteSettingsStore::kCheckpointFrames;
  test::TempFolder folder;
  const fs::path file = folder / "settings.db";
  const fs::path wal = folder / "settings.db-wal";
  {
    auto store = OpenOk(file);
    const auto sized = fs::file_size(wal);
    EXPECT_GE(sized, 32u + SqliteSettingsStore::kCheckpointFrames * (4096u + 24u));
    for (int i = 1; i <= kWrites; ++i) {
      store->SetFloat("Currency", static_cast<float>(i));
      ASSERT_EQ(fs::file_size(wal), sized) << "write " << i << " grew the log";
    }
  }
  EXPECT_FALSE(fs::exists(wal));
  EXPECT_EQ(OpenOk(file)->GetFloat("Currency"), static_cast<float>(kWrites));
}

// A checkpoint killed after writing the file's first page: the header counts pages the file does
// not have yet, which the log holds. The store opens with everything.
TEST(SqliteSettingsStore, ACheckpointCutOffAfterTheHeaderPageLosesNothing) {
  test::TempFolder folder;
  const fs::path file = folder / "settings.db";
  OpenOk(file)->SetInt("level", 1);
  const auto before = fs::file_size(file);
  DieAfter(file, [](SettingsStore& store) {
    for (int i = 0; i < 40; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'v'));
  });
  // The first page as the checkpoint writes it: that of a copy checkpointed to the end.
  fs::create_directory(folder / "copy");
  fs::copy_file(file, folder / "copy/settings.db");
  fs::copy_file(file.string() + "-wal", folder / "copy/settings.db-wal");
  RunSql(folder / "copy/settings.db", "PRAGMA wal_checkpoint");
  const std::string checkpointed = test::ReadBytes(folder / "copy/settings.db");
  ASSERT_GT(checkpointed.size(), before);
  std::string bytes = test::ReadBytes(file);
  bytes.replace(0, 4096, checkpointed.substr(0, 4096));
  test::WriteBytes(file, bytes);

  auto store = OpenOk(file);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("level"), 1);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(store->GetString("key" + std::to_string(i)).size(), 200u);
}

// A store holding money and enough rows for several pages, closed cleanly, then cut short.
void CutShort(const fs::path& file, std::uintmax_t bytes) {
  {
    auto store = OpenOk(file);
    store->SetFloat("Currency", 1234.567f);
    for (int i = 0; i < 60; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
  }
  fs::resize_file(file, fs::file_size(file) - bytes);
}

struct DamagedCase {
  const char* name;
  void (*make)(const fs::path& file);
  const char* reason = nullptr;  // what the message must name, where the store itself tells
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
    {"TruncatedStore",
     [](const fs::path& file) {
       {
         auto store = OpenOk(file);
         for (int i = 0; i < 300; ++i)
           store->SetString("key" + std::to_string(i), std::string(200, 'v'));
       }
       fs::resize_file(file, 3 * 4096);
     }},
    // SQLite reads the missing end as zeros: 1234.567 came back as 1234.5625, or as 0.
    {"CutShortByOneByte", [](const fs::path& file) { CutShort(file, 1); }},
    {"CutShortByFourBytes", [](const fs::path& file) { CutShort(file, 4); }},
    {"CutShortByOnePage", [](const fs::path& file) { CutShort(file, 4096); }},
    // A log sized at open and never written, as a run killed before its first write leaves it.
    {"CutShortBesideALogWithNoFrames",
     [](const fs::path& file) {
       CutShort(file, 0);
       DieAfter(file, [](SettingsStore&) {});
       fs::resize_file(file, fs::file_size(file) - 4096);
     },
     "cut short: "},
    // A live log that holds newer pages, but not the one the file lacks.
    {"CutShortByAPageItsLogLacks",
     [](const fs::path& file) {
       CutShort(file, 0);
       DieAfter(file, [](SettingsStore& store) { store.SetFloat("Currency", 1.0f); });
       fs::resize_file(file, fs::file_size(file) - 4096);
     },
     "cut short: "},
    // Frames whose running checksum fails (a torn write) hold nothing SQLite reads.
    {"CutShortBesideATornLog",
     [](const fs::path& file) {
       CutShort(file, 0);
       DieAfter(file, [](SettingsStore& store) {
         for (int i = 0; i < 60; ++i) store.SetString("key" + std::to_string(i), "w");
       });
       const fs::path wal = file.string() + "-wal";
       std::string log = test::ReadBytes(wal);
       log[32 + 24 + 100] ^= 1;
       test::WriteBytes(wal, log);
       fs::resize_file(file, fs::file_size(file) - 4096);
     },
     "cut short: "},
};

class SqliteSettingsStoreDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(SqliteSettingsStoreDamaged, IsReportedAndLeftByteIdentical) {
  test::TempFolder folder;
  const fs::path file = folder / "settings.db";
  GetParam().make(file);
  const std::string before = test::ReadBytes(file);
  ASSERT_FALSE(before.empty());
  const fs::path wal = file.string() + "-wal";
  const std::string logBefore = fs::exists(wal) ? test::ReadBytes(wal) : "";

  auto opened = SqliteSettingsStore::Open(file);
  EXPECT_FALSE(opened);
  EXPECT_EQ(opened.error, SqliteSettingsStore::OpenError::Damaged);
  EXPECT_NE(opened.message.find(file.string()), std::string::npos) << opened.message;
  EXPECT_NE(opened.message.find("damaged or not a settings store"), std::string::npos);
  EXPECT_NE(opened.message.find("move the file away"), std::string::npos) << opened.message;
  if (GetParam().reason) {
    EXPECT_NE(opened.message.find(GetParam().reason), std::string::npos) << opened.message;
  }
  EXPECT_EQ(test::ReadBytes(file), before);
  EXPECT_EQ(fs::exists(wal) ? test::ReadBytes(wal) : "", logBefore) << "the log is untouched";
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteSettingsStoreDamaged, ::testing::ValuesIn(kDamaged),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SqliteSettingsStore, OneBadRowLosesOnlyItsValue) {
  test::TempFolder folder;
  const fs::path file = folder / "settings.db";
  {
    auto store = OpenOk(file);
    store->SetInt("level", 7);
    store->SetFloat("Currency", 50);
  }
  RunSql(file,
         "INSERT INTO settings VALUES('odd', 9, x'00'); INSERT INTO settings VALUES("
         "'text', 2, 5);");
  LogCapture log;
  auto store = OpenOk(file);
  ASSERT_TRUE(store);
  EXPECT_FALSE(store->readOnly());
  EXPECT_EQ(store->GetInt("level"), 7);
  EXPECT_EQ(store->GetFloat("Currency"), 50);
  EXPECT_FALSE(store->HasKey("odd"));
  EXPECT_FALSE(store->HasKey("text"));
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_NE(log.entries()[0].message.find(R"(the rows of "odd", "text" hold no valid value)"),
            std::string::npos)
      << log.entries()[0].message;
  store->SetInt("level", 8);
  EXPECT_EQ(OpenOk(file)->GetInt("level"), 8) << "the store is written as usual";
}

// Every start of a fresh profile, however many run at once, opens the one store that ends up in
// place; none removes another's file, and no temporary file is left behind.
TEST(SqliteSettingsStore, FirstStartsAtOnceAlwaysLeaveOneUsableStore) {
  constexpr int kStarts = 4;
  auto start = [](const fs::path& file, int i) {
    auto opened = SqliteSettingsStore::Open(file);
    if (!opened || opened.error != SqliteSettingsStore::OpenError::None) return false;
    opened.store->SetInt("start" + std::to_string(i), i);
    return true;
  };
  auto check = [](const test::TempFolder& folder, const fs::path& file) {
    auto store = OpenOk(file);
    ASSERT_TRUE(store);
    for (int i = 0; i < kStarts; ++i) EXPECT_EQ(store->GetInt("start" + std::to_string(i), -1), i);
    store.reset();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
      names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"settings.db"}) << folder.path();
  };
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    {
      test::TempFolder folder;
      const fs::path file = folder / "new/settings.db";
      int go[2];
      ASSERT_EQ(::pipe(go), 0);
      std::vector<pid_t> children;
      for (int i = 0; i < kStarts; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          ::close(go[1]);
          char c;
          (void)!::read(go[0], &c, 1);  // all start together once the pipe closes
          ::_exit(start(file, i) ? 0 : 1);
        }
        children.push_back(child);
      }
      ::close(go[0]);
      ::close(go[1]);
      for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a process start failed";
      }
      check(folder, file);
    }
    {
      test::TempFolder folder;
      const fs::path file = folder / "new/settings.db";
      std::vector<std::thread> threads;
      bool ok[kStarts] = {};
      for (int i = 0; i < kStarts; ++i) threads.emplace_back([&, i] { ok[i] = start(file, i); });
      for (std::thread& t : threads) t.join();
      for (int i = 0; i < kStarts; ++i) EXPECT_TRUE(ok[i]) << "thread start " << i;
      check(folder, file);
    }
  }
}

// What cannot be opened is never called damaged, and a store that can be read but not written
// plays from its values. The stores are made here and tried by an unprivileged user, for whom a
// folder and file made by root read as read-only.
TEST(SqliteSettingsStore, AStoreThatCannotBeOpenedOrWrittenIsNotCalledDamaged) {
  using E = SqliteSettingsStore::OpenError;
  struct Case {
    const char* name;
    void (*prepare)(const fs::path& file);
    E error;
    const char* reason;
  };
  const Case cases[] = {
      {"ReadOnlyFolderAndFile", [](const fs::path&) {}, E::ReadOnly, ""},
      {"ReadOnlyFile",
       [](const fs::path& file) { fs::permissions(file.parent_path(), fs::perms::all); },
       E::ReadOnly, "write-protected"},
      {"ReadOnlyFolder", [](const fs::path& file) { fs::permissions(file, fs::perms::all); },
       E::ReadOnly, ""},
      {"UnreadableFile",
       [](const fs::path& file) {
         fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
       },
       E::CannotOpen, "ermission denied"},
      {"NoFileInAReadOnlyFolder", [](const fs::path& file) { fs::remove(file); }, E::CannotOpen,
       "could not be created"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    fs::permissions(folder.path(), fs::perms::all);
    const fs::path file = folder / "profile/settings.db";
    OpenOk(file)->SetInt("level", 12);
    c.prepare(file);
    const std::string before = fs::exists(file) ? test::ReadBytes(file) : "";
    const std::string failure = test::RunUnprivileged([&]() -> std::string {
      LogCapture log;
      auto opened = SqliteSettingsStore::Open(file);
      if (opened.error != c.error)
        return "opened as " + std::to_string(static_cast<int>(opened.error)) + ": " +
               opened.message;
      if (opened.message.find("damaged") != std::string::npos)
        return "called damaged: " + opened.message;
      if (opened.message.find(c.reason) == std::string::npos)
        return "reason missing: " + opened.message;
      if (c.error == E::ReadOnly) {
        if (!opened.store->readOnly() || opened.store->GetInt("level") != 12)
          return "the stored values were not read: " + opened.message;
        if (opened.message.find("nothing is saved") == std::string::npos) return opened.message;
        opened.store->SetInt("level", 13);
        if (opened.store->GetInt("level") != 13) return "changes are not kept in memory";
      }
      return {};
    });
    if (failure.rfind("skip:", 0) == 0) GTEST_SKIP() << failure;
    EXPECT_EQ(failure, "");
    EXPECT_EQ(fs::exists(file) ? test::ReadBytes(file) : "", before) << "the file is untouched";
  }
}

TEST(SqliteSettingsStore, AStoreLockedByAnotherProgramCannotBeOpenedAndIsNotDamaged) {
  test::TempFolder folder;
  const fs::path file = folder / "settings.db";
  OpenOk(file)->SetInt("level", 3);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other,
                         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                         " UPDATE settings SET value = 4 WHERE key = 'level';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  auto opened = SqliteSettingsStore::Open(file);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_FALSE(opened);
  EXPECT_EQ(opened.error, SqliteSettingsStore::OpenError::CannotOpen);
  EXPECT_NE(opened.message.find("locked"), std::string::npos) << opened.message;
  EXPECT_EQ(OpenOk(file)->GetInt("level"), 3);
}

// A settings file that is a link to nothing is reported; neither the link nor its target is made
// or replaced.
TEST(SqliteSettingsStore, ALinkToNothingIsReportedAndLeftAsItIs) {
  test::TempFolder folder;
  const fs::path file = folder / "settings.db";
  fs::create_symlink(folder / "elsewhere/settings.db", file);
  auto opened = SqliteSettingsStore::Open(file);
  EXPECT_FALSE(opened);
  EXPECT_EQ(opened.error, SqliteSettingsStore::OpenError::CannotOpen);
  EXPECT_NE(opened.message.find("link to " + (folder / "elsewhere/settings.db").string()),
            std::string::npos)
      << opened.message;
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_FALSE(fs::exists(folder / "elsewhere"));
}

// A disk that takes no more bytes: the fresh store cannot be made, which is not damage, and no
// half-made file is left.
TEST(SqliteSettingsStore, AFullDiskLeavesNoHalfMadeStore) {
  test::TempFolder folder;
  const fs::path file = folder / "settings.db";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &none);
    auto opened = SqliteSettingsStore::Open(file);
    ::_exit(!opened && opened.error == SqliteSettingsStore::OpenError::CannotOpen ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

}  // namespace
}  // namespace sr
