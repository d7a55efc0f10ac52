#include "platform/storage/sqlite_settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/resource.h>

#include <algorithm>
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

// The names in `folder`, sorted.
std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Where a writer is killed: while it makes the store on a first start, amid its commits, while it
// closes the store, or amid purchases (three values in one commit).
enum class KillPhase { Creating, Running, Closing, Purchasing };

// Writes in a child process as `phase` says, telling the parent (through `done`) each write that
// returned, and the start of closing as -1. Never returns.
[[noreturn]] void WriteUntilKilled(const fs::path& file, KillPhase phase, std::int32_t writes,
                                   int done) {
  auto tell = [done](std::int32_t i) {
    if (::write(done, &i, sizeof i) != sizeof i) ::_exit(3);
  };
  auto opened = SqliteSettingsStore::Open(file);
  if (!opened) ::_exit(2);
  for (std::int32_t i = 1; phase != KillPhase::Closing || i <= writes; ++i) {
    if (phase == KillPhase::Purchasing) {
      SettingsStore::Batch purchase(*opened.store);
      opened.store->SetFloat("Currency", 1e6f - static_cast<float>(i));
      opened.store->SetInt("IncDamageLevel", i);
      opened.store->SetFloat("IncDamageCost", 10.0f * static_cast<float>(i));
    } else {
      opened.store->SetInt("writes", i);
    }
    tell(i);
  }
  tell(-1);
  opened.store.reset();
  tell(-2);
  for (;;) ::pause();
}

// A writer killed at any point (making the store, opening, committing, checkpointing, starting the
// log over, closing, amid a purchase) leaves a store that opens with every write it had finished,
// each purchase whole, and no temporary file once the next start has run. The kills fall at
// random in runs that cross several checkpoints.
TEST(SqliteSettingsStore, AWriterKilledAtAnyPointLosesNoFinishedWrite) {
  constexpr int kCheckpoint = SqliteSettingsStore::kCheckpointFrames;
  std::mt19937 random(20261224);
  for (const KillPhase phase :
       {KillPhase::Creating, KillPhase::Running, KillPhase::Closing, KillPhase::Purchasing}) {
    for (int round = 0; round < 8; ++round) {
      SCOPED_TRACE(::testing::Message() << "phase " << static_cast<int>(phase) << " round " << round);
      test::TempFolder folder;
      const fs::path file = folder / "settings.db";
      if (phase != KillPhase::Creating) OpenOk(file)->SetString("levels", "1,2,3");
      // Soon after the start (while making or opening the store), or after a checkpoint or two.
      const int killAfter = phase == KillPhase::Creating || round < 2
                                ? 0
                                : std::uniform_int_distribution<>(1, 3 * kCheckpoint)(random);
      const auto delay =
          std::chrono::microseconds(std::uniform_int_distribution<>(0, 3000)(random));
      int done[2];
      ASSERT_EQ(::pipe(done), 0);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(done[0]);
        WriteUntilKilled(file, phase, std::max(killAfter, 1), done[1]);
      }
      ::close(done[1]);
      std::int32_t finished = 0;
      bool closed = false;
      auto read = [&](std::int32_t& i) { return ::read(done[0], &i, sizeof i) == sizeof i; };
      if (phase == KillPhase::Closing) {
        // Killed while it closes: every write has returned.
        for (std::int32_t i = 0; read(i) && i != -1;) finished = i;
      } else {
        for (std::int32_t i = 0; finished < killAfter && read(i);) finished = i;
      }
      std::this_thread::sleep_for(delay);
      ::kill(child, SIGKILL);
      for (std::int32_t i = 0; read(i);) {
        if (i > 0) finished = i;
        closed |= i == -2;
      }
      ::close(done[0]);
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own";

      // Read at the next start, and still there at the one after, once the first has copied the
      // log into the file and closed.
      std::int32_t stored = -1;
      for (int start = 0; start < 2; ++start) {
        auto store = OpenOk(file);
        ASSERT_TRUE(store);
        const char* counter = phase == KillPhase::Purchasing ? "IncDamageLevel" : "writes";
        if (start == 0) stored = store->GetInt(counter, 0);
        EXPECT_EQ(store->GetInt(counter, 0), stored);
        if (phase != KillPhase::Creating) {
          EXPECT_EQ(store->GetString("levels"), "1,2,3");
        }
        if (phase == KillPhase::Purchasing && stored > 0) {
          EXPECT_EQ(store->GetFloat("Currency"), 1e6f - static_cast<float>(stored));
          EXPECT_EQ(store->GetFloat("IncDamageCost"), 10.0f * static_cast<float>(stored));
        }
      }
      EXPECT_GE(stored, finished);
      EXPECT_LE(stored, finished + (phase == KillPhase::Closing ? 0 : 1))
          << "only the write under way may be in or out";
      EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"settings.db"})
          << "closed: " << closed;
    }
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

// A write that fails (here: another program holds the write lock) is kept, and written with the
// next commit that succeeds; one still unsaved when the store closes is written then.
TEST(SqliteSettingsStore, AFailedWriteIsWrittenAgainByTheNextCommitAndAtClose) {
  test::TempFolder folder;
  const fs::path file = folder / "settings.db";
  auto lockOut = [&file](sqlite3*& other) {
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  };
  auto release = [](sqlite3* other) {
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  };
  {
    auto store = OpenOk(file);
    store->SetInt("level", 1);
    sqlite3* other = nullptr;
    lockOut(other);
    LogCapture log;
    store->SetFloat("Currency", 50);
    release(other);
    EXPECT_TRUE(store->unsaved());
    EXPECT_EQ(log.Count("could not save \"Currency\""), 1);
    EXPECT_EQ(store->GetFloat("Currency"), 50) << "kept in memory";
    store->SetInt("level", 2);
    EXPECT_FALSE(store->unsaved());
    EXPECT_EQ(log.Count("the changes kept in memory are saved now"), 1);
    EXPECT_EQ(OpenOk(file)->GetFloat("Currency"), 50) << "written with the next commit";

    lockOut(other);
    store->SetString("levels", "A,B");
    release(other);
    EXPECT_TRUE(store->unsaved());
  }
  auto store = OpenOk(file);
  EXPECT_EQ(store->GetString("levels"), "A,B") << "written at close";
  EXPECT_EQ(store->GetInt("level"), 2);
  EXPECT_EQ(store->GetFloat("Currency"), 50);
}

fs::path LogBeside(const fs::path& file) {
  return file.string() + "-wal";
}

// Opens `file`, which must open without a word when `warning` is empty, else with one warning
// that holds it; the log it set aside then lies at `file`-wal.set-aside.
std::unique_ptr<SqliteSettingsStore> OpenWarned(const fs::path& file, const std::string& warning) {
  LogCapture log;
  auto store = OpenOk(file);
  if (warning.empty()) {
    EXPECT_TRUE(log.entries().empty()) << log.entries()[0].message;
  } else {
    EXPECT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.Count(warning), 1) << (log.entries().empty() ? "" : log.entries()[0].message);
  }
  return store;
}

// A log that was not written on the file beside it is never applied: the log of a store the
// player moved away (as the damage message advises), an older log of the same store, and another
// profile's log. Each is moved aside, byte for byte, with one warning, and the next start is
// quiet.
TEST(SqliteSettingsStore, ALogThatDoesNotBelongToItsFileIsSetAsideAndNeverApplied) {
  struct Case {
    const char* name;
    // Makes the file and the stray log; returns the level the file holds (0 for none).
    int (*make)(const fs::path& file, const fs::path& folder);
    const char* warning;
  };
  const Case cases[] = {
      {"TheLogOfAStoreMovedAway",
       [](const fs::path& file, const fs::path&) {
         OpenOk(file)->SetInt("level", 7);
         DieAfter(file, [](SettingsStore& store) { store.SetInt("level", 8); });
         fs::rename(file, file.string() + ".damaged");
         return 0;
       },
       "settings.db-wal "},
      {"AnOlderLogOfTheSameStore",
       [](const fs::path& file, const fs::path& folder) {
         OpenOk(file)->SetInt("level", 1);
         DieAfter(file, [](SettingsStore& store) { store.SetInt("level", 10); });
         fs::copy_file(LogBeside(file), folder / "stale");
         OpenOk(file)->SetInt("level", 12);
         fs::copy_file(folder / "stale", LogBeside(file));
         return 12;
       },
       "is older than the file"},
      {"AnotherProfilesLog",
       [](const fs::path& file, const fs::path& folder) {
         const fs::path other = folder / "other/settings.db";
         OpenOk(other)->SetInt("level", 40);
         DieAfter(other, [](SettingsStore& store) { store.SetInt("level", 41); });
         OpenOk(file)->SetInt("level", 4);
         fs::copy_file(LogBeside(other), LogBeside(file));
         return 4;
       },
       "belongs to another store"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    const fs::path file = folder / "profile/settings.db";
    const int level = c.make(file, folder.path());
    const std::string stray = test::ReadBytes(LogBeside(file));
    ASSERT_FALSE(stray.empty());
    {
      auto store = OpenWarned(file, c.warning);
      ASSERT_TRUE(store);
      EXPECT_EQ(store->GetInt("level", 0), level);
      store->SetInt("after", 1);
    }
    EXPECT_EQ(test::ReadBytes(LogBeside(file).string() + ".set-aside"), stray);
    auto store = OpenWarned(file, "");
    EXPECT_EQ(store->GetInt("level", 0), level);
    EXPECT_EQ(store->GetInt("after"), 1);
  }
}

// Copies a file and its log to `folder` and reads the copy with SQLite alone: what SQLite makes of
// the pair, and whether it calls it intact.
std::string SqliteReads(const fs::path& file, const fs::path& folder, const char* key) {
  fs::create_directories(folder);
  fs::copy_file(file, folder / "settings.db");
  fs::copy_file(LogBeside(file), folder / "settings.db-wal");
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2((folder / "settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    const std::string sql = std::string("SELECT count(*) FROM settings WHERE key = '") + key + "'";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      out += " " + std::to_string(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

// A file and log that SQLite reads as intact are not called damaged, though the file alone is
// not: its first page is zeros, or its last page is cut, and the log holds the newer copies.
TEST(SqliteSettingsStore, AFilePairedWithALogThatHoldsWhatItLacksIsNotDamaged) {
  struct Case {
    const char* name;
    void (*spoil)(const fs::path& file);
  };
  const Case cases[] = {
      {"FirstPageZeroed",
       [](const fs::path& file) {
         std::string bytes = test::ReadBytes(file);
         std::fill(bytes.begin(), bytes.begin() + 100, '\0');
         test::WriteBytes(file, bytes);
       }},
      {"LastPageCutInTheMiddle",
       [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) - 2048); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    const fs::path file = folder / "settings.db";
    CutShort(file, 0);
    DieAfter(file, [](SettingsStore& store) {
      for (int i = 0; i < 60; ++i) store.SetString("key" + std::to_string(i), std::string(150, 'w'));
      store.SetInt("level", 9);
    });
    c.spoil(file);
    ASSERT_EQ(SqliteReads(file, folder / "copy", "level"), "ok 1");
    auto store = OpenWarned(file, "");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("level"), 9);
    EXPECT_EQ(store->GetString("key59"), std::string(150, 'w'));
    EXPECT_EQ(store->GetFloat("Currency"), 1234.567f);
  }
}

// Each open failure names its own cause and what to do about it, and is never called damaged:
// a folder or a link to nothing where the log or the store itself should be, a full disk.
TEST(SqliteSettingsStore, EachOpenFailureNamesItsCause) {
  using E = SqliteSettingsStore::OpenError;
  struct Case {
    const char* name;
    void (*make)(const fs::path& file);
    E error;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {"LogIsAFolder",
       [](const fs::path& file) { fs::create_directory(LogBeside(file)); },
       E::CannotOpen,
       {"settings.db-wal, where the store keeps its log, is a folder", "Move the folder"}},
      {"LogIsALinkToNothing",
       [](const fs::path& file) {
         fs::create_symlink(file.parent_path() / "gone/log", LogBeside(file));
       },
       E::CannotOpen,
       {"is a link to", "which does not exist", "Remove the link"}},
      {"StoreIsAFolder",
       [](const fs::path& file) {
         fs::remove(file);
         fs::create_directory(file);
       },
       E::CannotOpen,
       {"it is a folder, not a file"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    const fs::path file = folder / "settings.db";
    OpenOk(file)->SetInt("level", 3);
    c.make(file);
    auto opened = SqliteSettingsStore::Open(file);
    EXPECT_EQ(opened.error, c.error) << opened.message;
    for (const std::string& part : c.says)
      EXPECT_NE(opened.message.find(part), std::string::npos) << opened.message;
    EXPECT_EQ(opened.message.find("damaged"), std::string::npos) << opened.message;
    EXPECT_EQ(opened.message.find("writable"), std::string::npos) << opened.message;
    EXPECT_FALSE(fs::exists(folder / "gone")) << "nothing is made through a link";
  }

  // A disk that takes no more bytes: the store is read, and the message says why it is not saved.
  test::TempFolder folder;
  const fs::path file = folder / "settings.db";
  OpenOk(file)->SetInt("level", 3);
  const std::string said = test::RunInChild([&file] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &none);
    auto opened = SqliteSettingsStore::Open(file);
    return std::to_string(static_cast<int>(opened.error)) + " " +
           std::to_string(opened.store ? opened.store->GetInt("level") : -1) + " " + opened.message;
  });
  EXPECT_EQ(said.substr(0, 4), std::to_string(static_cast<int>(E::ReadOnly)) + " 3 ") << said;
  EXPECT_NE(said.find("The disk is full"), std::string::npos) << said;
  EXPECT_EQ(said.find("writable"), std::string::npos) << said;
}

// A first start stopped while it made the store leaves its temporary store and logs; the next
// start removes them, and only them: names of that exact form whose maker is gone.
TEST(SqliteSettingsStore, TheNextStartRemovesWhatAStoppedFirstStartLeft) {
  test::TempFolder folder;
  const fs::path file = folder / "settings.db";
  const pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string dead = "settings.db." + std::to_string(gone);
  const std::vector<std::string> left = {dead + ".0.0badf00d.new", dead + ".0.0badf00d.new-wal",
                                         dead + ".0.0badf00d.new-shm",
                                         dead + ".3.deadbeef.new-journal"};
  const std::vector<std::string> kept = {
      "settings.db." + std::to_string(::getppid()) + ".0.12345678.new",  // its maker runs
      dead + ".1.abcdef01.new",                                         // locked: being made
      dead + ".0.0badf00d.new.old",
      dead + ".0.0badf0.new",
      "settings.db.12.new",
      "settings.db.backup",
      "other.db." + std::to_string(gone) + ".0.0badf00d.new"};
  for (const auto& name : left) test::WriteBytes(folder / name, "x");
  for (const auto& name : kept) test::WriteBytes(folder / name, "x");
  const int locked = ::open((folder / kept[1]).c_str(), O_RDONLY);
  ASSERT_EQ(::flock(locked, LOCK_EX), 0);

  OpenOk(file)->SetInt("level", 1);
  ::close(locked);
  std::vector<std::string> expected = kept;
  expected.push_back("settings.db");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(NamesIn(folder.path()), expected);
}

// The count of commits the store's record holds, read with SQLite directly.
std::int64_t CommitsOf(const fs::path& file) {
  sqlite3* db = nullptr;
  std::int64_t commits = -1;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT commits FROM store", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    commits = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return commits;
}

// Writing what is stored already (the money counter does on every scene load) costs no commit;
// a float of other bits (-0 for 0) is another value.
TEST(SqliteSettingsStore, AWriteOfTheStoredValueCommitsNothing) {
  test::TempFolder folder;
  const fs::path file = folder / "settings.db";
  auto store = OpenOk(file);
  store->SetFloat("Currency", 0.0f);
  const std::int64_t commits = CommitsOf(file);
  store->SetFloat("Currency", 0.0f);
  EXPECT_EQ(CommitsOf(file), commits);
  store->SetFloat("Currency", -0.0f);
  store->SetInt("Currency", 0);
  EXPECT_EQ(CommitsOf(file), commits + 2);
}

}  // namespace
}  // namespace sr
