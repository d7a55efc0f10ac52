#include "platform/core/flat_index.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace sr {
namespace {

// Entries come and go at random, with keys that collide on purpose (few keys, several entries per
// key told apart by their value), while the index grows from its smallest size; every lookup must
// agree with a plain map at every step.
TEST(FlatIndex, AgreesWithAPlainMapThroughGrowthCollisionsAndRemovals) {
  FlatIndex<int> index(8);
  std::multimap<std::uint64_t, int> reference;
  std::mt19937 rng(5);
  for (int round = 0; round < 20000; ++round) {
    const std::uint64_t key = rng() % 97;
    const int value = static_cast<int>(rng() % 4);
    auto match = [value](int v) { return v == value; };
    bool present = false;
    for (auto [it, end] = reference.equal_range(key); it != end; ++it)
      present |= it->second == value;
    int* found = index.Find(key, match);
    ASSERT_EQ(found != nullptr, present) << "round " << round;
    if (found && rng() % 2) {
      index.Erase(found);
      for (auto [it, end] = reference.equal_range(key); it != end; ++it)
        if (it->second == value) {
          reference.erase(it);
          break;
        }
    } else if (!found) {
      index.Insert(key, value);
      reference.emplace(key, value);
    }
    ASSERT_EQ(index.size(), reference.size());
  }
  for (const auto& [key, value] : reference)
    EXPECT_NE(index.Find(key, [v = value](int x) { return x == v; }), nullptr);
}

}  // namespace
}  // namespace sr
