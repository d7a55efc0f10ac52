#include "content/fields/content_reference.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace sr {
namespace {

// The committed reference must be what the declarations write; regenerate it with
// `spoolrun reference > docs/content.md`.
TEST(ContentReference, CommittedFileMatchesTheDeclarations) {
  const auto file = std::filesystem::path(SPOOLRUN_SOURCE_DIR) / "docs" / "content.md";
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << file;
  const std::string committed{std::istreambuf_iterator<char>(in), {}};
  const std::string written = ContentReference();
  EXPECT_TRUE(committed == written)
      << "docs/content.md is out of date: run `spoolrun reference > docs/content.md`";
}

}  // namespace
}  // namespace sr
