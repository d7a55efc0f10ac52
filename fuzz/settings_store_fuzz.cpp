// Settings files and their logs as a crash, a full disk, a copy or an edit might leave them. Each
// input is a file and its log (the first four bytes, little-endian, give the file's length; the
// rest after the file is the log, none when empty), opened as a profile's store: one that opens
// is read and written; one that does not must be left byte-identical, log included, which is
// checked, as is a log set aside, which must hold the log's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/storage/sqlite_settings_store.h"
#include "scratch_profile.h"

namespace {

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sr;
  namespace fs = std::filesystem;
  const fs::path folder = fuzz::ScratchFolder() / "profile";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  const auto file = folder / "settings.db";
  const auto log = folder / "settings.db-wal";
  std::size_t fileBytes = 0;
  if (size >= 4)
    fileBytes = std::size_t{data[0]} | std::size_t{data[1]} << 8 | std::size_t{data[2]} << 16 |
                std::size_t{data[3]} << 24;
  const std::string rest = size >= 4 ? std::string(reinterpret_cast<const char*>(data) + 4, size - 4)
                                     : std::string(reinterpret_cast<const char*>(data), size);
  fileBytes = std::min(fileBytes, rest.size());
  const std::string bytes = rest.substr(0, fileBytes), logBytes = rest.substr(fileBytes);
  fuzz::WriteFile(file, bytes);
  if (!logBytes.empty()) fuzz::WriteFile(log, logBytes);
  LogCapture quiet;
  auto opened = SqliteSettingsStore::Open(file);
  const fs::path aside = log.string() + std::string(SqliteSettingsStore::kSetAsideSuffix);
  if (fs::exists(aside) && ReadBytes(aside) != logBytes) std::abort();  // a log set aside changed
  if (opened) {
    (void)opened.store->GetString("levels");
    (void)opened.store->GetFloat("Currency");
    {
      SettingsStore::Batch purchase(*opened.store);
      opened.store->SetFloat("Currency", 1);
      opened.store->SetInt("IncDamageLevel", 1);
    }
    opened.store->DeleteKey("Currency");
  } else if (ReadBytes(file) != bytes || (!logBytes.empty() && ReadBytes(log) != logBytes)) {
    std::abort();  // a store that did not open was written to
  }
  return 0;
}
