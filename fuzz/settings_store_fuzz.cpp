// Settings files as a crash, a full disk or an edit might leave them. Each input is opened as a
// profile's store: one that opens is read and written; one that does not must be left
// byte-identical, which is checked.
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
  const auto file = fuzz::ScratchFolder() / "settings.db";
  for (const char* suffix : {"-wal", "-shm", "-journal"})
    std::filesystem::remove(file.string() + suffix);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::WriteFile(file, bytes);
  LogCapture quiet;
  auto opened = SqliteSettingsStore::Open(file);
  if (opened) {
    (void)opened.store->GetString("levels");
    (void)opened.store->GetFloat("Currency");
    opened.store->SetInt("level", 1);
    opened.store->DeleteKey("Currency");
  } else if (ReadBytes(file) != bytes) {
    std::abort();  // a file that did not open was written to
  }
  return 0;
}
