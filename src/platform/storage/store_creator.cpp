#include "platform/storage/store_creator.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/storage/sqlite_connection.h"
#include "platform/storage/store_files.h"
#include "platform/storage/store_schema.h"

namespace sr {

namespace {

namespace fs = std::filesystem;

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
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(c))
              : std::isdigit(static_cast<unsigned char>(c))))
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
  for (const std::string_view suffix : StoreFiles::kCompanionSuffixes)
    if (rest.size() > suffix.size() && rest.substr(rest.size() - suffix.size()) == suffix) {
      companion = suffix;
      rest.remove_suffix(suffix.size());
      break;
    }
  const std::string_view end = kTempEnd;
  if (rest.size() <= end.size() || rest.substr(rest.size() - end.size()) != end)
    return std::nullopt;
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

}  // namespace

void StoreCreator::RemoveLeftovers(const fs::path& file) {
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
    auto group =
        std::find_if(found.begin(), found.end(), [&](const auto& g) { return g.first == base; });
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

std::int64_t StoreCreator::FreshStoreId() {
  std::random_device entropy;
  const std::uint64_t bits = static_cast<std::uint64_t>(entropy()) << 32 | entropy();
  return static_cast<std::int64_t>(bits >> 2) + 1;
}

StoreProblem StoreCreator::Create(const fs::path& file, bool& created) {
  using E = StoreOpenError;
  created = false;
  std::error_code ec;
  const fs::path folder = file.parent_path();
  if (!folder.empty()) {
    fs::create_directories(folder, ec);
    if (ec)
      return {E::CannotOpen, "could not create folder " + folder.string() + ": " + ec.message(),
              StoreProblem::Remedy(0, ec.value())};
  }
  const fs::path temp = UniqueTempName(file);
  const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int why = errno;
    return {E::CannotOpen, "could not create " + temp.string() + ": " + std::strerror(why),
            StoreProblem::Remedy(0, why)};
  }
  ::flock(fd, LOCK_EX);
  // Only files this call made are removed: the temporary store and the logs SQLite made for it.
  auto removeTemp = [&temp] {
    for (const char* suffix : StoreFiles::kCompanionSuffixes) {
      fs::path made = temp;
      made += suffix;
      ::unlink(made.c_str());
    }
    ::unlink(temp.c_str());
  };
  std::string error;
  int code = 0, osError = 0;
  {
    SqliteConnection db = SqliteConnection::Open(temp, SQLITE_OPEN_READWRITE, error);
    const std::string sql = std::string(StoreSchema::kCreateSql) + StoreSchema::kRecordSql +
                            "INSERT INTO store VALUES(" + std::to_string(FreshStoreId()) + ", 0);";
    char* message = nullptr;
    if (db && sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      error = message ? message : "unknown error";
      code = sqlite3_extended_errcode(db.get());
      osError = sqlite3_system_errno(db.get());
      sqlite3_free(message);
      db.Close();
    }
    // Closing the last connection checkpoints the log into the file and removes it.
    if (db && !db.CloseChecked()) error = "it could not be closed";
    if (!error.empty()) {
      removeTemp();
      ::close(fd);
      return {E::CannotOpen, "could not set up " + temp.string() + ": " + error,
              StoreProblem::Remedy(code, osError)};
    }
  }
  const bool moved = StoreFiles::MoveIntoFreePlace(temp, file);
  const int why = errno;
  if (!moved) removeTemp();
  ::close(fd);
  if (!moved) {
    if (why == EEXIST) return {};
    return {E::CannotOpen, "could not move " + temp.string() + " into place: " + std::strerror(why),
            StoreProblem::Remedy(0, why)};
  }
  StoreFiles::SyncFolder(folder);
  created = true;
  return {};
}

}  // namespace sr
