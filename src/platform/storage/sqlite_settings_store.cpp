#include "platform/storage/sqlite_settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>
#include <vector>

#include "platform/core/log.h"

namespace sr {

namespace {

namespace fs = std::filesystem;

// Marks our files among SQLite databases: a database with any other schema lacks it.
constexpr std::int32_t kApplicationId = 0x53705231;
constexpr int kSchemaVersion = 1;

// The value column has no declared type, so SQLite keeps what was bound: ints and float bit
// patterns as INTEGER (a float survives bit for bit, NaN payloads and -0 included), strings as
// TEXT.
constexpr const char* kCreateSql =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "PRAGMA application_id=1399870001;"
    "PRAGMA user_version=1;"
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
    " WITHOUT ROWID;";
static_assert(kApplicationId == 1399870001);

// std::bit_cast, which emscripten's standard library lacks.
template <class To, class From>
To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

enum ValueType : int { kInt = 0, kFloat = 1, kString = 2 };

constexpr int kBusyTimeoutMs = 2000;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

std::string ErrorOf(sqlite3* db, int rc) {
  return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Opens `file` with `flags`; on failure returns null and sets `error`.
Db OpenDb(const fs::path& file, int flags, std::string& error) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) {
    error = ErrorOf(raw, rc);
    return nullptr;
  }
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  return db;
}

Statement PrepareSql(sqlite3* db, const char* sql, std::string& error) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return nullptr;
  }
  return Statement(raw);
}

// The single integer a pragma query answers, or false with `error` set.
bool QueryInt(sqlite3* db, const char* sql, std::int64_t& out, std::string& error) {
  Statement st = PrepareSql(db, sql, error);
  if (!st) return false;
  if (sqlite3_step(st.get()) != SQLITE_ROW) {
    error = sqlite3_errmsg(db);
    return false;
  }
  out = sqlite3_column_int64(st.get(), 0);
  return true;
}

std::string_view ColumnText(sqlite3_stmt* st, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  if (!text) return {};
  return {text, static_cast<std::size_t>(sqlite3_column_bytes(st, column))};
}

// A default-constructed string_view has a null data pointer, which SQLite would bind as NULL.
const char* TextPointer(std::string_view s) {
  return s.data() ? s.data() : "";
}

// Makes a rename in `folder` survive a power cut.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::uint32_t BigEndian(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
  return v;
}

// A name in `file`'s folder that no other process picks: our process id and fresh random bits.
fs::path UniqueTempName(const fs::path& file) {
  static std::atomic<unsigned> counter{0};
  std::random_device entropy;
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".%ld.%u.%08x.new", static_cast<long>(::getpid()), counter++,
                entropy());
  fs::path temp = file;
  temp += suffix;
  return temp;
}

// Moves `from` to `to` only if `to` does not exist; false with errno EEXIST when it does.
bool MoveIntoFreePlace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
#endif
  // Without the no-replace move, a second name fails just the same when the place is taken.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  // A file system without links (the browser's) has no second process: a checked move is enough.
  if (::access(to.c_str(), F_OK) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// Builds an empty store under a name of its own and moves it into place if the place is still
// free, so a crash never leaves a half-made file that the next start would take for a damaged
// one, and two first starts at once never touch each other's files. `created` is false when
// another process made the store first (which is fine).
std::string CreateFresh(const fs::path& file, bool& created) {
  created = false;
  std::error_code ec;
  const fs::path folder = file.parent_path();
  if (!folder.empty()) {
    fs::create_directories(folder, ec);
    if (ec) return "could not create folder " + folder.string() + ": " + ec.message();
  }
  const fs::path temp = UniqueTempName(file);
  const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return "could not create " + temp.string() + ": " + std::strerror(errno);
  ::close(fd);
  // Only files this call made are removed: the temporary store and the logs SQLite made for it.
  auto removeTemp = [&temp] {
    for (const char* suffix : {"-wal", "-shm", "-journal", ""}) {
      fs::path made = temp;
      made += suffix;
      ::unlink(made.c_str());
    }
  };
  std::string error;
  {
    Db db = OpenDb(temp, SQLITE_OPEN_READWRITE, error);
    char* message = nullptr;
    if (db && sqlite3_exec(db.get(), kCreateSql, nullptr, nullptr, &message) != SQLITE_OK) {
      error = message ? message : "unknown error";
      sqlite3_free(message);
      db.reset();
    }
    // Closing the last connection checkpoints the log into the file and removes it.
    if (db && sqlite3_close(db.release()) != SQLITE_OK) error = "it could not be closed";
    if (!error.empty()) {
      removeTemp();
      return "could not set up " + temp.string() + ": " + error;
    }
  }
  if (!MoveIntoFreePlace(temp, file)) {
    const int why = errno;
    removeTemp();
    if (why == EEXIST) return {};
    return "could not move " + temp.string() + " into place: " + std::strerror(why);
  }
  SyncFolder(folder);
  created = true;
  return {};
}

// Gives the log of `db` (open, in write-ahead mode) the length it keeps in steady use, in zeros
// written and synced once, so that commits overwrite bytes the log already has: syncing a file
// whose length changed also commits the file system's own journal, which doubles a commit's cost.
// SQLite reads zeros as no frames (every frame is checked by salt and checksum). Only bytes past
// the log's end are written, under the write lock, so no frame any connection wrote or reads is
// touched. Best effort: a log left short only makes the first commits of a run slower.
void SizeLog(sqlite3* db) {
  std::string error;
  std::int64_t pageSize = 0;
  if (!QueryInt(db, "PRAGMA page_size", pageSize, error) || pageSize <= 0) return;
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
  sqlite3_file* log = nullptr;
  sqlite3_int64 size = 0;
  // The header, and frames for a checkpoint's worth of commits and a few pages over.
  const sqlite3_int64 steady = 32 + (SqliteSettingsStore::kCheckpointFrames + 8) * (pageSize + 24);
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log &&
      log->pMethods && log->pMethods->xFileSize(log, &size) == SQLITE_OK && size < steady) {
    // In pieces no larger than a page can be: SQLite's own writes never are.
    const std::vector<char> zeros(65536);
    int rc = SQLITE_OK;
    for (; rc == SQLITE_OK && size < steady; size += static_cast<sqlite3_int64>(zeros.size())) {
      const auto piece = static_cast<int>(std::min<sqlite3_int64>(steady - size, 65536));
      rc = log->pMethods->xWrite(log, zeros.data(), piece, size);
    }
    if (rc == SQLITE_OK) log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
  }
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Damaged (the bytes are wrong) or cannot-open (they may be fine, this run cannot reach them).
SqliteSettingsStore::OpenError ClassOf(int extendedCode) {
  using E = SqliteSettingsStore::OpenError;
  switch (extendedCode & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_MISMATCH:
      return E::Damaged;
    case SQLITE_IOERR:
      return extendedCode == SQLITE_IOERR_READ || extendedCode == SQLITE_IOERR_SHORT_READ
                 ? E::Damaged
                 : E::CannotOpen;
    default:
      return E::CannotOpen;
  }
}

// A 32-bit word of the log, in the byte order its magic number names.
std::uint32_t LogWord(const unsigned char* p, bool bigEndian) {
  return bigEndian ? BigEndian(p, 4)
                   : std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                         std::uint32_t{p[3]} << 24;
}

// SQLite's running checksum of the log, carried on over `bytes` (a multiple of 8) from `sum`.
void ChainLogChecksum(const unsigned char* p, std::size_t bytes, bool bigEndian,
                      std::uint32_t sum[2]) {
  for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
    sum[0] += LogWord(p + i, bigEndian) + sum[1];
    sum[1] += LogWord(p + i + 4, bigEndian) + sum[0];
  }
}

// What the log beside a file holds that SQLite would read: frames count while their salts match
// the header's and SQLite's running checksum holds, and only up to the last one that ends a
// transaction. A killed run leaves such a log, whose pages may be newer than the file's own or
// missing from it; a log of zeros (as this store sizes it) or of frames from an earlier round
// holds no commit, however long it is.
struct LogContents {
  std::uint32_t pageSize = 0;
  std::uint32_t pages = 0;          // pages the database has after the last commit; 0: no commit
  std::vector<std::uint32_t> held;  // pages the commits wrote, sorted, each once
  [[nodiscard]] bool committed() const { return pages != 0; }
};

LogContents ReadLog(const fs::path& file) {
  LogContents log;
  fs::path wal = file;
  wal += "-wal";
  const int fd = ::open(wal.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return log;
  constexpr std::uint32_t kMagic = 0x377f0682, kVersion = 3007000;
  constexpr std::size_t kHeaderBytes = 32, kFrameHeaderBytes = 24;
  unsigned char header[kHeaderBytes];
  if (::pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header)) {
    const std::uint32_t magic = BigEndian(header, 4);
    const bool bigEndian = (magic & 1) != 0;
    const std::uint32_t pageSize = BigEndian(header + 8, 4);
    std::uint32_t sum[2] = {0, 0};
    ChainLogChecksum(header, 24, bigEndian, sum);
    const bool valid = (magic & ~1u) == kMagic && BigEndian(header + 4, 4) == kVersion &&
                       pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0 &&
                       sum[0] == BigEndian(header + 24, 4) && sum[1] == BigEndian(header + 28, 4);
    std::vector<unsigned char> frame(valid ? kFrameHeaderBytes + pageSize : 0);
    std::vector<std::uint32_t> written;  // pages of the frames since the last commit
    for (off_t at = kHeaderBytes; valid; at += static_cast<off_t>(frame.size())) {
      if (::pread(fd, frame.data(), frame.size(), at) != static_cast<ssize_t>(frame.size())) break;
      const std::uint32_t page = BigEndian(frame.data(), 4);
      if (page == 0 || std::memcmp(frame.data() + 8, header + 16, 8) != 0) break;
      ChainLogChecksum(frame.data(), 8, bigEndian, sum);
      ChainLogChecksum(frame.data() + kFrameHeaderBytes, pageSize, bigEndian, sum);
      if (sum[0] != BigEndian(frame.data() + 16, 4) || sum[1] != BigEndian(frame.data() + 20, 4))
        break;
      written.push_back(page);
      // A commit frame carries the database's page count after it.
      if (const std::uint32_t pages = BigEndian(frame.data() + 4, 4); pages != 0) {
        log.pageSize = pageSize;
        log.pages = pages;
        log.held.insert(log.held.end(), written.begin(), written.end());
        written.clear();
      }
    }
  }
  ::close(fd);
  std::sort(log.held.begin(), log.held.end());
  log.held.erase(std::unique(log.held.begin(), log.held.end()), log.held.end());
  return log;
}

using Problem = SqliteSettingsStore::Problem;

// Damage SQLite itself reads past without a word: a file whose length is not a whole number of
// pages, or that lacks pages the database has (as its header counts them, or the last commit in
// its log) and the log does not hold either.
Problem CheckLength(const fs::path& file) {
  using E = SqliteSettingsStore::OpenError;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {E::CannotOpen, std::string("it cannot be read: ") + std::strerror(errno)};
  unsigned char header[100];
  struct stat info {};
  const bool statted = ::fstat(fd, &info) == 0;
  const ssize_t got = statted ? ::pread(fd, header, sizeof header, 0) : -1;
  const int why = errno;
  ::close(fd);
  if (got < 0) return {E::Damaged, std::string("reading it fails: ") + std::strerror(why)};
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size == 0) return {E::Damaged, "it is empty"};
  if (got < static_cast<ssize_t>(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0)
    return {E::Damaged, "it is not an SQLite database"};
  std::uint32_t pageSize = BigEndian(header + 16, 2);
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
    return {E::Damaged, "its header gives an impossible page size"};
  if (size % pageSize != 0)
    return {E::Damaged, "it is cut short: " + std::to_string(size) +
                            " bytes are not a whole number of " + std::to_string(pageSize) +
                            "-byte pages"};
  // SQLite trusts the header's count only while the change counter matches the one beside it.
  const std::uint32_t changes = BigEndian(header + 24, 4);
  std::uint64_t pages = changes == BigEndian(header + 92, 4) ? BigEndian(header + 28, 4) : 0;
  const LogContents log = ReadLog(file);
  const bool logCounts = log.committed() && log.pageSize == pageSize;
  if (logCounts) pages = log.pages;
  const std::uint64_t inFile = size / pageSize;
  if (pages > inFile) {
    std::uint64_t heldPast = 0;
    if (logCounts) {
      const auto past = std::upper_bound(log.held.begin(), log.held.end(), inFile);
      heldPast = static_cast<std::uint64_t>(std::upper_bound(past, log.held.end(), pages) - past);
    }
    if (heldPast < pages - inFile)
      return {E::Damaged, "it is cut short: " + std::to_string(size) + " of the " +
                              std::to_string(pages * pageSize) + " bytes its " +
                              (logCounts ? "log" : "header") + " counts"};
  }
  return {};
}

Problem SqliteProblem(sqlite3* db, int rc) {
  const int code = db ? sqlite3_extended_errcode(db) : rc;
  return {ClassOf(code), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

// "file:" URI of `file` opened as immutable: read without locks or shared memory, for a store on
// a folder or medium where SQLite cannot make its lock and log files.
std::string ImmutableUri(const fs::path& file) {
  std::string uri = "file:";
  for (const unsigned char c : fs::absolute(file).string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

SqliteSettingsStore::OpenResult SqliteSettingsStore::Open(const fs::path& file) {
  OpenResult result;
  const std::string name = "settings file " + file.string();
  auto fail = [&](OpenError kind, const std::string& why) {
    result.error = kind;
    result.store.reset();
    if (kind == OpenError::Damaged)
      result.message = name + " is damaged or not a settings store (" + why +
                       "); it was left untouched. Progress is not saved this run: move the file "
                       "away (or restore a copy) to play on a fresh store";
    else
      result.message = name + " cannot be opened (" + why +
                       "); it was left untouched and progress is not saved this run. Check the "
                       "file's permissions, free disk space and other programs using it";
    return std::move(result);
  };

  std::error_code ec;
  const fs::file_status link = fs::symlink_status(file, ec);
  if (fs::is_symlink(link) && !fs::exists(file, ec)) {
    std::error_code readError;
    const fs::path target = fs::read_symlink(file, readError);
    return fail(OpenError::CannotOpen,
                "it is a link to " + target.string() + ", which does not exist");
  }
  const fs::file_status status = fs::status(file, ec);
  if (status.type() == fs::file_type::not_found) {
    bool created = false;
    if (std::string error = CreateFresh(file, created); !error.empty())
      return fail(OpenError::CannotOpen, "it could not be created: " + error);
  } else if (ec) {
    return fail(OpenError::CannotOpen, "it could not be looked at: " + ec.message());
  } else if (status.type() != fs::file_type::regular) {
    return fail(OpenError::Damaged, "it is not a regular file");
  }

  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(file));
  const Problem loaded = store->LoadChecked();
  if (loaded && loaded.kind != OpenError::ReadOnly) return fail(loaded.kind, loaded.text);
  std::string readOnly = loaded ? loaded.text : store->OpenForWriting();
  result.store = std::move(store);
  if (!readOnly.empty()) {
    result.error = OpenError::ReadOnly;
    result.message = name + " cannot be written (" + readOnly +
                     "): playing from the stored progress, but nothing is saved this run. Make "
                     "the file and its folder writable to save";
  }
  return result;
}

SqliteSettingsStore::Problem SqliteSettingsStore::LoadChecked() {
  if (Problem length = CheckLength(file_)) return length;
  // Read-only, so that nothing SQLite might do on open (recovery, "repair") touches a bad file.
  std::string error;
  Db db = OpenDb(file_, SQLITE_OPEN_READONLY, error);
  Problem problem;
  int code = SQLITE_OK;
  auto check = [&](int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE && !problem) {
      problem = SqliteProblem(db.get(), rc);
      code = sqlite3_extended_errcode(db.get());
    }
    return !problem;
  };
  if (!db) return {OpenError::CannotOpen, error};
  {
    sqlite3_stmt* raw = nullptr;
    if (check(sqlite3_prepare_v2(db.get(), "PRAGMA quick_check", -1, &raw, nullptr))) {
      Statement st(raw);
      if (check(sqlite3_step(st.get())) && ColumnText(st.get(), 0) != "ok")
        return {OpenError::Damaged, "integrity check: " + std::string(ColumnText(st.get(), 0))};
    }
  }
  Problem immutable;
  // Not for a lock (busy): the other program may be writing.
  const bool noSharedMemory = (code & 0xff) == SQLITE_CANTOPEN ||
                              (code & 0xff) == SQLITE_READONLY || code == SQLITE_IOERR_SHMOPEN ||
                              code == SQLITE_IOERR_SHMSIZE;
  if (problem && noSharedMemory && ::access(file_.c_str(), R_OK) == 0) {
    // A read-only folder or medium: SQLite cannot make the shared-memory file a reader of a
    // logged store needs, so the file is read as it stands, without locks.
    db = OpenDb(ImmutableUri(file_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, error);
    if (!db) return problem;
    immutable = {
        OpenError::ReadOnly,
        "no lock files can be made beside it: " + problem.text +
            (ReadLog(file_).committed() ? "; its latest changes, still in its log, are not read"
                                        : "")};
    problem = {};
    sqlite3_stmt* raw = nullptr;
    if (check(sqlite3_prepare_v2(db.get(), "PRAGMA quick_check", -1, &raw, nullptr))) {
      Statement st(raw);
      if (check(sqlite3_step(st.get())) && ColumnText(st.get(), 0) != "ok")
        return {OpenError::Damaged, "integrity check: " + std::string(ColumnText(st.get(), 0))};
    }
  }
  if (problem) return problem;

  std::int64_t applicationId = 0;
  std::int64_t version = 0;
  if (!QueryInt(db.get(), "PRAGMA application_id", applicationId, error))
    return SqliteProblem(db.get(), SQLITE_ERROR);
  if (applicationId != kApplicationId)
    return {OpenError::Damaged, "it lacks the settings store marker"};
  if (!QueryInt(db.get(), "PRAGMA user_version", version, error))
    return SqliteProblem(db.get(), SQLITE_ERROR);
  if (version != kSchemaVersion)
    return {OpenError::Damaged, "unknown store version " + std::to_string(version)};

  Statement rows = PrepareSql(db.get(), "SELECT key, type, value FROM settings", error);
  if (!rows) return SqliteProblem(db.get(), SQLITE_ERROR);
  std::vector<std::string> bad;
  std::size_t count = 0;
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = rows.get();
    if (++count > kMaxRows) {
      LogWarning("settings file " + file_.string() + " holds more than " +
                 std::to_string(kMaxRows) + " rows; the rest are ignored");
      break;
    }
    const bool textKey = sqlite3_column_type(row, 0) == SQLITE_TEXT;
    const std::string_view key = textKey ? ColumnText(row, 0) : std::string_view();
    const int valueType = sqlite3_column_type(row, 2);
    const bool integerValue = valueType == SQLITE_INTEGER;
    const std::int64_t number = integerValue ? sqlite3_column_int64(row, 2) : 0;
    const std::int64_t type =
        sqlite3_column_type(row, 1) == SQLITE_INTEGER ? sqlite3_column_int64(row, 1) : -1;
    if (!textKey || key.size() > kMaxTextBytes) {
      bad.emplace_back("a row whose key is not a short text");
    } else if (type == kInt && integerValue && number >= INT32_MIN && number <= INT32_MAX) {
      cache_.Set(key, Value(static_cast<std::int32_t>(number)));
    } else if (type == kFloat && integerValue && number >= 0 && number <= UINT32_MAX) {
      cache_.Set(key, Value(BitCast<float>(static_cast<std::uint32_t>(number))));
    } else if (type == kString && valueType == SQLITE_TEXT &&
               static_cast<std::size_t>(sqlite3_column_bytes(row, 2)) <= kMaxTextBytes) {
      cache_.Set(key, Value(std::string(ColumnText(row, 2))));
    } else {
      bad.push_back("\"" + std::string(key.substr(0, 200)) + "\"");
    }
  }
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return SqliteProblem(db.get(), rc);
  // One bad row loses its own value only.
  if (!bad.empty()) {
    std::string keys;
    for (std::size_t i = 0; i < bad.size() && i < 5; ++i) keys += (i ? ", " : "") + bad[i];
    if (bad.size() > 5) keys += " and " + std::to_string(bad.size() - 5) + " more";
    LogWarning("settings file " + file_.string() + ": the row" + (bad.size() > 1 ? "s" : "") +
               " of " + keys + " hold" + (bad.size() > 1 ? "" : "s") + " no valid value and " +
               (bad.size() > 1 ? "are" : "is") + " left out; the other values are read");
  }
  return immutable;
}

std::string SqliteSettingsStore::OpenForWriting() {
  std::string error;
  Db db = OpenDb(file_, SQLITE_OPEN_READWRITE, error);
  if (!db) return error;
  if (sqlite3_db_readonly(db.get(), "main") != 0) return "the file is write-protected";
  {
    Statement mode = PrepareSql(db.get(), "PRAGMA journal_mode=WAL", error);
    if (!mode) return error;
    if (sqlite3_step(mode.get()) != SQLITE_ROW || ColumnText(mode.get(), 0) != "wal")
      return "could not switch to write-ahead logging: " + std::string(sqlite3_errmsg(db.get()));
  }
  // FULL syncs the log on every commit: a write has reached the disk when the call returns.
  if (sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
    return sqlite3_errmsg(db.get());
  // A checkpoint every few commits copies the log into the file; the commit after it starts the
  // log again from its beginning, so the log keeps one length for as long as the store is open.
  if (sqlite3_wal_autocheckpoint(db.get(), kCheckpointFrames) != SQLITE_OK)
    return sqlite3_errmsg(db.get());
  SizeLog(db.get());

  Statement upsert = PrepareSql(db.get(),
                                "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3)"
                                " ON CONFLICT(key) DO UPDATE SET type = excluded.type,"
                                " value = excluded.value",
                                error);
  Statement remove =
      upsert ? PrepareSql(db.get(), "DELETE FROM settings WHERE key = ?1", error) : nullptr;
  Statement removeAll = remove ? PrepareSql(db.get(), "DELETE FROM settings", error) : nullptr;
  if (!removeAll) return error;

  upsert_ = upsert.release();
  delete_ = remove.release();
  deleteAll_ = removeAll.release();
  db_ = db.release();
  return {};
}

SqliteSettingsStore::~SqliteSettingsStore() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_);
  sqlite3_finalize(deleteAll_);
  sqlite3_close_v2(db_);
}

void SqliteSettingsStore::Set(std::string_view key, Value value) {
  if (readOnly()) {
    cache_.Set(key, std::move(value));
    return;
  }
  int rc =
      sqlite3_bind_text64(upsert_, 1, TextPointer(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kInt);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 3, *i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kFloat);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert_, 3, BitCast<std::uint32_t>(*f));
  } else {
    const std::string& s = std::get<std::string>(value);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kString);
    if (rc == SQLITE_OK)
      rc = sqlite3_bind_text64(upsert_, 3, s.c_str(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  NoteWrite(Run(upsert_, rc), "save", &key);
  cache_.Set(key, std::move(value));
}

void SqliteSettingsStore::DeleteKey(std::string_view key) {
  if (readOnly()) {
    cache_.DeleteKey(key);
    return;
  }
  const int rc =
      sqlite3_bind_text64(delete_, 1, TextPointer(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  NoteWrite(Run(delete_, rc), "delete", &key);
  cache_.DeleteKey(key);
}

void SqliteSettingsStore::DeleteAll() {
  if (readOnly()) {
    cache_.DeleteAll();
    return;
  }
  NoteWrite(Run(deleteAll_, SQLITE_OK), "clear the store", nullptr);
  cache_.DeleteAll();
}

std::string SqliteSettingsStore::Run(sqlite3_stmt* statement, int bindResult) {
  std::string error;
  if (bindResult != SQLITE_OK) {
    error = sqlite3_errstr(bindResult);
  } else if (sqlite3_step(statement) != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return error;
}

void SqliteSettingsStore::NoteWrite(const std::string& error, const char* action,
                                    const std::string_view* key) {
  if (error.empty()) {
    failing_ = false;
    return;
  }
  // One message per run of failures, not one per write.
  if (!failing_) {
    std::string subject = key ? " \"" + std::string(*key) + "\"" : std::string();
    LogError("settings file " + file_.string() + ": could not " + action + subject + " (" + error +
             "); changes are kept in memory only until a write succeeds");
  }
  failing_ = true;
}

}  // namespace sr
