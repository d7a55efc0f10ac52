#include "platform/storage/sqlite_settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <optional>
#include <string_view>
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

// The store's own record of its commits, one row: a number drawn when the store is made and the
// count of commits since, raised by every commit. A log whose commits carry another number, or a
// lower count than the file holds, was not written on this file and is never applied. Stores
// made before the record have it added when they are next opened for writing.
constexpr const char* kRecordSql =
    "CREATE TABLE IF NOT EXISTS store(id INTEGER NOT NULL, commits INTEGER NOT NULL);";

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

// What a temporary store's name holds after the store's own: ".PID.N.RANDOM.new", the random
// part eight hex digits.
constexpr const char* kTempEnd = ".new";

// A name in `file`'s folder that no other process picks: our process id and fresh random bits.
fs::path UniqueTempName(const fs::path& file) {
  static std::atomic<unsigned> counter{0};
  std::random_device entropy;
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".%ld.%u.%08x%s", static_cast<long>(::getpid()), counter++,
                entropy(), kTempEnd);
  fs::path temp = file;
  temp += suffix;
  return temp;
}

bool AllDigits(std::string_view s, std::size_t least, std::size_t most, bool hex) {
  if (s.size() < least || s.size() > most) return false;
  for (const char c : s)
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
      return false;
  return true;
}

// The process id in `name` when it is one of `store`'s temporary names (UniqueTempName), with
// `base` set to the temporary store's own name (without a log's "-wal", "-shm" or "-journal").
std::optional<long> TempOwner(std::string_view name, std::string_view store, std::string& base) {
  if (name.size() <= store.size() + 1 || name.substr(0, store.size()) != store ||
      name[store.size()] != '.')
    return std::nullopt;
  std::string_view rest = name.substr(store.size() + 1);
  std::string_view companion;
  for (const std::string_view suffix : {"-wal", "-shm", "-journal"})
    if (rest.size() > suffix.size() && rest.substr(rest.size() - suffix.size()) == suffix) {
      companion = suffix;
      rest.remove_suffix(suffix.size());
      break;
    }
  const std::string_view end = kTempEnd;
  if (rest.size() <= end.size() || rest.substr(rest.size() - end.size()) != end) return std::nullopt;
  rest.remove_suffix(end.size());
  const std::size_t first = rest.find('.');
  const std::size_t second = first == std::string_view::npos ? first : rest.find('.', first + 1);
  if (second == std::string_view::npos || !AllDigits(rest.substr(0, first), 1, 10, false) ||
      !AllDigits(rest.substr(first + 1, second - first - 1), 1, 10, false) ||
      !AllDigits(rest.substr(second + 1), 8, 8, true))
    return std::nullopt;
  base = std::string(name.substr(0, name.size() - companion.size()));
  return std::stol(std::string(rest.substr(0, first)));
}

// Removes the temporary stores (and their logs) that a start stopped while creating `file` left
// in its folder: only names UniqueTempName makes, and only once no running process makes them
// (the maker holds a lock on the temporary store while it works, and its process is gone).
void RemoveLeftoverTemporaries(const fs::path& file) {
  std::error_code ec;
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  const std::string store = file.filename().string();
  std::vector<std::pair<std::string, std::vector<fs::path>>> found;  // base name, its files
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string base;
    const std::string name = it->path().filename().string();
    const std::optional<long> pid = TempOwner(name, store, base);
    if (!pid || *pid == static_cast<long>(::getpid())) continue;
    // A process of that id still running may be the maker: its files stay until a later start.
    if (::kill(static_cast<pid_t>(*pid), 0) == 0 || errno == EPERM) continue;
    auto group = std::find_if(found.begin(), found.end(), [&](const auto& g) { return g.first == base; });
    if (group == found.end()) group = found.insert(found.end(), {base, {}});
    group->second.push_back(it->path());
  }
  for (auto& [base, files] : found) {
    const fs::path made = folder / base;
    const int fd = ::open(made.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      continue;
    }
    // The logs first, the store last, as the maker removes them.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
      return a.string().size() > b.string().size();
    });
    for (const fs::path& f : files) ::unlink(f.c_str());
    if (fd >= 0) ::close(fd);
  }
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

// A number no other store draws, for the store's record.
std::int64_t FreshStoreId() {
  std::random_device entropy;
  const std::uint64_t bits = static_cast<std::uint64_t>(entropy()) << 32 | entropy();
  return static_cast<std::int64_t>(bits >> 2) + 1;
}

// What the player can do about a store that cannot be opened or written, from SQLite's error
// code and the system's error number behind it.
std::string Remedy(int code, int osError) {
  if ((code & 0xff) == SQLITE_FULL || osError == ENOSPC || osError == EDQUOT ||
      osError == EFBIG || code == SQLITE_IOERR_SHMSIZE)
    return "The disk is full: free some space to save";
  if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
    return "Another program is using it: close that program to save";
  if ((code & 0xff) == SQLITE_READONLY || (code & 0xff) == SQLITE_PERM || osError == EACCES ||
      osError == EPERM || osError == EROFS)
    return "Make the file and its folder writable to save";
  return {};
}

// Builds an empty store under a name of its own and moves it into place if the place is still
// free, so a crash never leaves a half-made file that the next start would take for a damaged
// one, and two first starts at once never touch each other's files. `created` is false when
// another process made the store first (which is fine). The temporary store is locked while it
// is made, so that another start knows it is not left over.
SqliteSettingsStore::Problem CreateFresh(const fs::path& file, bool& created) {
  using E = SqliteSettingsStore::OpenError;
  created = false;
  std::error_code ec;
  const fs::path folder = file.parent_path();
  if (!folder.empty()) {
    fs::create_directories(folder, ec);
    if (ec)
      return {E::CannotOpen, "could not create folder " + folder.string() + ": " + ec.message(),
              Remedy(0, ec.value())};
  }
  const fs::path temp = UniqueTempName(file);
  const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int why = errno;
    return {E::CannotOpen, "could not create " + temp.string() + ": " + std::strerror(why),
            Remedy(0, why)};
  }
  ::flock(fd, LOCK_EX);
  // Only files this call made are removed: the temporary store and the logs SQLite made for it.
  auto removeTemp = [&temp] {
    for (const char* suffix : {"-wal", "-shm", "-journal", ""}) {
      fs::path made = temp;
      made += suffix;
      ::unlink(made.c_str());
    }
  };
  std::string error;
  int code = 0, osError = 0;
  {
    Db db = OpenDb(temp, SQLITE_OPEN_READWRITE, error);
    const std::string sql = std::string(kCreateSql) + kRecordSql + "INSERT INTO store VALUES(" +
                            std::to_string(FreshStoreId()) + ", 0);";
    char* message = nullptr;
    if (db && sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      error = message ? message : "unknown error";
      code = sqlite3_extended_errcode(db.get());
      osError = sqlite3_system_errno(db.get());
      sqlite3_free(message);
      db.reset();
    }
    // Closing the last connection checkpoints the log into the file and removes it.
    if (db && sqlite3_close(db.release()) != SQLITE_OK) error = "it could not be closed";
    if (!error.empty()) {
      removeTemp();
      ::close(fd);
      return {E::CannotOpen, "could not set up " + temp.string() + ": " + error,
              Remedy(code, osError)};
    }
  }
  const bool moved = MoveIntoFreePlace(temp, file);
  const int why = errno;
  if (!moved) removeTemp();
  ::close(fd);
  if (!moved) {
    if (why == EEXIST) return {};
    return {E::CannotOpen, "could not move " + temp.string() + " into place: " + std::strerror(why),
            Remedy(0, why)};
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

fs::path LogOf(const fs::path& file) {
  fs::path wal = file;
  wal += "-wal";
  return wal;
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
  off_t firstPage = -1;             // where the latest committed copy of page 1 starts, if any
  [[nodiscard]] bool committed() const { return pages != 0; }
};

LogContents ReadLog(const fs::path& file) {
  LogContents log;
  const int fd = ::open(LogOf(file).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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
    off_t firstPage = -1;                // page 1 among them
    for (off_t at = kHeaderBytes; valid; at += static_cast<off_t>(frame.size())) {
      if (::pread(fd, frame.data(), frame.size(), at) != static_cast<ssize_t>(frame.size())) break;
      const std::uint32_t page = BigEndian(frame.data(), 4);
      if (page == 0 || std::memcmp(frame.data() + 8, header + 16, 8) != 0) break;
      ChainLogChecksum(frame.data(), 8, bigEndian, sum);
      ChainLogChecksum(frame.data() + kFrameHeaderBytes, pageSize, bigEndian, sum);
      if (sum[0] != BigEndian(frame.data() + 16, 4) || sum[1] != BigEndian(frame.data() + 20, 4))
        break;
      written.push_back(page);
      if (page == 1) firstPage = at + static_cast<off_t>(kFrameHeaderBytes);
      // A commit frame carries the database's page count after it.
      if (const std::uint32_t pages = BigEndian(frame.data() + 4, 4); pages != 0) {
        log.pageSize = pageSize;
        log.pages = pages;
        log.held.insert(log.held.end(), written.begin(), written.end());
        written.clear();
        if (firstPage >= 0) log.firstPage = firstPage;
      }
    }
  }
  ::close(fd);
  std::sort(log.held.begin(), log.held.end());
  log.held.erase(std::unique(log.held.begin(), log.held.end()), log.held.end());
  return log;
}

using Problem = SqliteSettingsStore::Problem;

// Damage SQLite itself reads past without a word: pages the database has (as its header counts
// them, or the last commit in its log) that neither the file holds whole nor `log` holds. The
// header is that of the latest page 1 in `log` where it holds one, as SQLite reads it. Null
// `log`: the file alone.
Problem CheckLength(const fs::path& file, const LogContents* log) {
  using E = SqliteSettingsStore::OpenError;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int why = errno;
    return {E::CannotOpen, std::string("it cannot be read: ") + std::strerror(why), Remedy(0, why)};
  }
  struct stat info {};
  const bool statted = ::fstat(fd, &info) == 0;
  ::close(fd);
  const bool logCounts = log && log->committed();
  unsigned char header[100];
  ssize_t got = -1;
  {
    const bool fromLog = logCounts && log->firstPage >= 0;
    const int from =
        fromLog ? ::open(LogOf(file).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)
                : ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (from >= 0 && statted) got = ::pread(from, header, sizeof header, fromLog ? log->firstPage : 0);
    const int why = errno;
    if (from >= 0) ::close(from);
    if (got < 0) return {E::Damaged, std::string("reading it fails: ") + std::strerror(why)};
  }
  const auto size = static_cast<std::uint64_t>(info.st_size);
  // SQLite drops the log of an empty file unread.
  if (size == 0) return {E::Damaged, "it is empty"};
  if (got < static_cast<ssize_t>(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0)
    return {E::Damaged, "it is not an SQLite database"};
  std::uint32_t pageSize = BigEndian(header + 16, 2);
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
    return {E::Damaged, "its header gives an impossible page size"};
  const bool inLog = logCounts && log->pageSize == pageSize;
  // SQLite trusts the header's count only while the change counter matches the one beside it;
  // else the file's length counts, a page begun counting as a page.
  const std::uint32_t changes = BigEndian(header + 24, 4);
  std::uint64_t pages = changes == BigEndian(header + 92, 4) && BigEndian(header + 28, 4) != 0
                            ? BigEndian(header + 28, 4)
                            : (size + pageSize - 1) / pageSize;
  if (inLog) pages = log->pages;
  const std::uint64_t whole = size / pageSize;
  if (pages > whole) {
    std::uint64_t heldPast = 0;
    if (inLog) {
      const auto past = std::upper_bound(log->held.begin(), log->held.end(), whole);
      heldPast = static_cast<std::uint64_t>(std::upper_bound(past, log->held.end(), pages) - past);
    }
    if (heldPast < pages - whole) {
      if (size % pageSize != 0 && pages == (size + pageSize - 1) / pageSize)
        return {E::Damaged, "it is cut short: " + std::to_string(size) +
                                " bytes are not a whole number of " + std::to_string(pageSize) +
                                "-byte pages"};
      return {E::Damaged, "it is cut short: " + std::to_string(size) + " of the " +
                              std::to_string(pages * pageSize) + " bytes its " +
                              (inLog ? "log" : "header") + " counts"};
    }
  }
  return {};
}

Problem SqliteProblem(sqlite3* db, int rc) {
  const int code = db ? sqlite3_extended_errcode(db) : rc;
  return {ClassOf(code), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc),
          Remedy(code, db ? sqlite3_system_errno(db) : 0)};
}

// "file:" URI of `file` opened as immutable: read as it stands, without locks, shared memory or
// its log (SQLite applies no log to an immutable file).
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

// What stands where the store keeps its log and lock files, when it is something SQLite cannot
// use: a folder, a link, or anything but a plain file. Nothing is made or followed.
Problem CheckCompanions(const fs::path& file) {
  using E = SqliteSettingsStore::OpenError;
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    fs::path companion = file;
    companion += suffix;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(companion, ec);
    if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular)
      continue;
    const std::string name = companion.filename().string();
    if (status.type() == fs::file_type::directory)
      return {E::CannotOpen, name + ", where the store keeps its log, is a folder",
              "Move the folder " + companion.string() + " away to save"};
    if (status.type() == fs::file_type::symlink) {
      std::error_code readError;
      const fs::path target = fs::read_symlink(companion, readError);
      const bool dangling = !fs::exists(companion, ec);
      return {E::CannotOpen,
              name + ", where the store keeps its log, is a link to " + target.string() +
                  (dangling ? ", which does not exist" : ""),
              "Remove the link " + companion.string() + " to save"};
    }
    return {E::CannotOpen, name + ", where the store keeps its log, is not a plain file",
            "Move " + companion.string() + " away to save"};
  }
  return {};
}

}  // namespace

// One read of the file, alone or with its log, as the store would load it.
struct SqliteSettingsStore::Reading {
  Problem problem;
  MemorySettingsStore values;
  std::vector<std::string> bad;  // rows that hold no valid value
  bool tooManyRows = false;
  bool hasRecord = false;
  std::int64_t id = 0, commits = 0;

  [[nodiscard]] bool usable() const { return !problem || problem.kind == OpenError::ReadOnly; }
};

namespace {

void QuickCheck(sqlite3* db, Problem& problem, int& code) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr);
  Statement st(raw);
  if (rc == SQLITE_OK) rc = sqlite3_step(st.get());
  if (rc != SQLITE_ROW) {
    problem = SqliteProblem(db, rc);
    code = sqlite3_extended_errcode(db);
  } else if (ColumnText(st.get(), 0) != "ok") {
    problem = {SqliteSettingsStore::OpenError::Damaged,
               "integrity check: " + std::string(ColumnText(st.get(), 0))};
  }
}

// Reads `file` with its log (`withLog`, whose contents are `log`) or alone.
void Read(const fs::path& file, const LogContents& log, bool withLog,
          SqliteSettingsStore::Reading& out) {
  using E = SqliteSettingsStore::OpenError;
  if (Problem length = CheckLength(file, withLog ? &log : nullptr)) {
    out.problem = length;
    return;
  }
  std::string error;
  // Read-only, so that nothing SQLite might do on open (recovery, "repair") touches a bad file.
  Db db = withLog ? OpenDb(file, SQLITE_OPEN_READONLY, error)
                  : OpenDb(ImmutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, error);
  if (!db) {
    out.problem = {E::CannotOpen, error};
    return;
  }
  Problem problem;
  int code = SQLITE_OK;
  QuickCheck(db.get(), problem, code);
  if (problem.kind == E::Damaged && code == SQLITE_OK) {
    out.problem = problem;
    return;
  }
  // Not for a lock (busy): the other program may be writing.
  const bool noSharedMemory = (code & 0xff) == SQLITE_CANTOPEN ||
                              (code & 0xff) == SQLITE_READONLY || code == SQLITE_IOERR_SHMOPEN ||
                              code == SQLITE_IOERR_SHMSIZE;
  if (problem && withLog && noSharedMemory && ::access(file.c_str(), R_OK) == 0) {
    // A read-only folder or medium: SQLite cannot make the shared-memory file a reader of a
    // logged store needs, so the file is read as it stands, without locks.
    db = OpenDb(ImmutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, error);
    if (!db) {
      out.problem = problem;
      return;
    }
    out.problem = {E::ReadOnly,
                   "no lock files can be made beside it: " + problem.text +
                       (log.committed() ? "; its latest changes, still in its log, are not read"
                                        : ""),
                   problem.remedy};
    problem = {};
    QuickCheck(db.get(), problem, code);
  }
  if (problem) {
    out.problem = problem;
    return;
  }

  std::int64_t applicationId = 0;
  std::int64_t version = 0;
  if (!QueryInt(db.get(), "PRAGMA application_id", applicationId, error)) {
    out.problem = SqliteProblem(db.get(), SQLITE_ERROR);
    return;
  }
  if (applicationId != kApplicationId) {
    out.problem = {E::Damaged, "it lacks the settings store marker"};
    return;
  }
  if (!QueryInt(db.get(), "PRAGMA user_version", version, error)) {
    out.problem = SqliteProblem(db.get(), SQLITE_ERROR);
    return;
  }
  if (version != kSchemaVersion) {
    out.problem = {E::Damaged, "unknown store version " + std::to_string(version)};
    return;
  }
  // The record; a store made before it has none.
  {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT id, commits FROM store", -1, &raw, nullptr) ==
        SQLITE_OK) {
      Statement record(raw);
      if (sqlite3_step(record.get()) == SQLITE_ROW &&
          sqlite3_column_type(record.get(), 0) == SQLITE_INTEGER &&
          sqlite3_column_type(record.get(), 1) == SQLITE_INTEGER) {
        out.hasRecord = true;
        out.id = sqlite3_column_int64(record.get(), 0);
        out.commits = sqlite3_column_int64(record.get(), 1);
      }
    }
  }

  Statement rows = PrepareSql(db.get(), "SELECT key, type, value FROM settings", error);
  if (!rows) {
    out.problem = SqliteProblem(db.get(), SQLITE_ERROR);
    return;
  }
  std::size_t count = 0;
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = rows.get();
    if (++count > SqliteSettingsStore::kMaxRows) {
      out.tooManyRows = true;
      break;
    }
    const bool textKey = sqlite3_column_type(row, 0) == SQLITE_TEXT;
    const std::string_view key = textKey ? ColumnText(row, 0) : std::string_view();
    const int valueType = sqlite3_column_type(row, 2);
    const bool integerValue = valueType == SQLITE_INTEGER;
    const std::int64_t number = integerValue ? sqlite3_column_int64(row, 2) : 0;
    const std::int64_t type =
        sqlite3_column_type(row, 1) == SQLITE_INTEGER ? sqlite3_column_int64(row, 1) : -1;
    using Value = SettingsStore::Value;
    if (!textKey || key.size() > SqliteSettingsStore::kMaxTextBytes) {
      out.bad.emplace_back("a row whose key is not a short text");
    } else if (type == kInt && integerValue && number >= INT32_MIN && number <= INT32_MAX) {
      out.values.Set(key, Value(static_cast<std::int32_t>(number)));
    } else if (type == kFloat && integerValue && number >= 0 && number <= UINT32_MAX) {
      out.values.Set(key, Value(BitCast<float>(static_cast<std::uint32_t>(number))));
    } else if (type == kString && valueType == SQLITE_TEXT &&
               static_cast<std::size_t>(sqlite3_column_bytes(row, 2)) <=
                   SqliteSettingsStore::kMaxTextBytes) {
      out.values.Set(key, Value(std::string(ColumnText(row, 2))));
    } else {
      out.bad.push_back("\"" + std::string(key.substr(0, 200)) + "\"");
    }
  }
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) out.problem = SqliteProblem(db.get(), rc);
}

// Why a log whose file reads as `alone`, and which reads with it as `pair`, was not written on
// this file; empty when it was.
std::string Foreign(const SqliteSettingsStore::Reading& alone,
                    const SqliteSettingsStore::Reading& pair) {
  if (!alone.hasRecord) return {};  // a store made before the record: nothing to tell by
  if (!pair.hasRecord) return "comes from a store without this one's record";
  if (pair.id != alone.id) return "belongs to another store";
  if (pair.commits < alone.commits)
    return "is older than the file (" + std::to_string(pair.commits) + " commits against " +
           std::to_string(alone.commits) + ")";
  return {};
}

}  // namespace

SqliteSettingsStore::OpenResult SqliteSettingsStore::Open(const fs::path& file) {
  OpenResult result;
  const std::string name = "settings file " + file.string();
  auto fail = [&](const Problem& problem) {
    result.error = problem.kind;
    result.store.reset();
    if (problem.kind == OpenError::Damaged)
      result.message = name + " is damaged or not a settings store (" + problem.text +
                       "); it was left untouched. Progress is not saved this run: move the file "
                       "away (or restore a copy) to play on a fresh store";
    else
      result.message =
          name + " cannot be opened (" + problem.text +
          "); it was left untouched and progress is not saved this run. " +
          (problem.remedy.empty()
               ? "Check the file's permissions, free disk space and other programs using it"
               : problem.remedy);
    return std::move(result);
  };

  RemoveLeftoverTemporaries(file);
  std::error_code ec;
  const fs::file_status link = fs::symlink_status(file, ec);
  if (fs::is_symlink(link) && !fs::exists(file, ec)) {
    std::error_code readError;
    const fs::path target = fs::read_symlink(file, readError);
    return fail({OpenError::CannotOpen,
                 "it is a link to " + target.string() + ", which does not exist",
                 "Remove the link or restore what it points to"});
  }
  if (Problem companion = CheckCompanions(file)) return fail(companion);
  const fs::file_status status = fs::status(file, ec);
  if (status.type() == fs::file_type::not_found) {
    bool created = false;
    if (Problem error = CreateFresh(file, created)) {
      error.text = "it could not be created: " + error.text;
      return fail(error);
    }
  } else if (ec) {
    return fail({OpenError::CannotOpen, "it could not be looked at: " + ec.message(),
                 Remedy(0, ec.value())});
  } else if (status.type() == fs::file_type::directory) {
    return fail({OpenError::CannotOpen, "it is a folder, not a file",
                 "Move the folder away to play on a fresh store"});
  } else if (status.type() != fs::file_type::regular) {
    return fail({OpenError::CannotOpen, "it is not a regular file",
                 "Move it away to play on a fresh store"});
  }

  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(file));
  Problem loaded = store->LoadChecked();
  if (loaded && loaded.kind != OpenError::ReadOnly) return fail(loaded);
  if (!loaded) loaded = store->OpenForWriting();
  result.store = std::move(store);
  if (loaded) {
    result.error = OpenError::ReadOnly;
    result.message = name + " cannot be written (" + loaded.text +
                     "): playing from the stored progress, but nothing is saved this run. " +
                     (loaded.remedy.empty() ? "Make the file and its folder writable to save"
                                            : loaded.remedy);
  }
  return result;
}

void SqliteSettingsStore::Adopt(Reading& reading) {
  cache_.Take(reading.values);
  if (reading.tooManyRows)
    LogWarning("settings file " + file_.string() + " holds more than " + std::to_string(kMaxRows) +
               " rows; the rest are ignored");
  // One bad row loses its own value only.
  const std::vector<std::string>& bad = reading.bad;
  if (bad.empty()) return;
  std::string keys;
  for (std::size_t i = 0; i < bad.size() && i < 5; ++i) keys += (i ? ", " : "") + bad[i];
  if (bad.size() > 5) keys += " and " + std::to_string(bad.size() - 5) + " more";
  LogWarning("settings file " + file_.string() + ": the row" + (bad.size() > 1 ? "s" : "") +
             " of " + keys + " hold" + (bad.size() > 1 ? "" : "s") + " no valid value and " +
             (bad.size() > 1 ? "are" : "is") + " left out; the other values are read");
}

std::string SqliteSettingsStore::SetLogAside(const std::string& why) {
  const fs::path log = LogOf(file_);
  fs::path aside;
  bool moved = false;
  for (int n = 1; n <= 100 && !moved; ++n) {
    aside = log;
    aside += std::string(kSetAsideSuffix) + (n > 1 ? "-" + std::to_string(n) : "");
    moved = MoveIntoFreePlace(log, aside);
    if (!moved && errno != EEXIST) break;
  }
  if (!moved) return std::strerror(errno);
  SyncFolder(file_.parent_path());
  LogWarning("settings file " + file_.string() + ": its log " + log.filename().string() + " " +
             why + "; it was not applied and was moved to " + aside.string());
  return {};
}

SqliteSettingsStore::Problem SqliteSettingsStore::LoadChecked() {
  const LogContents log = ReadLog(file_);
  Reading pair;
  if (!log.committed()) {
    Read(file_, log, true, pair);
    if (pair.usable()) Adopt(pair);
    return pair.problem;
  }
  // The file alone first: a commit or checkpoint of another connection between the two reads
  // only makes the pair newer.
  Reading alone;
  Read(file_, log, false, alone);
  Read(file_, log, true, pair);
  std::string why;
  if (pair.usable()) {
    // A file that does not read alone (a checkpoint cut off) has nothing to tell the log by; a
    // pair read without the log (read-only medium) applies none.
    if (!alone.usable() || pair.problem.kind == OpenError::ReadOnly ||
        (why = Foreign(alone, pair)).empty()) {
      Adopt(pair);
      return pair.problem;
    }
  } else if (alone.usable() && pair.problem.kind == OpenError::Damaged) {
    why = "does not fit it (" + pair.problem.text + ")";
  } else {
    return pair.problem;
  }
  Adopt(alone);
  if (std::string stuck = SetLogAside(why); !stuck.empty())
    return {OpenError::ReadOnly,
            "its log " + LogOf(file_).filename().string() + " " + why +
                " and could not be moved away: " + stuck,
            "Move " + LogOf(file_).string() + " away to save"};
  return alone.problem;
}

SqliteSettingsStore::Problem SqliteSettingsStore::OpenForWriting() {
  std::string error;
  auto problem = [&](sqlite3* db, const std::string& text) {
    return Problem{OpenError::ReadOnly, text,
                   Remedy(db ? sqlite3_extended_errcode(db) : 0, db ? sqlite3_system_errno(db) : 0)};
  };
  Db db = OpenDb(file_, SQLITE_OPEN_READWRITE, error);
  if (!db) return {OpenError::ReadOnly, error, Remedy(SQLITE_CANTOPEN, errno)};
  if (sqlite3_db_readonly(db.get(), "main") != 0)
    return {OpenError::ReadOnly, "the file is write-protected",
            "Make the file and its folder writable to save"};
  {
    Statement mode = PrepareSql(db.get(), "PRAGMA journal_mode=WAL", error);
    if (!mode) return problem(db.get(), error);
    if (sqlite3_step(mode.get()) != SQLITE_ROW || ColumnText(mode.get(), 0) != "wal")
      return problem(db.get(), "could not switch to write-ahead logging: " +
                                   std::string(sqlite3_errmsg(db.get())));
  }
  // FULL syncs the log on every commit: a write has reached the disk when the call returns.
  if (sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
    return problem(db.get(), sqlite3_errmsg(db.get()));
  // A checkpoint every few commits copies the log into the file; the commit after it starts the
  // log again from its beginning, so the log keeps one length for as long as the store is open.
  if (sqlite3_wal_autocheckpoint(db.get(), kCheckpointFrames) != SQLITE_OK)
    return problem(db.get(), sqlite3_errmsg(db.get()));
  // A store made before the record gets it now.
  {
    const std::string sql = std::string("BEGIN IMMEDIATE;") + kRecordSql +
                            "INSERT INTO store SELECT " + std::to_string(FreshStoreId()) +
                            ", 0 WHERE NOT EXISTS (SELECT 1 FROM store); COMMIT;";
    if (sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      Problem p = problem(db.get(), sqlite3_errmsg(db.get()));
      sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      return p;
    }
  }
  SizeLog(db.get());

  Statement upsert = PrepareSql(db.get(),
                                "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3)"
                                " ON CONFLICT(key) DO UPDATE SET type = excluded.type,"
                                " value = excluded.value",
                                error);
  Statement remove =
      upsert ? PrepareSql(db.get(), "DELETE FROM settings WHERE key = ?1", error) : nullptr;
  Statement removeAll = remove ? PrepareSql(db.get(), "DELETE FROM settings", error) : nullptr;
  Statement begin = removeAll ? PrepareSql(db.get(), "BEGIN IMMEDIATE", error) : nullptr;
  Statement commit = begin ? PrepareSql(db.get(), "COMMIT", error) : nullptr;
  Statement rollback = commit ? PrepareSql(db.get(), "ROLLBACK", error) : nullptr;
  Statement count =
      rollback ? PrepareSql(db.get(), "UPDATE store SET commits = commits + 1", error) : nullptr;
  if (!count) return problem(db.get(), error);

  upsert_ = upsert.release();
  delete_ = remove.release();
  deleteAll_ = removeAll.release();
  begin_ = begin.release();
  commit_ = commit.release();
  rollback_ = rollback.release();
  count_ = count.release();
  db_ = db.release();
  return {};
}

SqliteSettingsStore::~SqliteSettingsStore() {
  batchDepth_ = 0;
  Commit();
  if (unsaved() && db_)
    LogError("settings file " + file_.string() +
             ": changes kept in memory could not be saved before closing and are lost");
  for (sqlite3_stmt* s : {upsert_, delete_, deleteAll_, begin_, commit_, rollback_, count_})
    sqlite3_finalize(s);
  sqlite3_close_v2(db_);
}

void SqliteSettingsStore::Changed(std::string_view key) {
  for (const std::string& k : pending_)
    if (k == key) return;
  pending_.emplace_back(key);
}

void SqliteSettingsStore::Set(std::string_view key, Value value) {
  // Writing what is stored already (the money counter does on every scene load) commits nothing.
  if (!unsaved() && cache_.Holds(key, value)) return;
  cache_.Set(key, std::move(value));
  Changed(key);
  Commit();
}

void SqliteSettingsStore::DeleteKey(std::string_view key) {
  cache_.DeleteKey(key);
  Changed(key);
  Commit();
}

void SqliteSettingsStore::DeleteAll() {
  cache_.DeleteAll();
  pending_.clear();
  clearPending_ = true;
  Commit();
}

void SqliteSettingsStore::EndBatch() {
  if (batchDepth_ > 0) --batchDepth_;
  Commit();
}

std::string SqliteSettingsStore::WriteRow(const std::string& key) {
  const Value* value = cache_.Find(key);
  if (!value)
    return Run(delete_, sqlite3_bind_text64(delete_, 1, key.data(), key.size(), SQLITE_STATIC,
                                            SQLITE_UTF8));
  int rc = sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (const auto* i = std::get_if<std::int32_t>(value)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kInt);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 3, *i);
  } else if (const auto* f = std::get_if<float>(value)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kFloat);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert_, 3, BitCast<std::uint32_t>(*f));
  } else {
    const std::string& s = std::get<std::string>(*value);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kString);
    if (rc == SQLITE_OK)
      rc = sqlite3_bind_text64(upsert_, 3, TextPointer(s), s.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  return Run(upsert_, rc);
}

void SqliteSettingsStore::Commit() {
  if (batchDepth_ > 0 || readOnly() || !unsaved()) return;
  std::string error = Run(begin_);
  if (error.empty() && clearPending_) error = Run(deleteAll_);
  for (std::size_t i = 0; error.empty() && i < pending_.size(); ++i) error = WriteRow(pending_[i]);
  if (error.empty()) error = Run(count_);
  if (error.empty()) error = Run(commit_);
  if (!error.empty() && !sqlite3_get_autocommit(db_)) (void)Run(rollback_);
  if (error.empty()) {
    pending_.clear();
    clearPending_ = false;
  }
  NoteCommit(error);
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

void SqliteSettingsStore::NoteCommit(const std::string& error) {
  if (error.empty()) {
    if (failing_)
      LogInfo("settings file " + file_.string() + ": the changes kept in memory are saved now");
    failing_ = false;
    return;
  }
  // One message per run of failures, not one per write.
  if (!failing_) {
    std::string keys;
    for (std::size_t i = 0; i < pending_.size() && i < 3; ++i)
      keys += std::string(i ? ", " : " ") + "\"" + pending_[i] + "\"";
    if (pending_.size() > 3) keys += " and " + std::to_string(pending_.size() - 3) + " more";
    LogError("settings file " + file_.string() + ": could not " +
             (clearPending_ ? std::string("clear the store") + (keys.empty() ? "" : " and save") : "save") +
             keys + " (" + error +
             "); changes are kept in memory only until a write succeeds, and written then");
  }
  failing_ = true;
}

}  // namespace sr
